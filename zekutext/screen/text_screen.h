#pragma once

#include "drawing_surface.h"

#include <span>

namespace zekutext {

constexpr int kCharWidth = 8;   // dots of a half-width character
constexpr int kLineHeight = 16; // dots of a text line
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

constexpr Rgb ColorBlack = MakeRgb(0, 0, 0);
constexpr Rgb ColorWhite = MakeRgb(255, 255, 255);
constexpr Rgb ColorBlue = MakeRgb(0, 0, 255);
constexpr Rgb ColorRed = MakeRgb(255, 0, 0);
constexpr Rgb ColorNavy = MakeRgb(0, 0, 128);
constexpr Rgb ColorGreen = MakeRgb(0, 128, 0);
constexpr Rgb ColorTeal = MakeRgb(0, 128, 128);
constexpr Rgb ColorMaroon = MakeRgb(128, 0, 0);
constexpr Rgb ColorPurple = MakeRgb(128, 32, 128);
constexpr Rgb ColorBrown = MakeRgb(128, 32, 0);

// A fixed text of a screen. Lists end with the first entry whose text is null.
struct ScreenText {
    int y;
    int x;
    const char* text; // Shift-JIS, zero-terminated; not owned
    int code;
};

struct GlyphMetrics {
    int glyph; // half-width glyph width; the glyph is twice as high
    int cellWidth;
    int cellHeight;
};

// The emulated 640 x 400-dot character screen. Dot coordinates are given y first, then x, and are
// scaled to the client rectangle stored at the last repaint.
class TextScreen {
public:
    PixelRect clientRect;     // all zero until the first repaint
    bool zoomRows = false;    // 320 dot rows across the client height instead of 400
    bool zoomColumns = false; // 512 dot columns across the client width instead of 640
    bool boldText = false;

    int MapY(int y) const;
    int MapX(int x) const;
    GlyphMetrics GetGlyphMetrics(double scale) const;

    static void SetColors(DrawingSurface& s, Rgb text, Rgb background);
    // Core text output; blank mode draws blanks in the boxes the text would occupy.
    void DrawText(DrawingSurface& s, int y, int x, const char* text, double scale, bool blank) const;
    void PrintScaled(DrawingSurface& s, int y, int x, const char* text, double scale) const;
    void PrintText(DrawingSurface& s, int y, int x, const char* text) const;
    void EraseText(DrawingSurface& s, int y, int x, const char* text) const;
    void PrintItem(DrawingSurface& s, const ScreenText& item) const;
    void EraseItem(DrawingSurface& s, const ScreenText& item) const;
    void PrintItems(DrawingSurface& s, const ScreenText* items) const;
    void EraseItems(DrawingSurface& s, const ScreenText* items) const;
    // Centred on dot column 320 at the item's y; the item's x is ignored.
    void PrintCentered(DrawingSurface& s, const ScreenText& item) const;
    void PrintCenteredItems(DrawingSurface& s, const ScreenText* items) const;
    // Purple heading at the top, `format` holding one %s; cut to 127 bytes.
    void PrintHeading(DrawingSurface& s, const char* format, const char* text) const;
    // The full-width form of a key character.
    void PrintWideChar(DrawingSurface& s, int y, int x, unsigned char c, double scale) const;

    // Shapes.
    void FillBox(DrawingSurface& s, int y1, int x1, int y2, int x2, Rgb colour) const;
    void ClearScreen(DrawingSurface& s) const;
    void PrintOnBar(DrawingSurface& s, int y, int x, const char* text, Rgb colour) const;
    void DrawUnderline(DrawingSurface& s, int y, int x, const char* text, int offset, Rgb colour) const;
    void DrawCellFrame(DrawingSurface& s, int y, int x, Rgb colour) const;
    void DrawRule(DrawingSurface& s, int y) const;
    void ScrollUp(DrawingSurface& s, int top, int amount) const;
    // Moves text lines up by `amount` dots: the line printed at dot row y + amount lands exactly where
    // printing it at y puts it, with the underline below it. Every line moves by its own pixel
    // distance, so at a client height that is no multiple of the dot grid no rounding builds up from
    // one scroll to the next. lineTops are the dot rows the lines land on, top down.
    void ScrollLinesUp(DrawingSurface& s, std::span<const int> lineTops, int amount) const;
    // Pixel rows below MapY(y) that a text line at dot row y covers: its glyph boxes and an underline.
    int LineBandHeight() const;

private:
    // Pixel rows from the top of a text line to its underline (offset 0), and the underline's pen.
    int UnderlineDepth() const;
    int UnderlineWidth() const;
};

// Writes the two-byte full-width katakana for a half-width one, and a terminator, into out[3].
void ToFullWidthKana(unsigned char c, char out[3]);

// Marks every byte up to the terminator 0 (single), 1 (lead) or 2 (trail); classes has one int per byte.
void ClassifySjisBytes(const char* text, int* classes);

// A lead byte of a two-byte Shift-JIS character.
constexpr bool IsSjisLeadByte(unsigned char b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

} // namespace zekutext
