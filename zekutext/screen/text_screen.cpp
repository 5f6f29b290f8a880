/*
 * Draws Shift-JIS text on a 640 x 400-dot grid scaled to the client rectangle. The print and erase
 * methods all end in `DrawText`, which makes one font per call, maps each character's dot position
 * to pixels and draws the characters one at a time. Erasing takes the same path with blanks, so it
 * covers the boxes that printing used, provided the rectangle, zoom and bold settings have not
 * changed in between. Colours are not part of that path: the caller sets them on the surface
 * beforehand, except for headings.
 */
#include "text_screen.h"

#include "scoped_object.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zekutext {

namespace {

constexpr int kMaxDrawnBytes = 255; // bytes at this index and beyond are never drawn
constexpr int kHeadingSize = 128;
constexpr int kScreenCentre = 320;
constexpr int kBoldWeight = 700;

// A client extent less its two margin pixels, never below 1.
int ScaleFactor(int extent) { return std::max(extent - 2, 1); }

// Computed in 64 bits so that far-off dot coordinates cannot overflow; the result is as in int.
int MapAxis(int dots, int extent, int dotsAcross)
{
    // The division truncates toward zero before the margin pixel is added. With extent 962 and 640
    // dots across, dot 3 gives 3 * 960 / 640 = 4, plus 1 = 5.
    const long long pixels = static_cast<long long>(dots) * ScaleFactor(extent) / dotsAcross + 1;
    return static_cast<int>(pixels);
}

int AtLeastOne(int value) { return value <= 0 ? 1 : value; }

FontSpec ScreenFont(int glyph, bool bold)
{
    FontSpec font;
    font.height = 2 * glyph;
    font.width = glyph;
    font.weight = bold ? kBoldWeight : 0;
    font.face = "ＭＳ ゴシック";
    return font;
}

} // namespace

int TextScreen::MapY(int y) const { return MapAxis(y, clientRect.bottom, zoomRows ? 320 : 400); }

int TextScreen::MapX(int x) const { return MapAxis(x, clientRect.right, zoomColumns ? 512 : 640); }

// The glyph takes the smaller of the two axes so that it fits both, while the cell keeps each axis
// apart and ignores the scale. For a 1282 x 402 client, 1280 / 80 = 16 and 400 / 50 = 8 give glyph
// 8 in a cell 16 wide and 8 high. An empty client yields 1 throughout.
GlyphMetrics TextScreen::GetGlyphMetrics(double scale) const
{
    const int columns = zoomColumns ? 60 : 80;
    const int rows = zoomRows ? 40 : 50;
    const int width = clientRect.right - 2;
    const int height = clientRect.bottom - 2;
    const int a = AtLeastOne(static_cast<int>(width * scale / columns));
    const int b = AtLeastOne(static_cast<int>(height * scale / rows));
    return {std::min(a, b), AtLeastOne(width / columns), AtLeastOne(height / rows)};
}

void TextScreen::SetColors(DrawingSurface& s, Rgb text, Rgb background)
{
    s.SetTextColor(text);
    s.SetBackgroundColor(background);
}

void TextScreen::DrawText(DrawingSurface& s, int y, int x, const char* text, double scale, bool blank) const
{
    if (text == nullptr) return;
    const GlyphMetrics m = GetGlyphMetrics(scale);
    ScopedObject font(s, s.CreateFont(ScreenFont(m.glyph, boldText)));

    // Aligns the glyph with the far edge of the cell instead of the near one. With glyph 16 in a
    // cell of 8 the text starts 8 pixels higher; `px` below shifts left in the same way.
    const int py = MapY(y) + m.cellHeight - m.glyph;
    for (int i = 0; i < kMaxDrawnBytes && text[i] != '\0'; ++i) {
        // Kept because `i` moves on over a trail byte, while the position counts from the
        // character's first byte. The limit also tests that first byte only, so a pair starting at
        // index 254 is drawn whole.
        const int start = i;
        std::string_view glyph;
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) {
            if (text[i + 1] == '\0') break; // a lone lead byte ends the text
            glyph = blank ? std::string_view("\x81\x40", 2) : std::string_view(text + i, 2);
            ++i;
        } else {
            glyph = blank ? std::string_view(" ") : std::string_view(text + i, 1);
        }
        // Every character is placed on the 8-dot grid by itself, whatever the font's own advance.
        const int px = MapX(static_cast<int>(x + kCharWidth * start * scale)) + m.cellWidth - m.glyph;
        s.DrawGlyph(px, py, glyph);
    }
}

void TextScreen::PrintScaled(DrawingSurface& s, int y, int x, const char* text, double scale) const
{
    DrawText(s, y, x, text, scale, false);
}

void TextScreen::PrintText(DrawingSurface& s, int y, int x, const char* text) const
{
    DrawText(s, y, x, text, 1.0, false);
}

void TextScreen::EraseText(DrawingSurface& s, int y, int x, const char* text) const
{
    DrawText(s, y, x, text, 1.0, true);
}

void TextScreen::PrintItem(DrawingSurface& s, const ScreenText& item) const { PrintText(s, item.y, item.x, item.text); }

void TextScreen::EraseItem(DrawingSurface& s, const ScreenText& item) const { EraseText(s, item.y, item.x, item.text); }

void TextScreen::PrintItems(DrawingSurface& s, const ScreenText* items) const
{
    // The list must end with a null text; nothing else stops the loop.
    for (; items->text != nullptr; ++items) PrintItem(s, *items);
}

void TextScreen::EraseItems(DrawingSurface& s, const ScreenText* items) const
{
    for (; items->text != nullptr; ++items) EraseItem(s, *items);
}

void TextScreen::PrintCentered(DrawingSurface& s, const ScreenText& item) const
{
    if (item.text == nullptr) return;
    // Counts bytes, which suits the grid: a two-byte character is 16 dots wide. Ten bytes start at
    // 320 - 80 / 2 = 280.
    const int n = static_cast<int>(std::strlen(item.text));
    PrintText(s, item.y, kScreenCentre - (n * kCharWidth) / 2, item.text);
}

void TextScreen::PrintCenteredItems(DrawingSurface& s, const ScreenText* items) const
{
    for (; items->text != nullptr; ++items) PrintCentered(s, *items);
}

void TextScreen::PrintHeading(DrawingSurface& s, const char* format, const char* text) const
{
    SetColors(s, ColorPurple, ColorWhite);
    char heading[kHeadingSize];
    // `snprintf` cuts and still terminates. If the cut splits a two-byte character, `DrawText`
    // drops the lone lead byte that is left.
    std::snprintf(heading, sizeof heading, format, text != nullptr ? text : "");
    SetColors(s, ColorPurple, ColorWhite);
    PrintCentered(s, ScreenText{1, 0, heading, 0});
    // Leaves black on white whatever colours were set before the call.
    SetColors(s, ColorBlack, ColorWhite);
}

} // namespace zekutext
