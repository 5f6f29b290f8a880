#pragma once

#include "screen/object_table.h"

#include <vector>

namespace zekutext::testing {

// A pixel-exact software raster of a client area, for checking what the screen shows without a
// display. Pixels outside the area are dropped.
// - A glyph is its opaque box in the background colour: the selected font's width (twice that for
//   a two-byte glyph) by its height. Its ink is one pixel of the text colour in the middle of the
//   box, left out for the blanks " " and "\x81\x40".
// - FillRect fills with the selected brush, the right column and bottom row excluded.
// - LineTo stamps a square of the pen width at every point from the current position up to the end
//   point, the end excluded; the square covers w/2 pixels after the point and (w-1)/2 before it,
//   so a horizontal line of width 2 covers its row and the row below.
// - ScrollPixels moves the pixels of the scroll rectangle by dy rows, keeping only what lands inside
//   the clip rectangle; everything else keeps its old pixels.
class RasterSurface : public DrawingSurface {
public:
    RasterSurface(int width, int height, Rgb initial = 0x000000);

    void SetTextColor(Rgb colour) override { textColour_ = colour; }
    void SetBackgroundColor(Rgb colour) override { backgroundColour_ = colour; }
    DrawingObject CreateFont(const FontSpec& fontSpec) override { return objects_.CreateFont(fontSpec); }
    DrawingObject CreateSolidBrush(Rgb colour) override { return objects_.CreateSolidBrush(colour); }
    DrawingObject CreatePen(int width, Rgb colour) override { return objects_.CreatePen(width, colour); }
    DrawingObject Select(DrawingObject object) override { return objects_.Select(object); }
    void Delete(DrawingObject object) override { objects_.Delete(object); }
    void DrawGlyph(int x, int y, std::string_view sjis) override;
    void FillRect(const PixelRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy) override;

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_.at(Index(x, y)); }
    void Set(int x, int y, Rgb colour);
    // Paints the whole area in one colour.
    void Fill(Rgb colour);
    // True when every pixel of the area (right and bottom excluded) has the colour.
    bool AllOf(const PixelRect& area, Rgb colour) const;
    // The smallest rectangle (right and bottom just outside) holding every pixel of the colour;
    // all zero when there is none.
    PixelRect BoundsOf(Rgb colour) const;

    const ObjectTable& objects() const { return objects_; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void FillArea(const PixelRect& area, Rgb colour);

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
    ObjectTable objects_;
    Rgb textColour_ = 0x000000;
    Rgb backgroundColour_ = 0xFFFFFF;
    int positionX_ = 0, positionY_ = 0;
};

} // namespace zekutext::testing
