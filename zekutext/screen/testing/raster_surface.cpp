/*
 * Paints into a row-by-row array of colours that can be read back pixel by pixel. Glyph boxes,
 * rectangles and line stamps all go through one clipped fill, using the font, brush or pen
 * selected in the object table at the time of the call. Lines start from a stored position, so
 * MoveTo or an earlier LineTo decides where the next one begins.
 */
#include "raster_surface.h"

#include <algorithm>
#include <cstdlib>

namespace zekutext::testing {

RasterSurface::RasterSurface(int width, int height, Rgb initial)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, initial)
{
}

void RasterSurface::Set(int x, int y, Rgb colour)
{
    if (Inside(x, y)) pixels_[Index(x, y)] = colour;
}

void RasterSurface::Fill(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void RasterSurface::FillArea(const PixelRect& area, Rgb colour)
{
    // Clamping first keeps Index from seeing a negative coordinate; an inverted or wholly outside
    // area runs no loop.
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, height_); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, width_); ++x) pixels_[Index(x, y)] = colour;
}

void RasterSurface::DrawGlyph(int x, int y, std::string_view sjis)
{
    const FontSpec& font = objects_.Selected(DrawingObject::Kind::Font).font;
    const int boxWidth = font.width * (sjis.size() == 2 ? 2 : 1);
    FillArea({x, y, x + boxWidth, y + font.height}, backgroundColour_);
    if (sjis != " " && sjis != "\x81\x40") Set(x + boxWidth / 2, y + font.height / 2, textColour_);
}

void RasterSurface::FillRect(const PixelRect& rect)
{
    FillArea(rect, objects_.Selected(DrawingObject::Kind::Brush).colour);
}

void RasterSurface::MoveTo(int x, int y)
{
    positionX_ = x;
    positionY_ = y;
}

void RasterSurface::LineTo(int x, int y)
{
    const ObjectInfo& pen = objects_.Selected(DrawingObject::Kind::Pen);
    const int w = std::max(pen.penWidth, 1);
    // Width 3 gives 1, so the stamp spans px-1 to px+1.
    const int before = (w - 1) / 2;

    // Bresenham from the current position; the end point itself is not drawn.
    int px = positionX_, py = positionY_;
    const int dx = std::abs(x - px), sx = px < x ? 1 : -1;
    const int dy = -std::abs(y - py), sy = py < y ? 1 : -1;
    // From (0,0) to (3,1) the error starts at 3-1=2, and the stamps fall on (0,0), (1,0) and
    // (2,1).
    int error = dx + dy;
    while (px != x || py != y) {
        FillArea({px - before, py - before, px - before + w, py - before + w}, pen.colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += sx;
        }
        if (twice <= dx) {
            error += dx;
            py += sy;
        }
    }
    MoveTo(x, y);
}

void RasterSurface::ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy)
{
    // Source and target rows may overlap: without this copy, a downward move would read rows it
    // had already overwritten.
    const std::vector<Rgb> before = pixels_;
    for (int y = std::max(scroll.top, 0); y < std::min(scroll.bottom, height_); ++y) {
        const int to = y + dy;
        if (to < clip.top || to >= clip.bottom || to < 0 || to >= height_) continue;
        for (int x = std::max({scroll.left, clip.left, 0}); x < std::min({scroll.right, clip.right, width_}); ++x)
            pixels_[Index(x, to)] = before[Index(x, y)];
    }
}

bool RasterSurface::AllOf(const PixelRect& area, Rgb colour) const
{
    // A pixel outside the raster fails the check instead of being skipped, while an empty area
    // passes.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!Inside(x, y) || pixels_[Index(x, y)] != colour) return false;
    return true;
}

PixelRect RasterSurface::BoundsOf(Rgb colour) const
{
    // Starts inside out so the first match sets all four sides: a lone pixel at (5,3) gives 5, 3,
    // 6, 4. A match makes right at least 1, so 0 means none was found.
    PixelRect bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (pixels_[Index(x, y)] == colour) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
    return bounds.right == 0 ? PixelRect{} : bounds;
}

} // namespace zekutext::testing
