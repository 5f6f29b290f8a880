/*
 * Checks the two test surfaces themselves, since other tests rely on what they report.
 * `RecordingSurface` is tested for noticing leaked or misused objects and for driving a target
 * with the target's own objects. `RasterSurface` is tested through its pixels: the box and ink of
 * a glyph, and clipping at the edges.
 */
#include "screen/testing/raster_surface.h"
#include "screen/testing/recording_surface.h"

#include <gtest/gtest.h>

namespace zekutext::testing {
namespace {

TEST(RecordingSurface, NotesObjectsLeftBehindAndMisuse)
{
    RecordingSurface surface;
    EXPECT_TRUE(surface.Clean());

    const DrawingObject pen = surface.CreatePen(2, 0x0000FF);
    EXPECT_FALSE(surface.Clean()); // alive
    const DrawingObject previous = surface.Select(pen);
    EXPECT_EQ(previous.id, ObjectTable::kStockPenId);
    surface.Delete(pen); // still selected
    // Deleting a selected object counts as misuse. The note remains, so `Clean` stays false even
    // after the stock pen is selected again.
    EXPECT_FALSE(surface.objects().misuse.empty());
    surface.Select(previous);
    EXPECT_FALSE(surface.Clean());

    RecordingSurface twice;
    const DrawingObject brush = twice.CreateSolidBrush(0xFF0000);
    twice.Delete(brush);
    EXPECT_TRUE(twice.Clean());
    // The first delete left the surface clean, so it is the repeated one alone that spoils it.
    twice.Delete(brush);
    EXPECT_FALSE(twice.Clean());
}

TEST(RecordingSurface, PassesCallsOnToItsTarget)
{
    RasterSurface raster(20, 10, 0x000000);
    RecordingSurface surface(&raster);

    const DrawingObject brush = surface.CreateSolidBrush(0xFF0000);
    const DrawingObject previous = surface.Select(brush);
    surface.FillRect({2, 1, 6, 4});
    // `previous` is an id of the recorder. The raster gets its own stock brush back only through
    // the pairing learnt at the first `Select`, which `StockSelected` below confirms.
    surface.Select(previous);
    surface.Delete(brush);

    EXPECT_EQ(raster.BoundsOf(0xFF0000), (PixelRect{2, 1, 6, 4}));
    EXPECT_EQ(raster.objects().LiveCount(), 0);
    EXPECT_TRUE(raster.objects().StockSelected());
    EXPECT_TRUE(raster.objects().misuse.empty());
    const auto fills = surface.Of(SurfaceCall::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, 0xFF0000u);
}

TEST(RasterSurface, GlyphBoxesFollowTheSelectedFont)
{
    RasterSurface raster(40, 40, 0x000000);
    FontSpec font;
    font.height = 12;
    font.width = 6;
    const DrawingObject created = raster.CreateFont(font);
    raster.Select(created);
    raster.SetTextColor(0x0000FF);
    raster.SetBackgroundColor(0xFFFFFF);

    raster.DrawGlyph(2, 3, "\x82\xA0"); // a two-byte glyph is twice as wide
    PixelRect box = raster.BoundsOf(0xFFFFFF);
    // Width 6 doubles to 12 and the height is 12, so the box runs from (2,3) to (14,15), right and
    // bottom exclusive. The point (8,9) is its middle.
    EXPECT_EQ(box, (PixelRect{2, 3, 14, 15}));
    EXPECT_EQ(raster.At(8, 9), 0x0000FFu); // its ink

    raster.Fill(0x000000);
    raster.DrawGlyph(2, 3, " "); // a blank has no ink
    EXPECT_TRUE(raster.AllOf({2, 3, 8, 15}, 0xFFFFFF));
    EXPECT_EQ(raster.BoundsOf(0xFFFFFF), (PixelRect{2, 3, 8, 15}));
}

TEST(RasterSurface, ClipsEverythingToTheArea)
{
    RasterSurface raster(10, 10, 0x000000);
    const DrawingObject pen = raster.CreatePen(3, 0x00FF00);
    raster.Select(pen);
    raster.MoveTo(-5, 0);
    raster.LineTo(20, 0);
    // A pen 3 wide centred on row 0 covers rows -1 to 1; rows 0 and 1 remain, which gives an
    // exclusive bottom of 2.
    EXPECT_EQ(raster.BoundsOf(0x00FF00), (PixelRect{0, 0, 10, 2})); // the row above is off the area
    // No brush was selected, so this fills with the stock one, expected to be white.
    raster.FillRect({-3, -3, 30, 30});
    EXPECT_TRUE(raster.AllOf({0, 0, 10, 10}, 0xFFFFFF));
}

} // namespace
} // namespace zekutext::testing
