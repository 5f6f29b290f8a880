/*
 * Checks `TextScreen` by drawing on a `RecordingSurface` and reading back the recorded glyphs,
 * with their positions, fonts and colours. The mapping tests come first and use literal pixel
 * values; later tests often take `MapX` and `MapY` as given and check only which dot a character
 * lands on. Most use a 642 x 402 client, where one dot is one pixel plus the margin, so expected
 * numbers can be worked out by hand. Japanese literals have to be compiled to Shift-JIS bytes, as
 * the byte counts and the font face comparison depend on it.
 */
#include "screen/text_screen.h"

#include "screen/testing/recording_surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zekutext {
namespace {

using testing::RecordingSurface;
using testing::SurfaceCall;

// Sets both zoom flags together; tests that need them apart set the fields themselves.
TextScreen ScreenOf(int right, int bottom, bool zoom = false)
{
    TextScreen screen;
    screen.clientRect = {0, 0, right, bottom};
    screen.zoomRows = zoom;
    screen.zoomColumns = zoom;
    return screen;
}

std::vector<SurfaceCall> Glyphs(const RecordingSurface& surface) { return surface.Of(SurfaceCall::Kind::DrawGlyph); }

TEST(TextScreenMapping, MapsDotsToPixels)
{
    struct Case {
        int right, bottom;
        bool zoom;
        int y, x;
        int pixelY, pixelX;
    };
    const Case cases[] = {
        {642, 402, false, 86, 0, 87, 1},       // one pixel per dot plus the margin
        {642, 402, false, 400, 640, 401, 641}, // the far corner is the last pixel
        {642, 402, true, 320, 512, 401, 641},  // zoomed, the same corner at fewer dots
        {642, 402, true, 100, 100, 126, 126},
        {962, 602, false, 400, 640, 601, 961},
        {962, 602, false, 3, 3, 5, 5}, // 4.5 truncates
        {0, 0, false, 400, 640, 2, 2}, // no client area: the factor is 1
        {0, 0, false, 0, 0, 1, 1},
        {962, 602, false, -3, -3, -3, -3}, // -4.5 truncates toward zero
    };
    // Zoomed, dot 100 gives 100 * 400 / 320 = 125 down and 100 * 640 / 512 = 125 across, each plus
    // 1 for the margin. For the negative case, -4.5 becomes -4, and the margin makes it -3.
    for (const Case& c : cases) {
        const TextScreen screen = ScreenOf(c.right, c.bottom, c.zoom);
        SCOPED_TRACE(::testing::Message()
                     << c.right << "x" << c.bottom << " zoom " << c.zoom << " dot (" << c.y << "," << c.x << ")");
        EXPECT_EQ(screen.MapY(c.y), c.pixelY);
        EXPECT_EQ(screen.MapX(c.x), c.pixelX);
    }
}

TEST(TextScreenMapping, ZoomAxesSwitchSeparately)
{
    TextScreen screen = ScreenOf(642, 402);
    screen.zoomRows = true;
    // Only the rows are zoomed: 320 * 400 / 320 + 1 = 401, while the same dot across stays at 320
    // + 1 = 321. The second half swaps the axes.
    EXPECT_EQ(screen.MapY(320), 401);
    EXPECT_EQ(screen.MapX(320), 321);
    screen.zoomRows = false;
    screen.zoomColumns = true;
    EXPECT_EQ(screen.MapY(320), 321);
    EXPECT_EQ(screen.MapX(512), 641);
}

TEST(TextScreenMapping, GlyphMetrics)
{
    struct Case {
        int right, bottom;
        bool zoom;
        double scale;
        int glyph, cellWidth, cellHeight;
    };
    const Case cases[] = {
        {642, 402, false, 1.0, 8, 8, 8},   {962, 602, false, 1.0, 12, 12, 12},
        {642, 402, true, 1.0, 10, 10, 10}, // 640 / 60 truncates to 10
        {0, 0, false, 1.0, 1, 1, 1},       // nothing to draw on: everything raised to 1
        {642, 402, false, 2.0, 16, 8, 8},  // the scale grows the glyph, not the cell
        {642, 202, false, 1.0, 4, 8, 4},   // the smaller axis decides
        {1282, 402, false, 1.0, 8, 16, 8},
    };
    // The unequal clients show which axis decides. At 642 x 202, 640 / 80 = 8 and 200 / 50 = 4, so
    // the glyph is 4 in a cell 8 wide and 4 high. At scale 2, 640 * 2 / 80 = 16 doubles the glyph
    // while the cell stays 8.
    for (const Case& c : cases) {
        const TextScreen screen = ScreenOf(c.right, c.bottom, c.zoom);
        SCOPED_TRACE(::testing::Message() << c.right << "x" << c.bottom << " zoom " << c.zoom << " scale " << c.scale);
        const GlyphMetrics m = screen.GetGlyphMetrics(c.scale);
        EXPECT_EQ(m.glyph, c.glyph);
        EXPECT_EQ(m.cellWidth, c.cellWidth);
        EXPECT_EQ(m.cellHeight, c.cellHeight);
    }
}

TEST(TextScreenText, PrintsEachByteOnTheEightDotGrid)
{
    const TextScreen screen = ScreenOf(642, 402);
    RecordingSurface surface;
    screen.PrintText(surface, 86, 0, "ab");

    const auto glyphs = Glyphs(surface);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].bytes, "a");
    EXPECT_EQ(glyphs[0].x, 1);
    EXPECT_EQ(glyphs[0].y, 87);
    EXPECT_EQ(glyphs[1].bytes, "b");
    // The second byte is 8 dots along, plus the margin pixel. Glyph and cell are both 8 here, so
    // no alignment shift is added.
    EXPECT_EQ(glyphs[1].x, 9);
    EXPECT_EQ(glyphs[1].y, 87);

    const FontSpec& font = glyphs[0].font;
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.weight, 0);
    EXPECT_EQ(font.charset, 128);
    EXPECT_EQ(font.outputPrecision, 3);
    EXPECT_EQ(font.clipPrecision, 0);
    EXPECT_EQ(font.quality, 2);
    EXPECT_EQ(font.pitchAndFamily, 1);
    // Spelled as bytes so that a source file compiled with another character set fails here.
    EXPECT_EQ(font.face, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");
    // The font must be deselected and deleted by the time `PrintText` returns.
    EXPECT_TRUE(surface.Clean());
}

TEST(TextScreenText, FullWidthCharacterTakesTwoBytePositions)
{
    const TextScreen screen = ScreenOf(962, 602);
    RecordingSurface surface;
    // The characters start at bytes 0, 1 and 3, hence at dots 8, 16 and 32. At this client size
    // glyph and cell are both 12, so the positions equal `MapX` exactly.
    screen.PrintText(surface, 0, 8, "a漢b");

    const auto glyphs = Glyphs(surface);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].bytes, "漢");
    EXPECT_EQ(glyphs[0].x, screen.MapX(8));
    EXPECT_EQ(glyphs[1].x, screen.MapX(16));
    EXPECT_EQ(glyphs[2].x, screen.MapX(32)); // 16 dots after the full-width character
}

TEST(TextScreenText, BlankModeDrawsBlanksInTheSameBoxes)
{
    const TextScreen screen = ScreenOf(642, 402);
    RecordingSurface printed, erased;
    screen.PrintText(printed, 86, 0, "a漢b");
    screen.EraseText(erased, 86, 0, "a漢b");

    const auto shown = Glyphs(printed);
    const auto blanks = Glyphs(erased);
    ASSERT_EQ(blanks.size(), 3u);
    ASSERT_EQ(shown.size(), 3u);
    // The blank for a two-byte character is the full-width space, itself two bytes. A single
    // half-width space would leave the right half of the box uncovered.
    const std::string expected[] = {" ", "\x81\x40", " "};
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        EXPECT_EQ(blanks[i].bytes, expected[i]);
        EXPECT_EQ(blanks[i].x, shown[i].x);
        EXPECT_EQ(blanks[i].y, shown[i].y);
        EXPECT_EQ(blanks[i].font, shown[i].font);
    }
}

TEST(TextScreenText, DrawsAtMost255Bytes)
{
    const TextScreen screen = ScreenOf(642, 402);

    RecordingSurface plain;
    screen.PrintText(plain, 0, 0, std::string(256, 'x').c_str());
    auto glyphs = Glyphs(plain);
    // The last glyph drawn is byte 254; the byte at index 255 is dropped.
    ASSERT_EQ(glyphs.size(), 255u);
    EXPECT_EQ(glyphs.back().x, screen.MapX(8 * 254));

    // A lead byte at index 254 still draws whole, with its trail byte at 255.
    RecordingSurface wide;
    screen.PrintText(wide, 0, 0, (std::string(254, 'x') + "漢yz").c_str());
    glyphs = Glyphs(wide);
    // 254 single bytes plus one pair make 255 glyphs. The pair moves the index to 256, past the
    // limit, so `y` and `z` are not drawn.
    ASSERT_EQ(glyphs.size(), 255u);
    EXPECT_EQ(glyphs.back().bytes, "漢");
    EXPECT_EQ(glyphs.back().x, screen.MapX(8 * 254));
}

TEST(TextScreenText, LoneLeadByteEndsTheText)
{
    const TextScreen screen = ScreenOf(642, 402);
    // Exactly sized, so that reading past the terminator is caught by the address sanitizer.
    const auto text = std::make_unique<char[]>(4);
    text[0] = 'a';
    text[1] = 'b';
    text[2] = '\x82';
    text[3] = '\0';
    // Blank mode picks its glyph without copying the text, so it needs the lead byte check as much
    // as printing does; otherwise it would step over the terminator.
    for (const bool blank : {false, true}) {
        RecordingSurface surface;
        screen.DrawText(surface, 0, 0, text.get(), 1.0, blank);
        const auto glyphs = Glyphs(surface);
        ASSERT_EQ(glyphs.size(), 2u);
        for (const SurfaceCall& glyph : glyphs) EXPECT_EQ(glyph.bytes.find('\0'), std::string::npos);
        EXPECT_TRUE(surface.Clean());
    }
}

TEST(TextScreenText, ScaleGrowsGlyphsUpAndLeftFromTheCell)
{
    const TextScreen screen = ScreenOf(642, 402);
    RecordingSurface surface;
    screen.PrintScaled(surface, 86, 0, "ab", 2.0);

    const auto glyphs = Glyphs(surface);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].font.height, 32);
    EXPECT_EQ(glyphs[0].font.width, 16);
    // The glyph is 16 and the cell 8, so each character shifts 8 pixels left and up. Negative
    // positions are passed to the surface as they are.
    EXPECT_EQ(glyphs[0].x, 1 - 8);
    EXPECT_EQ(glyphs[0].y, 87 - 8);
    // The second byte sits at dot 8 * 1 * 2 = 16, which maps to 17 and then shifts to 9.
    EXPECT_EQ(glyphs[1].x, screen.MapX(16) - 8); // spacing grows with the scale
}

TEST(TextScreenText, ZoomedAndBoldFont)
{
    TextScreen screen = ScreenOf(642, 402, true);
    screen.boldText = true;
    RecordingSurface surface;
    screen.PrintText(surface, 0, 8, "a");

    const auto glyphs = Glyphs(surface);
    ASSERT_EQ(glyphs.size(), 1u);
    // Zoomed, 400 / 40 = 10 and 640 / 60 truncates to 10, so the glyph is 10 wide and 20 high.
    EXPECT_EQ(glyphs[0].font.height, 20);
    EXPECT_EQ(glyphs[0].font.width, 10);
    EXPECT_EQ(glyphs[0].font.weight, 700);
    EXPECT_EQ(glyphs[0].x, screen.MapX(8));
    EXPECT_EQ(glyphs[0].y, 1);
}

TEST(TextScreenText, CentresOnColumn320InBothModes)
{
    for (const bool zoom : {false, true}) {
        const TextScreen screen = ScreenOf(642, 402, zoom);
        RecordingSurface surface;
        // Ten bytes take 80 dots, so the text starts at 320 - 40 = 280. The x of 999 must have no
        // effect. The start dot is the same in both modes; only its pixel changes with the zoom.
        screen.PrintCentered(surface, ScreenText{200, 999, "0123456789", 0});
        const auto glyphs = Glyphs(surface);
        ASSERT_EQ(glyphs.size(), 10u);
        EXPECT_EQ(glyphs[0].x, screen.MapX(280)) << "zoom " << zoom;
        EXPECT_EQ(glyphs[0].y, screen.MapY(200));
    }
}

TEST(TextScreenText, ListsEndAtTheFirstNullText)
{
    const TextScreen screen = ScreenOf(642, 402);
    // The entry after the null text must never be drawn, and the code 7 must not influence the
    // output.
    const ScreenText items[] = {{16, 0, "ab", 0}, {32, 80, "c", 7}, {0, 0, nullptr, 0}, {48, 0, "never", 0}};

    RecordingSurface printed;
    screen.PrintItems(printed, items);
    EXPECT_EQ(printed.DrawnText(), "abc");
    const auto glyphs = Glyphs(printed);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[2].x, 81);
    EXPECT_EQ(glyphs[2].y, 33);

    RecordingSurface erased;
    screen.EraseItems(erased, items);
    EXPECT_EQ(erased.DrawnText(), "   ");

    RecordingSurface centred;
    screen.PrintCenteredItems(centred, items);
    const auto centredGlyphs = Glyphs(centred);
    ASSERT_EQ(centredGlyphs.size(), 3u);
    // Each entry is centred by its own length: two bytes start at 320 - 8 = 312, one byte at 320 -
    // 4 = 316.
    EXPECT_EQ(centredGlyphs[0].x, screen.MapX(312));
    EXPECT_EQ(centredGlyphs[2].x, screen.MapX(316));
}

TEST(TextScreenText, HeadingIsPurpleCentredAtTheTop)
{
    const TextScreen screen = ScreenOf(642, 402);
    RecordingSurface surface;
    screen.PrintHeading(surface, "【%s】", "記録");

    const auto glyphs = Glyphs(surface);
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(surface.DrawnText(), "【記録】");
    // Four two-byte characters are 8 bytes or 64 dots, so the heading starts 32 dots left of the
    // centre.
    EXPECT_EQ(glyphs[0].x, screen.MapX(320 - 32));
    EXPECT_EQ(glyphs[0].y, screen.MapY(1));
    for (const SurfaceCall& glyph : glyphs) {
        EXPECT_EQ(glyph.textColour, ColorPurple);
        EXPECT_EQ(glyph.backgroundColour, ColorWhite);
    }
    // The heading colours must not leak into whatever is drawn next.
    EXPECT_EQ(surface.textColour(), ColorBlack);
    EXPECT_EQ(surface.backgroundColour(), ColorWhite);
}

TEST(TextScreenText, LongHeadingIsCutTo127Bytes)
{
    const TextScreen screen = ScreenOf(642, 402);
    RecordingSurface surface;
    screen.PrintHeading(surface, "-%s-", std::string(200, 'x').c_str());
    // The leading dash and 126 letters fill the 127 bytes; the closing dash is lost with the rest.
    EXPECT_EQ(surface.DrawnText(), "-" + std::string(126, 'x'));
}

TEST(TextScreenText, SetColorsSetsTextThenBackground)
{
    RecordingSurface surface;
    TextScreen::SetColors(surface, ColorRed, ColorNavy);
    const auto& calls = surface.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, SurfaceCall::Kind::SetTextColor);
    EXPECT_EQ(calls[0].colour, ColorRed);
    EXPECT_EQ(calls[1].kind, SurfaceCall::Kind::SetBackgroundColor);
    EXPECT_EQ(calls[1].colour, ColorNavy);
}

TEST(TextScreenText, FailedFontStillDrawsWithTheSurfaceFont)
{
    const TextScreen screen = ScreenOf(642, 402);
    RecordingSurface surface;
    // `CreateFont` now returns id 0. Such an object must be neither selected nor deleted, and the
    // text still appears in the font already selected on the surface.
    surface.failCreation = true;
    screen.PrintText(surface, 0, 0, "ab");
    EXPECT_EQ(Glyphs(surface).size(), 2u);
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::Select).empty());
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::Delete).empty());
    EXPECT_TRUE(surface.Clean());
}

} // namespace
} // namespace zekutext
