/*
 * Checks the shape, bar and scroll operations of TextScreen by their pixels and by the calls they
 * make. Drawing goes to a RecordingSurface, which logs each call and passes it on to a
 * RasterSurface when it was given one; the log shows coordinates, pens and colours, the raster
 * shows what became visible. The fixture cases share one screen size, which some of them replace
 * before drawing. The two DrawingObjects cases run without a raster and look at how drawing
 * objects are handled, also when none can be created.
 */
#include "screen/text_screen.h"

#include "screen/testing/raster_surface.h"
#include "screen/testing/recording_surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zekutext {
namespace {

using testing::RasterSurface;
using testing::RecordingSurface;
using testing::SurfaceCall;

// At 642 x 402 a dot is one pixel, moved by a margin of one: MapX(0) is 1 and MapY(104) is 105.
// The pixel numbers expected below are therefore the dot numbers plus one, and another size would
// change them.
constexpr int kWidth = 642;
constexpr int kHeight = 402;

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() { screen.clientRect = {0, 0, kWidth, kHeight}; }

    TextScreen screen;
    // Must stay declared before `surface`, which takes its address while the members are
    // initialised in this order.
    RasterSurface raster{kWidth, kHeight, ColorWhite};
    RecordingSurface surface{&raster};
};

TEST_F(DrawingTest, FillBoxLeavesOutTheLastRowAndColumn)
{
    raster.Fill(ColorBlack);
    screen.FillBox(surface, 344, 0, 392, 640, ColorWhite);
    // FillBox takes one off the mapped far corner: MapX(640) - 1 = 640 and MapY(392) - 1 = 392,
    // and FillRect leaves out that column and row as well.
    const PixelRect filled{1, 345, 640, 392}; // rows 345..391, columns 1..639
    EXPECT_EQ(raster.BoundsOf(ColorWhite), filled);
    EXPECT_TRUE(raster.AllOf(filled, ColorWhite));
    EXPECT_TRUE(surface.Clean());
}

// FillBox starts at pixel 1 even for dot 0, so clearing has to use the client rectangle itself to
// reach row 0 and column 0.
TEST_F(DrawingTest, ClearScreenCoversTheMarginsToo)
{
    raster.Fill(ColorBlack);
    screen.ClearScreen(surface);
    EXPECT_TRUE(raster.AllOf({0, 0, kWidth, kHeight}, ColorWhite));
}

TEST_F(DrawingTest, ClearScreenBeforeTheFirstRepaintFillsNothing)
{
    // With an empty client rectangle the fill is still issued, but as 0, 0, 0, 0, so the raster
    // stays black.
    screen.clientRect = {};
    raster.Fill(ColorBlack);
    screen.ClearScreen(surface);
    EXPECT_EQ(raster.BoundsOf(ColorWhite), PixelRect{});
    const auto fills = surface.Of(SurfaceCall::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, PixelRect{});
}

TEST_F(DrawingTest, PrintOnBarPutsBlackTextOnExactlyTheBar)
{
    screen.PrintOnBar(surface, 126, 24, "abc", ColorRed);

    // PrintOnBar asks for 17 rows and 3 * 8 + 1 columns to make up for the one FillBox takes off:
    // right is MapX(49) - 1 = 49, bottom MapY(143) - 1 = 143.
    const PixelRect bar{25, 127, 49, 143}; // rows 127..142, columns 25..48
    EXPECT_EQ(raster.BoundsOf(ColorRed), bar);
    const auto glyphs = surface.Of(SurfaceCall::Kind::DrawGlyph);
    ASSERT_EQ(glyphs.size(), 3u);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].x, 25 + 8 * static_cast<int>(i));
        EXPECT_EQ(glyphs[i].y, 127);
        EXPECT_EQ(glyphs[i].textColour, ColorBlack);
        EXPECT_EQ(glyphs[i].backgroundColour, ColorRed);
    }
    // The glyph boxes cover the bar exactly: nothing of it outside, no white gap inside.
    const PixelRect boxes{glyphs.front().x, 127, glyphs.back().x + glyphs.back().font.width,
                          127 + glyphs.front().font.height};
    // The last glyph starts at 25 + 16 = 41 and is 8 wide, ending at 49; the height is 127 + 16 =
    // 143.
    EXPECT_EQ(boxes, bar);
    const PixelRect ink = raster.BoundsOf(ColorBlack);
    EXPECT_TRUE(ink.left >= bar.left && ink.right <= bar.right && ink.top >= bar.top && ink.bottom <= bar.bottom);
    // It leaves its colours for the caller to set again.
    EXPECT_EQ(surface.textColour(), ColorBlack);
    EXPECT_EQ(surface.backgroundColour(), ColorRed);
}

TEST_F(DrawingTest, UnderlineOfFiveBytesRaisedToDotOne)
{
    // Column 0 is raised to dot 1, so the line runs from MapX(1) = 2 to MapX(1 + 5 * 8) = 42. Its
    // row is MapY(104) + offset 1 + depth 17 = 123.
    screen.DrawUnderline(surface, 104, 0, "abcde", 1, ColorBlue);

    const auto lines = surface.Of(SurfaceCall::Kind::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].fromX, 2);
    EXPECT_EQ(lines[0].fromY, 123);
    EXPECT_EQ(lines[0].x, 42);
    EXPECT_EQ(lines[0].y, 123);
    EXPECT_EQ(lines[0].penWidth, 2);
    EXPECT_EQ(lines[0].colour, ColorBlue);

    EXPECT_TRUE(raster.AllOf({2, 123, 42, 124}, ColorBlue));
    const PixelRect drawn = raster.BoundsOf(ColorBlue);
    EXPECT_EQ(drawn.bottom - drawn.top, 2);
    // Only the row the pen runs along is checked exactly; the bounds allow the two-pixel pen one
    // extra column at either end.
    EXPECT_GE(drawn.left, 1);
    EXPECT_LE(drawn.right, 43);
    EXPECT_TRUE(surface.Clean());
}

TEST_F(DrawingTest, UnderlineRaisesTheTopRowToDotOne)
{
    screen.DrawUnderline(surface, 0, 0, "a", 0, ColorBlue);
    const auto lines = surface.Of(SurfaceCall::Kind::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    // Row 0 becomes dot 1, and 16 + 1 is the underline depth at this size: the height of a line
    // plus one.
    EXPECT_EQ(lines[0].fromY, screen.MapY(1) + 16 + 1);
    EXPECT_EQ(lines[0].fromX, screen.MapX(1));
    EXPECT_EQ(lines[0].x, screen.MapX(9));
}

TEST_F(DrawingTest, UnderlineLeavesOneFreeRowUnderTheText)
{
    screen.PrintOnBar(surface, 104, 8, "abcde", ColorRed); // glyph boxes rows 105..120
    screen.DrawUnderline(surface, 104, 8, "abcde", 0, ColorBlue);

    EXPECT_EQ(raster.BoundsOf(ColorRed).bottom, 121);
    EXPECT_TRUE(raster.AllOf({0, 121, kWidth, 122}, ColorWhite));
    const PixelRect line = raster.BoundsOf(ColorBlue);
    // 105 + depth 17 = 122. A two-pixel pen reaches (2 - 1) / 2 = 0 rows above its row, so row 121
    // stays white between text and line.
    EXPECT_EQ(line.top, 122);
    EXPECT_TRUE(raster.AllOf({9, 122, 49, 123}, ColorBlue)); // the columns of the glyph boxes

    // Drawing the same line in white has to remove it completely, both rows of the pen included.
    screen.DrawUnderline(surface, 104, 8, "abcde", 0, ColorWhite);
    EXPECT_EQ(raster.BoundsOf(ColorBlue), PixelRect{});
}

TEST_F(DrawingTest, UnderlineOfAnEmptyTextDrawsNothing)
{
    // Zero bytes make start and end the same point, and LineTo leaves out its end point.
    screen.DrawUnderline(surface, 104, 40, "", 0, ColorBlue);
    EXPECT_EQ(raster.BoundsOf(ColorBlue), PixelRect{});
}

TEST_F(DrawingTest, UnderlineThickensWithTheWindowHeight)
{
    // At height 802 a dot is two pixels high, so the pen is 2 + 1 = 3 wide. A line of text is now
    // 32 pixels high, but the unchanged width keeps two columns at 16, and the smaller value
    // counts.
    screen.clientRect = {0, 0, kWidth, 802};
    RecordingSurface tall;
    screen.DrawUnderline(tall, 104, 8, "a", 0, ColorBlue);
    const auto lines = tall.Of(SurfaceCall::Kind::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].penWidth, 3);
    // No thicker apart than two columns: the line sits 16 pixels (not 32) below the text's top.
    EXPECT_EQ(lines[0].fromY, screen.MapY(104) + 16 + 1);
}

TEST_F(DrawingTest, CellFrameOutlinesOneCharacterCell)
{
    screen.DrawCellFrame(surface, 104, 8, ColorBlack);

    // The far corner is MapX(8 + 7) = 16 and MapY(104 + 15) = 120, both drawn. Each side omits its
    // end point, which the next side starts on; the last ends where the first began.
    const PixelRect frame{9, 105, 17, 121}; // pixels (105, 9) to (120, 16)
    EXPECT_EQ(raster.BoundsOf(ColorBlack), frame);
    EXPECT_TRUE(raster.AllOf({9, 105, 17, 106}, ColorBlack));
    EXPECT_TRUE(raster.AllOf({9, 120, 17, 121}, ColorBlack));
    EXPECT_TRUE(raster.AllOf({9, 105, 10, 121}, ColorBlack));
    EXPECT_TRUE(raster.AllOf({16, 105, 17, 121}, ColorBlack));
    EXPECT_TRUE(raster.AllOf({10, 106, 16, 120}, ColorWhite));

    screen.DrawCellFrame(surface, 104, 8, ColorWhite);
    EXPECT_TRUE(raster.AllOf({0, 0, kWidth, kHeight}, ColorWhite));
    EXPECT_TRUE(surface.Clean());
}

TEST_F(DrawingTest, RuleSpansTheWholeClientWidth)
{
    screen.DrawRule(surface, 83);
    // The row is mapped, 83 to 84, but the ends come from the client rectangle, so the rule
    // crosses the margins too. It is black because the stock pen draws it.
    EXPECT_EQ(raster.BoundsOf(ColorBlack), (PixelRect{0, 84, kWidth, 85}));
    EXPECT_TRUE(raster.AllOf({0, 84, kWidth, 85}, ColorBlack));
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::CreatePen).empty());
}

TEST_F(DrawingTest, ScrollUpMovesEverythingBelowTheTop)
{
    // Each row gets its own number as colour, so a pixel tells which row it came from.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) raster.Set(x, y, static_cast<Rgb>(y));

    screen.ScrollUp(surface, 86, 40);

    const auto scrolls = surface.Of(SurfaceCall::Kind::ScrollPixels);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].rect, (PixelRect{0, 127, kWidth, kHeight}));
    EXPECT_EQ(scrolls[0].clip, (PixelRect{0, 87, kWidth, kHeight}));
    EXPECT_EQ(scrolls[0].dy, -40);

    for (int y = 0; y < kHeight; ++y) {
        // Rows 87 to 361 receive the row 40 below. The last 40 rows, from 402 - 40 = 362 on, have
        // nothing to take and keep their old pixels, as ScrollPixels does not clear them.
        const Rgb expected = y >= 87 && y < 362 ? static_cast<Rgb>(y + 40) : static_cast<Rgb>(y);
        ASSERT_TRUE(raster.AllOf({0, y, kWidth, y + 1}, expected)) << "row " << y;
    }
}

// Every operation creates and deletes its own objects and selects the previous ones back, and only
// the colour operations change the text and background colours.
TEST(DrawingObjects, NoOperationLeavesAnObjectBehind)
{
    struct Case {
        const char* name;
        std::function<void(const TextScreen&, RecordingSurface&)> draw;
        // True where the operation itself calls SetColors; for the others the colours set before
        // drawing must survive.
        bool setsColours;
    };
    const ScreenText items[] = {{16, 0, "ab", 0}, {0, 0, nullptr, 0}};
    const Case cases[] = {
        {"PrintText", [](auto& t, auto& s) { t.PrintText(s, 0, 0, "a漢"); }, false},
        {"EraseText", [](auto& t, auto& s) { t.EraseText(s, 0, 0, "a漢"); }, false},
        {"PrintScaled", [](auto& t, auto& s) { t.PrintScaled(s, 0, 0, "ab", 1.5); }, false},
        {"PrintItems", [&](auto& t, auto& s) { t.PrintItems(s, items); }, false},
        {"EraseItems", [&](auto& t, auto& s) { t.EraseItems(s, items); }, false},
        {"PrintCenteredItems", [&](auto& t, auto& s) { t.PrintCenteredItems(s, items); }, false},
        {"PrintWideChar", [](auto& t, auto& s) { t.PrintWideChar(s, 0, 0, 'a', 1.0); }, false},
        {"PrintHeading", [](auto& t, auto& s) { t.PrintHeading(s, "%s", "ab"); }, true},
        {"FillBox", [](auto& t, auto& s) { t.FillBox(s, 0, 0, 16, 16, ColorRed); }, false},
        {"ClearScreen", [](auto& t, auto& s) { t.ClearScreen(s); }, false},
        {"PrintOnBar", [](auto& t, auto& s) { t.PrintOnBar(s, 0, 0, "ab", ColorRed); }, true},
        {"DrawUnderline", [](auto& t, auto& s) { t.DrawUnderline(s, 0, 0, "ab", 1, ColorBlue); }, false},
        {"DrawCellFrame", [](auto& t, auto& s) { t.DrawCellFrame(s, 0, 0, ColorBlack); }, false},
        {"DrawRule", [](auto& t, auto& s) { t.DrawRule(s, 83); }, false},
        {"ScrollUp", [](auto& t, auto& s) { t.ScrollUp(s, 86, 40); }, false},
    };
    TextScreen screen;
    screen.clientRect = {0, 0, kWidth, kHeight};
    for (const Case& c : cases) {
        RecordingSurface surface;
        // Two colours that no case passes in, so a changed text or background colour shows up.
        TextScreen::SetColors(surface, ColorTeal, ColorMaroon);
        c.draw(screen, surface);
        EXPECT_TRUE(surface.Clean()) << c.name;
        if (!c.setsColours) {
            EXPECT_EQ(surface.textColour(), ColorTeal) << c.name;
            EXPECT_EQ(surface.backgroundColour(), ColorMaroon) << c.name;
        }

        // A surface that cannot create objects still gets no stray selection or deletion.
        RecordingSurface starved;
        // Creation now fails, so there is nothing to delete; a recorded Delete would mean that an
        // operation went on with an object it never got.
        starved.failCreation = true;
        c.draw(screen, starved);
        EXPECT_TRUE(starved.Clean()) << c.name;
        EXPECT_TRUE(starved.Of(SurfaceCall::Kind::Delete).empty()) << c.name;
    }
}

// Without its brush or pen a shape must stop before drawing, or it would appear in whatever object
// happens to be selected.
TEST(DrawingObjects, ShapesNeedingAFailedObjectDrawNothing)
{
    TextScreen screen;
    screen.clientRect = {0, 0, kWidth, kHeight};
    RecordingSurface surface;
    surface.failCreation = true;
    screen.FillBox(surface, 0, 0, 16, 16, ColorRed);
    screen.ClearScreen(surface);
    screen.DrawUnderline(surface, 0, 0, "ab", 1, ColorBlue);
    screen.DrawCellFrame(surface, 0, 0, ColorBlack);
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::FillRect).empty());
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::LineTo).empty());
}

} // namespace
} // namespace zekutext
