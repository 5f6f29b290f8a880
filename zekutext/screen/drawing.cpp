#include "text_screen.h"

#include "scoped_object.h"

#include <algorithm>
#include <cstring>

namespace zekutext {

namespace {

int ByteLength(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

} // namespace

void TextScreen::FillBox(DrawingSurface& s, int y1, int x1, int y2, int x2, Rgb colour) const
{
    const PixelRect rect{MapX(x1), MapY(y1), MapX(x2) - 1, MapY(y2) - 1};
    ScopedObject brush(s, s.CreateSolidBrush(colour));
    if (brush) s.FillRect(rect);
}

void TextScreen::ClearScreen(DrawingSurface& s) const
{
    ScopedObject brush(s, s.CreateSolidBrush(ColorWhite));
    if (brush) s.FillRect({0, 0, clientRect.right, clientRect.bottom});
}

void TextScreen::PrintOnBar(DrawingSurface& s, int y, int x, const char* text, Rgb colour) const
{
    const int n = ByteLength(text);
    FillBox(s, y, x, y + 17, x + kCharWidth * n + 1, colour);
    SetColors(s, ColorBlack, colour);
    PrintText(s, y, x, text);
}

int TextScreen::UnderlineDepth() const
{
    // Under a line of text, but no further down than two half-width columns are wide.
    return std::min(MapY(kLineHeight) - MapY(0), MapX(2 * kCharWidth) - MapX(0)) + 1;
}

int TextScreen::UnderlineWidth() const { return MapY(1) - MapY(0) + 1; }

int TextScreen::LineBandHeight() const
{
    const GlyphMetrics m = GetGlyphMetrics(1.0);
    // The widest pen reaches (w - 1) / 2 rows above its row and the rest below it (offset 1).
    const int penWidth = UnderlineWidth();
    const int underlineEnd = 1 + UnderlineDepth() - (penWidth - 1) / 2 + penWidth;
    return std::max(m.cellHeight + m.glyph, underlineEnd);
}

void TextScreen::DrawUnderline(DrawingSurface& s, int y, int x, const char* text, int offset, Rgb colour) const
{
    y = std::max(y, 1);
    x = std::max(x, 1);
    const int penWidth = UnderlineWidth();
    const int row = MapY(y) + offset + UnderlineDepth();
    const int start = MapX(x);
    const int end = MapX(x + kCharWidth * ByteLength(text));

    ScopedObject pen(s, s.CreatePen(penWidth, colour));
    if (!pen) return;
    s.MoveTo(start, row);
    s.LineTo(end, row);
}

void TextScreen::DrawCellFrame(DrawingSurface& s, int y, int x, Rgb colour) const
{
    const int x1 = MapX(x);
    const int y1 = MapY(y);
    const int x2 = MapX(x + kCharWidth - 1);
    const int y2 = MapY(y + kLineHeight - 1);

    ScopedObject pen(s, s.CreatePen(1, colour));
    if (!pen) return;
    s.MoveTo(x1, y1);
    s.LineTo(x2, y1);
    s.LineTo(x2, y2);
    s.LineTo(x1, y2);
    s.LineTo(x1, y1);
}

void TextScreen::DrawRule(DrawingSurface& s, int y) const
{
    // The default pen: every other operation selects it back before returning.
    const int row = MapY(y);
    s.MoveTo(clientRect.left, row);
    s.LineTo(clientRect.right, row);
}

void TextScreen::ScrollUp(DrawingSurface& s, int top, int amount) const
{
    const int from = MapY(top);
    const int to = MapY(top + amount);
    const PixelRect scroll{clientRect.left, to, clientRect.right, clientRect.bottom};
    const PixelRect clip{clientRect.left, from, clientRect.right, clientRect.bottom};
    s.ScrollPixels(scroll, clip, -(to - from));
}

void TextScreen::ScrollLinesUp(DrawingSurface& s, std::span<const int> lineTops, int amount) const
{
    const int band = LineBandHeight();
    // Neighbouring lines that move by the same number of pixels move as one block, the white between
    // them included; at a client height of 402 that is the whole area in one move.
    std::size_t first = 0;
    while (first < lineTops.size()) {
        const int from = MapY(lineTops[first] + amount);
        const int to = MapY(lineTops[first]);
        std::size_t last = first;
        while (last + 1 < lineTops.size() && MapY(lineTops[last + 1] + amount) - MapY(lineTops[last + 1]) == from - to)
            ++last;
        const int end = MapY(lineTops[last]) + band;
        const PixelRect scroll{clientRect.left, from, clientRect.right, end + (from - to)};
        const PixelRect clip{clientRect.left, to, clientRect.right, std::min(end, clientRect.bottom)};
        s.ScrollPixels(scroll, clip, to - from);
        first = last + 1;
    }
}

} // namespace zekutext
