/*
 * Draws through QtSurface into images in memory and compares the resulting pixels with exact
 * expectations or with a second drawing. Most shapes come from TextScreen, which turns dots into
 * pixels, while some tests call the surface directly. A clear of the whole image is only written
 * when the surface ends, scrolls or is asked for its written rows, so tests that read pixels after
 * a clear first let the surface go out of scope. The last tests share one KnownRows between
 * several surfaces to check which rows a later clear may skip.
 */
#include "qt_surface.h"

#include "sjis_text.h"
#include "screen/scoped_object.h"
#include "screen/text_screen.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zekutext {
namespace {

// Keeps a QGuiApplication alive around all tests, since Qt's fonts and font database cannot be
// used without one.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QGuiApplication keeps references to argc and argv for its whole life, so they must
        // outlast this method.
        static int argc = 1;
        static char name[] = "qt_surface_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
// Registering during static initialisation puts the environment in place before the tests are run.
// GoogleTest takes ownership of the object and deletes it.
const auto* const kGuiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// The alpha byte is FF because pixel() reports RGB32 pixels as opaque, so whole values can be
// compared.
constexpr QRgb kUntouched = 0xFF808080; // grey never drawn by the screens

bool IsColour(const QImage& image, int x, int y, Rgb colour) { return image.pixel(x, y) == (0xFF000000u | colour); }

// True when every pixel of the inclusive rectangle passes.
template <typename Pred> bool All(const QImage& image, int x1, int y1, int x2, int y2, Pred pred)
{
    // An empty rectangle passes. Negated with a predicate of "not dark", the call means that at
    // least one dark pixel exists, which is how the tests look for ink.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (!pred(image.pixel(x, y))) return false;
    return true;
}

// Antialiased text has shades between its colour and the background, so ink is judged by grey
// level. White is 255 and kUntouched is 128, so neither counts as ink.
bool Dark(QRgb p) { return qGray(p) < 96; }

// The character screen at 642 x 402 pixels, where dot (y, x) is pixel (y + 1, x + 1).
class QtSurfaceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the image, the glyph cache and the screen
    // start fresh every time.
    QtSurfaceTest() : image_(642, 402, QImage::Format_RGB32)
    {
        // A new QImage holds undefined pixels; without this fill the checks for untouched areas
        // would mean nothing.
        image_.fill(kUntouched);
        screen_.clientRect = {0, 0, 642, 402};
    }

    QImage image_;
    GlyphCache glyphs_;
    TextScreen screen_;
};

TEST_F(QtSurfaceTest, FillBoxFillsUpToButNotIncludingTheFarEdges)
{
    {
        QtSurface s(image_, glyphs_);
        screen_.FillBox(s, 344, 0, 392, 640, ColorRed);
    }
    const auto red = [](QRgb p) { return p == 0xFFFF0000; };
    const auto untouched = [](QRgb p) { return p == kUntouched; };
    // The near edges move by the one-pixel border, dot row 344 to pixel row 345 and dot column 0
    // to pixel column 1. The far edges 392 and 640 are the first pixels left out.
    EXPECT_TRUE(All(image_, 1, 345, 639, 391, red));
    EXPECT_TRUE(All(image_, 0, 0, 641, 344, untouched));
    EXPECT_TRUE(All(image_, 0, 392, 641, 401, untouched));
    EXPECT_TRUE(All(image_, 0, 345, 0, 391, untouched));
    EXPECT_TRUE(All(image_, 640, 345, 641, 391, untouched));
}

TEST_F(QtSurfaceTest, ChangedAreaBoundsWhatWasDrawn)
{
    // The surface stays alive through the whole test, because the changed area is asked of it
    // between the two drawings.
    QtSurface s(image_, glyphs_);
    EXPECT_TRUE(s.changedArea().isEmpty());
    TextScreen::SetColors(s, ColorBlack, ColorWhite);
    screen_.PrintText(s, 86, 0, "ab");
    EXPECT_EQ(s.changedArea(), QRect(1, 87, 16, 16)); // the two glyph boxes
    screen_.FillBox(s, 344, 0, 392, 640, ColorRed);
    // A bounding rectangle: it joins rows 87 to 102 of the text with rows 345 to 391 of the box,
    // and so takes in rows 103 to 344, where nothing was drawn.
    EXPECT_EQ(s.changedArea(), QRect(QPoint(1, 87), QPoint(639, 391)));
}

TEST_F(QtSurfaceTest, ClearScreenCoversTheWholeClientArea)
{
    {
        QtSurface s(image_, glyphs_);
        screen_.ClearScreen(s);
    }
    // The border pixels around the dots, such as row 0 and column 0, must be cleared as well. The
    // fill itself happened when the surface was destroyed just above.
    EXPECT_TRUE(All(image_, 0, 0, 641, 401, [](QRgb p) { return p == 0xFFFFFFFF; }));
}

TEST_F(QtSurfaceTest, GlyphBoxesSitOnTheDotGrid)
{
    {
        QtSurface s(image_, glyphs_);
        TextScreen::SetColors(s, ColorBlack, ColorWhite);
        screen_.PrintText(s, 86, 0, "ab");
    }
    // Two 8 x 16 boxes from pixel (x 1, y 87), each with ink of its own, nothing drawn around them.
    const auto drawn = [](QRgb p) { return p != kUntouched; };
    EXPECT_TRUE(All(image_, 1, 87, 16, 102, drawn));
    // Each letter's half is searched for ink separately, so two letters drawn on top of each other
    // in one box would fail.
    EXPECT_FALSE(All(image_, 1, 87, 8, 102, [](QRgb p) { return !Dark(p); }));
    EXPECT_FALSE(All(image_, 9, 87, 16, 102, [](QRgb p) { return !Dark(p); }));
    const auto untouched = [](QRgb p) { return p == kUntouched; };
    // The four checks form a ring one pixel wide around the 16 x 16 pixels of text, so a box
    // shifted by a single pixel is caught.
    EXPECT_TRUE(All(image_, 0, 86, 17, 86, untouched));
    EXPECT_TRUE(All(image_, 0, 103, 17, 103, untouched));
    EXPECT_TRUE(All(image_, 0, 87, 0, 102, untouched));
    EXPECT_TRUE(All(image_, 17, 87, 17, 102, untouched));
}

TEST_F(QtSurfaceTest, BlankModeDrawsBackgroundBoxesOnly)
{
    {
        QtSurface s(image_, glyphs_);
        TextScreen::SetColors(s, ColorBlack, ColorTeal);
        screen_.EraseText(s, 86, 0, "a\x82\xa0"); // a, then the double-byte character
    }
    // The exact match over all 24 columns leaves no room for ink, as any black or blended pixel
    // would differ from teal.
    const auto teal = [](QRgb p) { return p == 0xFF008080; };
    EXPECT_TRUE(All(image_, 1, 87, 24, 102, teal)); // 8 + 16 pixels: one full-width blank
    EXPECT_TRUE(All(image_, 25, 87, 25, 102, [](QRgb p) { return p == kUntouched; }));
}

TEST_F(QtSurfaceTest, DoubleByteGlyphIsTwoColumnsWide)
{
    {
        QtSurface s(image_, glyphs_);
        TextScreen::SetColors(s, ColorBlack, ColorWhite);
        screen_.PrintText(s, 0, 0, "\x82\xa0"); // hiragana a
    }
    // Two bytes take two columns of 8 pixels, so the box covers columns 1 to 16 and column 17 is
    // the first one outside.
    EXPECT_TRUE(All(image_, 1, 1, 16, 16, [](QRgb p) { return p != kUntouched; }));
    EXPECT_TRUE(All(image_, 17, 1, 17, 16, [](QRgb p) { return p == kUntouched; }));
    EXPECT_FALSE(All(image_, 1, 1, 16, 16, [](QRgb p) { return !Dark(p); }));
}

TEST_F(QtSurfaceTest, UndecodableBytesDrawABlankBox)
{
    // GlyphCache::Box leaves the plain background in two cases: when decoding gives no text, as
    // for the lone lead byte 82, and when the character cannot be printed, as for the control byte
    // 01.
    const char* const cases[] = {"\xff", "\x82", "\x85\x40", "\x01"};
    for (const char* glyph : cases) {
        // Without a new fill, the last case would find the blue box of the case before it and pass
        // even if it drew nothing.
        image_.fill(kUntouched);
        {
            QtSurface s(image_, glyphs_);
            s.SetTextColor(ColorBlack);
            s.SetBackgroundColor(ColorBlue);
            const DrawingObject font = s.CreateFont({16, 8, 0, 128, 3, 0, 2, 1, "IPAGothic"});
            s.Select(font);
            // Called without TextScreen, so no border is added: the box starts at pixel (10, 20)
            // itself and ends at row 35 with the font's height of 16.
            s.DrawGlyph(10, 20, glyph);
        }
        const int width = std::string_view(glyph).size() > 1 ? 16 : 8;
        EXPECT_TRUE(All(image_, 10, 20, 10 + width - 1, 35, [](QRgb p) { return p == 0xFF0000FF; }))
            << "glyph " << static_cast<int>(static_cast<unsigned char>(glyph[0]));
    }
}

TEST_F(QtSurfaceTest, PrintOnBarFillsExactlyTheGlyphBoxes)
{
    {
        QtSurface s(image_, glyphs_);
        screen_.PrintOnBar(s, 126, 24, "abc", ColorRed);
    }
    // Bar rows 127 to 142, columns 25 to 48; black text on it, nothing around it.
    EXPECT_TRUE(All(image_, 25, 127, 48, 142, [](QRgb p) { return p != kUntouched; }));
    // Some pixel must differ from pure red, or the text on the bar would be missing.
    EXPECT_FALSE(All(image_, 25, 127, 48, 142, [](QRgb p) { return p == 0xFFFF0000; }));
    // Black blended into red lowers only the red part, so blue stays near 0. A white box behind a
    // letter would bring in blue values up to 255 and fail here.
    EXPECT_TRUE(All(image_, 25, 127, 48, 142, [](QRgb p) { return qBlue(p) < 16 && qRed(p) >= qGreen(p); }));
    const auto untouched = [](QRgb p) { return p == kUntouched; };
    EXPECT_TRUE(All(image_, 24, 126, 49, 126, untouched));
    EXPECT_TRUE(All(image_, 24, 143, 49, 143, untouched));
    EXPECT_TRUE(All(image_, 24, 127, 24, 142, untouched));
    EXPECT_TRUE(All(image_, 49, 127, 49, 142, untouched));
}

TEST_F(QtSurfaceTest, CellFrameOutlinesOneCell)
{
    image_.fill(Qt::white);
    {
        QtSurface s(image_, glyphs_);
        screen_.DrawCellFrame(s, 104, 8, ColorBlack);
    }
    // Outline of pixels (x 9, y 105) to (x 16, y 120), one pixel wide.
    for (int y = 100; y < 126; ++y) {
        for (int x = 4; x < 22; ++x) {
            const bool inside = x >= 9 && x <= 16 && y >= 105 && y <= 120;
            // The corners are part of the outline. LineTo leaves out its end point, so a corner
            // stays white unless another line starts there or passes through it.
            const bool border = inside && (x == 9 || x == 16 || y == 105 || y == 120);
            EXPECT_EQ(IsColour(image_, x, y, ColorBlack), border) << "x " << x << " y " << y;
        }
    }
}

TEST_F(QtSurfaceTest, UnderlineSpansTheTextColumnsWithItsPenWidth)
{
    image_.fill(Qt::white);
    {
        QtSurface s(image_, glyphs_);
        screen_.DrawUnderline(s, 104, 0, "abcde", 1, ColorGreen);
    }
    // Two pixel rows from row 123, columns 2 to 41: the end column 42 is left out.
    for (int y = 118; y < 130; ++y) {
        for (int x = 0; x < 48; ++x) {
            // Five letters of 8 pixels make the 40 columns 2 to 41. With a pen 2 pixels wide,
            // LineTo puts (2 - 1) / 2 = 0 rows before the line, so a line at row 123 fills rows
            // 123 and 124.
            const bool line = x >= 2 && x <= 41 && (y == 123 || y == 124);
            EXPECT_EQ(IsColour(image_, x, y, ColorGreen), line) << "x " << x << " y " << y;
        }
    }
}

TEST_F(QtSurfaceTest, RuleSpansTheFullWidth)
{
    image_.fill(Qt::white);
    {
        QtSurface s(image_, glyphs_);
        screen_.DrawRule(s, 83);
    }
    // The rule also crosses the border columns 0 and 641. As the end point is left out, a line
    // drawn rightwards must end at x 642 or beyond to colour column 641.
    EXPECT_TRUE(All(image_, 0, 84, 641, 84, [](QRgb p) { return p == 0xFF000000; }));
    EXPECT_TRUE(All(image_, 0, 83, 641, 83, [](QRgb p) { return p == 0xFFFFFFFF; }));
    EXPECT_TRUE(All(image_, 0, 85, 641, 85, [](QRgb p) { return p == 0xFFFFFFFF; }));
}

TEST_F(QtSurfaceTest, ScrollUpMovesTheAreaBelowTheTopAndKeepsTheFreedStrip)
{
    // Gives every row its own colour: the largest product, 401 * 40503 = 16241703, is still below
    // 0xFFFFFF, so the remainder never makes two rows equal.
    const auto rowColour = [](int y) { return 0xFF000000u | static_cast<QRgb>(y * 40503 % 0xFFFFFF); };
    for (int y = 0; y < 402; ++y)
        for (int x = 0; x < 642; ++x) image_.setPixel(x, y, rowColour(y));
    {
        QtSurface s(image_, glyphs_);
        screen_.ScrollUp(s, 86, 40);
    }
    for (int y = 0; y < 402; ++y) {
        // Row 87 now shows old row 127, and row 361 shows old row 401. Rows 362 to 401 have no
        // source below them and keep their old pixels, since a scroll does not erase what it
        // leaves behind.
        const QRgb expected = y <= 86 ? rowColour(y) : y < 362 ? rowColour(y + 40) : rowColour(y);
        ASSERT_TRUE(All(image_, 0, y, 641, y, [&](QRgb p) { return p == expected; })) << "row " << y;
    }
}

// A clear of the whole area is filled last, only where nothing covers it: the pixels must be those of
// drawing everything in order, also where a later shape erases text, where a scroll moves cleared
// pixels, and where glyph boxes leave gaps between them (at 3842 pixels across).
TEST(QtSurfaceClearTest, AClearLeftForLaterGivesThePixelsOfDrawingInOrder)
{
    // The widths 642 and 3842 are 640 and 6 * 640 plus two border pixels. 667 is no such multiple,
    // so scaling the dots has to round or leave a margin.
    for (const QSize size : {QSize(642, 402), QSize(3842, 2162), QSize(667, 421)}) {
        TextScreen screen;
        screen.clientRect = {0, 0, size.width(), size.height()};
        GlyphCache glyphs;
        // Both images get the same calls in the same order; only the clear is optional, so any
        // difference comes from the way the clear is delayed.
        const auto draw = [&](DrawingSurface& s, bool clear) {
            if (clear) screen.ClearScreen(s);
            TextScreen::SetColors(s, ColorBlue, ColorWhite);
            screen.PrintText(s, 86, 0, "The fox ran on, 2 x");
            screen.PrintText(s, 126, 16, "\x82\xA0 wide \x81\x40 blank");
            screen.DrawUnderline(s, 104, 0, "The fox", 1, ColorBlue);
            screen.PrintOnBar(s, 166, 40, "ab", ColorRed);
            screen.FillBox(s, 120, 0, 130, 300, ColorWhite); // over the text above
            // The scroll first writes the pending clear, because it must move finished pixels.
            // What is drawn after it goes onto pixels that are already filled.
            screen.ScrollUp(s, 86, 40);
            screen.PrintText(s, 366, 0, "new last line");
            screen.DrawCellFrame(s, 104, 64, ColorBlack);
            screen.DrawRule(s, 83);
        };
        QImage deferred(size, QImage::Format_RGB32), inOrder(size, QImage::Format_RGB32);
        deferred.fill(kUntouched);
        inOrder.fill(Qt::white); // cleared before the surface, so that its clear is never pending
        {
            QtSurface s(deferred, glyphs);
            draw(s, true);
            // A clear counts as changed as soon as it is asked for, so the area is the whole image
            // even before the surface ends.
            EXPECT_EQ(s.changedArea(), deferred.rect());
        }
        {
            QtSurface s(inOrder, glyphs);
            draw(s, false);
        }
        EXPECT_EQ(deferred, inOrder) << size.width();
    }
}

TEST_F(QtSurfaceTest, ScrollStaysInsideTheImageAndTheClip)
{
    // Each pixel encodes its row and its column modulo 256, so a move to a wrong row or a small
    // slip sideways changes the value found.
    for (int y = 0; y < 402; ++y)
        for (int x = 0; x < 642; ++x) image_.setPixel(x, y, 0xFF000000u | static_cast<QRgb>(y << 8 | x % 256));
    // The copy shares its memory with image_ until the surface asks for writable bits. That call
    // detaches image_, and this copy keeps the old pixels.
    const QImage before = image_;
    {
        QtSurface s(image_, glyphs_);
        // Rectangles reaching past the image on every side, clipped to columns 100 to 199.
        s.ScrollPixels({-50, -30, 900, 700}, {100, -30, 200, 700}, 25);
    }
    for (int y = 0; y < 402; ++y) {
        for (int x = 0; x < 642; ++x) {
            // ScrollPixels cuts the rectangles down to columns max(-50, 100, 0) = 100 up to
            // min(900, 200, 642) = 200, and to rows 25 up to 402. Rows 0 to 24 stay as they are,
            // since their sources would lie above the image.
            const bool moved = x >= 100 && x < 200 && y >= 25;
            ASSERT_EQ(image_.pixel(x, y), moved ? before.pixel(x, y - 25) : before.pixel(x, y))
                << "x " << x << " y " << y;
        }
    }
}

TEST_F(QtSurfaceTest, SelectReturnsThePreviousObjectAndNothingIsLeftBehind)
{
    // Follows one brush through its life, with two deliberate mistakes: deleting it while it is
    // selected and selecting it after it was deleted. Each adds one entry to the misuse list.
    QtSurface s(image_, glyphs_);
    const DrawingObject brush = s.CreateSolidBrush(ColorRed);
    const DrawingObject stock = s.Select(brush);
    EXPECT_EQ(stock.kind, DrawingObject::Kind::Brush);
    EXPECT_TRUE(stock);
    s.Delete(brush); // selected: stays, and the misuse is noted
    EXPECT_EQ(s.objects().misuse.size(), 1u);
    // Shows that the refused deletion left the brush usable: the fill still comes out red.
    s.FillRect({0, 0, 2, 2});
    EXPECT_TRUE(IsColour(image_, 1, 1, ColorRed));
    EXPECT_EQ(s.Select(stock), brush);
    s.Delete(brush);
    EXPECT_FALSE(s.Select(brush)); // deleted: cannot be selected again
    EXPECT_EQ(s.objects().misuse.size(), 2u);
    EXPECT_EQ(s.objects().LiveCount(), 0);
    EXPECT_TRUE(s.objects().StockSelected());

    // From here on the screen's own drawing methods run on the same surface. They must delete what
    // they create and select the stock objects again, so the counts may not change.
    TextScreen::SetColors(s, ColorBlack, ColorWhite);
    screen_.PrintText(s, 0, 0, "abc");
    screen_.PrintOnBar(s, 16, 0, "x", ColorRed);
    screen_.DrawUnderline(s, 0, 0, "abc", 0, ColorBlue);
    screen_.DrawCellFrame(s, 0, 0, ColorBlack);
    screen_.ClearScreen(s);
    EXPECT_EQ(s.objects().LiveCount(), 0);
    EXPECT_TRUE(s.objects().StockSelected());
    EXPECT_EQ(s.objects().misuse.size(), 2u); // the screen's own operations misuse nothing
}

TEST_F(QtSurfaceTest, LargeGlyphsFillTheirBoxWidth)
{
    // At 3 x 3 cells per dot a half-width letter is 24 pixels wide; the font must be scaled to it.
    QImage big(1922, 1202, QImage::Format_RGB32);
    big.fill(Qt::white);
    TextScreen screen;
    screen.clientRect = {0, 0, 1922, 1202};
    {
        QtSurface s(big, glyphs_);
        TextScreen::SetColors(s, ColorBlack, ColorWhite);
        screen.PrintText(s, 0, 0, "W");
    }
    // The starting values make missing ink fail: with no dark pixel the width below would be -1 -
    // 1922 + 1, far less than 16.
    int left = big.width(), right = -1;
    // The search area is wider than the 24-pixel box, so ink that spills over its right edge is
    // seen as well.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            if (Dark(big.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(left, 1);
    EXPECT_LE(right, 24);
    EXPECT_GE(right - left + 1, 16);
}

TEST(SjisTextTest, DecodesShiftJisAndMarksBadBytes)
{
    EXPECT_EQ(FromSjis("abc"), QStringLiteral("abc"));
    EXPECT_EQ(FromSjis("\x83\x5b\x83\x4e"
                       "TEXT"),
              QString::fromUtf16(u"ゼクTEXT"));
    // Single-byte katakana decode one by one: the sound mark stays a character of its own and is
    // not joined to the letter before it.
    EXPECT_EQ(FromSjis("\xb1\xde"), QString::fromUtf16(u"ｱﾞ"));
    // Code page 932 as the practice texts hold it, with the signs and kanji plain Shift-JIS lacks or
    // maps elsewhere, and the ASCII it would turn into yen and overline signs.
    EXPECT_EQ(FromSjis("\x81\x60\x81\x7C\x81\x61\x87\x40\xFB\xFC\x87\x82 \\~"), QString::fromUtf16(u"～－∥①髙№ \\~"));
    EXPECT_EQ(SjisGlyphText("\x87\x40"), QString::fromUtf16(u"①"));
    // The literal is split because "\xffb" would be read as one escape with three hex digits. The
    // bad byte becomes U+FFFD and decoding goes on with the b.
    EXPECT_EQ(FromSjis("a\xff"
                       "b"),
              QString::fromUtf16(u"a\uFFFDb"));
    EXPECT_EQ(FromSjis("a\x82"), QString::fromUtf16(u"a\uFFFD"));
    EXPECT_EQ(SjisGlyphText("\x82\xa0"), QString::fromUtf16(u"あ"));
    // An incomplete character gives an empty string here, not the U+FFFD that FromSjis gives, and
    // so do two characters at once in the next line. Box relies on this to leave such a glyph
    // blank.
    EXPECT_TRUE(SjisGlyphText("\x82").isEmpty());
    EXPECT_TRUE(SjisGlyphText("ab").isEmpty());
}

TEST(GlyphCacheTest, MissingFaceFallsBackToIpaGothic)
{
    // These bytes are not valid UTF-8, so the name is decoded as Shift-JIS before the lookup. The
    // result depends on the installed fonts: this face must be absent, and IPAMincho must be
    // present for the next check.
    EXPECT_EQ(GlyphCache::ResolveFace("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"), "IPAGothic");
    EXPECT_EQ(GlyphCache::ResolveFace("IPAMincho"), "IPAMincho");
}

// Events drawn one after the other on the same pixels, each its own surface sharing what is known
// of the rows: the pixels after the last must be those a fresh drawing of the last event gives.
TEST(QtSurfaceKnownRows, AClearSkipsOnlyRowsThatStillShowItsBackground)
{
    using Event = std::function<void(QtSurface&, const TextScreen&)>;
    const Event clear = [](QtSurface& s, const TextScreen& screen) { screen.ClearScreen(s); };
    const Event text = [](QtSurface& s, const TextScreen& screen) {
        TextScreen::SetColors(s, ColorBlue, ColorWhite);
        screen.PrintText(s, 86, 0, "The fox ran on");
    };
    const Event clearAndText = [&](QtSurface& s, const TextScreen& screen) {
        clear(s, screen);
        text(s, screen);
    };
    // These rows end up known, but as red. A clear in white must therefore compare the stored
    // value and not merely ask whether a row is known.
    const Event redRows = [](QtSurface& s, const TextScreen& screen) {
        // Whole rows of another colour than the clear's.
        ScopedObject brush(s, s.CreateSolidBrush(ColorRed));
        s.FillRect({0, 200, screen.clientRect.right, 230});
    };
    // Covers the whole clip, so this takes the path of a delayed clear and leaves every row known
    // as red.
    const Event redClear = [](QtSurface& s, const TextScreen& screen) {
        ScopedObject brush(s, s.CreateSolidBrush(ColorRed));
        s.FillRect({0, 0, screen.clientRect.right, screen.clientRect.bottom});
    };
    // The text lies in pixel rows 247 to 262. Scrolled up by 40 it lands in rows 207 to 222, which
    // were known as white until then, so the unknown state has to move along with the pixels.
    const Event lowText = [](QtSurface& s, const TextScreen& screen) { screen.PrintText(s, 246, 0, "low line"); };
    const Event glyph = [](QtSurface& s, const TextScreen&) {
        // One glyph box and no gap around it.
        FontSpec font;
        font.height = 16;
        font.width = 8;
        ScopedObject selected(s, s.CreateFont(font));
        s.DrawGlyph(100, 150, "W");
    };
    const Event scroll = [](QtSurface& s, const TextScreen& screen) { screen.ScrollUp(s, 86, 40); };
    // Half the width is 321 of 642 pixels. FillRaw must mark rows 80 to 139 as unknown although
    // the pixels it wrote are white.
    const Event narrowWhite = [](QtSurface& s, const TextScreen& screen) {
        // White over part of the rows only: the rest of them keeps the text's colour.
        ScopedObject brush(s, s.CreateSolidBrush(ColorWhite));
        s.FillRect({0, 80, screen.clientRect.right / 2, 140});
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    const std::vector<Case> cases{
        {"clear, text, clear", {clear, text, clear}},
        {"clear and text, clear and text", {clearAndText, clearAndText}},
        {"clear, whole red rows, clear", {clear, redRows, clear}},
        {"clear, a clear in red, clear", {clear, redClear, clear}},
        {"clear, a glyph alone, clear", {clear, glyph, clear}},
        {"clear, text, scroll, clear", {clear, text, scroll, clear}},
        {"clear, low text scrolled into white rows, clear", {clear, lowText, scroll, clear}},
        {"clear and text, scroll, clear and text", {clearAndText, scroll, clearAndText}},
        {"clear, text, white over half the rows, clear", {clear, text, narrowWhite, clear}},
    };
    const QSize size(642, 402);
    GlyphCache glyphs;
    TextScreen screen;
    screen.clientRect = {0, 0, size.width(), size.height()};
    for (const Case& c : cases) {
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(kUntouched);
        KnownRows known;
        // Needed before the first surface: a new KnownRows has height 0, and a surface ignores one
        // whose height differs from its image.
        known.Aim(pixels, 1.0);
        for (const Event& event : c.events) {
            // The surface ends with each turn of the loop, so a delayed clear is written and
            // recorded before the next event starts.
            QtSurface s(pixels, glyphs, {}, nullptr, &known);
            event(s, screen);
        }
        // Drawing the last event alone is a fair reference because every case ends with an event
        // that clears first, so nothing of the earlier events may show through.
        QImage fresh(size, QImage::Format_RGB32);
        fresh.fill(kUntouched);
        {
            QtSurface s(fresh, glyphs);
            c.events.back()(s, screen);
        }
        EXPECT_EQ(pixels, fresh) << c.name;
    }
}

TEST(QtSurfaceKnownRows, ShowsOnlyTheRowsItWrote)
{
    const QSize size(642, 402);
    GlyphCache glyphs;
    TextScreen screen;
    screen.clientRect = {0, 0, size.width(), size.height()};
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(kUntouched);
    KnownRows known;
    known.Aim(pixels, 1.0);
    {
        QtSurface s(pixels, glyphs, {}, nullptr, &known);
        screen.ClearScreen(s);
        TextScreen::SetColors(s, ColorBlue, ColorWhite);
        screen.PrintText(s, 86, 0, "The fox");
        // WrittenRows writes the pending clear itself, so its answer is complete while the surface
        // is still alive.
        EXPECT_EQ(s.WrittenRows(), QRegion(pixels.rect())) << "nothing was known: every row is written";
    }
    {
        QtSurface s(pixels, glyphs, {}, nullptr, &known);
        screen.ClearScreen(s);
        const QRegion written = s.WrittenRows();
        // The rows of the text, and no row that only ever held white.
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(written.boundingRect().top() <= 87 && written.boundingRect().bottom() >= 87 + 15);
        // The glyph boxes take 16 rows, and only those became unknown. The limit of 40 leaves some
        // room but stays far below the 402 rows of a full clear.
        EXPECT_LT(written.boundingRect().height(), 40);
    }
    {
        QtSurface s(pixels, glyphs, {}, nullptr, &known);
        screen.ClearScreen(s);
        // The clear before this one recorded the text rows as white again, so now every row is
        // known. The changed area would still be the whole image; only the row list shows that no
        // pixel was written.
        EXPECT_TRUE(s.WrittenRows().isEmpty()) << "a clear over a clear writes nothing";
    }
    // Other pixels of the same size forget what was known of these.
    QImage other(size, QImage::Format_RGB32);
    other.fill(kUntouched);
    // Both images are alive at the same time, so their memory differs and Aim drops everything it
    // knew, although size, format and ratio are equal.
    known.Aim(other, 1.0);
    {
        QtSurface s(other, glyphs, {}, nullptr, &known);
        screen.ClearScreen(s);
        EXPECT_EQ(s.WrittenRows(), QRegion(other.rect()));
    }
    // Had the old knowledge been kept, the clear would have skipped these rows and left them grey.
    EXPECT_TRUE(All(other, 0, 0, 641, 401, [](QRgb p) { return p == 0xFFFFFFFF; }));
}

} // namespace
} // namespace zekutext
