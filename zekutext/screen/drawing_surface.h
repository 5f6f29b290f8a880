#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zekutext {

// A 24-bit colour 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

// A pixel rectangle; right and bottom lie just outside it.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The logical font of the character screen: a cell-sized fixed-pitch Japanese face.
struct FontSpec {
    int height = 0; // pixels
    int width = 0;  // pixels of a half-width glyph
    int weight = 0; // 0 default, 700 bold
    int charset = 128;
    int outputPrecision = 3;
    int clipPrecision = 0;
    int quality = 2;
    int pitchAndFamily = 1;
    std::string face; // Shift-JIS face name
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A drawing object created by a surface: a font, a solid brush or a solid pen. Id 0 is none.
struct DrawingObject {
    enum class Kind { None, Font, Brush, Pen };
    Kind kind = Kind::None;
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const DrawingObject&, const DrawingObject&) = default;
};

// What the character screen needs of a drawing context. Every operation creates the objects it needs,
// selects them, draws, selects the previous ones back and deletes its own before it returns.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual void SetTextColor(Rgb colour) = 0;
    virtual void SetBackgroundColor(Rgb colour) = 0;

    virtual DrawingObject CreateFont(const FontSpec& fontSpec) = 0;
    virtual DrawingObject CreateSolidBrush(Rgb colour) = 0;
    virtual DrawingObject CreatePen(int width, Rgb colour) = 0;
    // Selects the object and returns the previously selected object of the same kind.
    virtual DrawingObject Select(DrawingObject object) = 0;
    virtual void Delete(DrawingObject object) = 0;

    // Draws Shift-JIS bytes (one glyph: one byte, or a lead and trail byte) with the selected font,
    // top-left corner at (x, y), in the text colour on an opaque box of the background colour.
    virtual void DrawGlyph(int x, int y, std::string_view sjis) = 0;
    // Fills the rectangle with the selected brush, its right column and bottom row excluded.
    virtual void FillRect(const PixelRect& rect) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws a line with the selected pen from the current position, the end point excluded.
    virtual void LineTo(int x, int y) = 0;
    // Moves the pixels of `scroll` by dy rows, keeping only what lands inside `clip`; the uncovered
    // strip keeps its old pixels.
    virtual void ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy) = 0;
};

} // namespace zekutext
