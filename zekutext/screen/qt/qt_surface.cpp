#include "qt_surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zekutext {
namespace {

constexpr int kNarrowFill = 16; // pixels

std::uint32_t Opaque(Rgb colour) { return 0xFF000000u | colour; }

} // namespace

QtSurface::QtSurface(QImage& image, GlyphCache& glyphs, const QRect& clip, ScreenScroller* scroller, KnownRows* known)
    : image_(image), glyphs_(glyphs), clip_(clip.isEmpty() ? image.rect() : clip & image.rect()),
      scroller_(image.depth() == 32 ? scroller : nullptr), known_(known)
{
    if (image_.depth() != 32) clip_ = QRect(); // nothing is drawn on pixels of another size
    if (known_ != nullptr && known_->Height() != image_.height()) known_ = nullptr;
    if (!clip_.isEmpty()) {
        bits_ = image_.bits();
        stride_ = image_.bytesPerLine();
        written_.assign(static_cast<std::size_t>(image_.height()), 0);
    }
}

QtSurface::~QtSurface() { FillUncovered(); }

void QtSurface::SetTextColor(Rgb colour) { textColour_ = colour & 0xFFFFFF; }
void QtSurface::SetBackgroundColor(Rgb colour) { backgroundColour_ = colour & 0xFFFFFF; }

DrawingObject QtSurface::CreateFont(const FontSpec& record) { return objects_.CreateFont(record); }

DrawingObject QtSurface::CreateSolidBrush(Rgb colour) { return objects_.CreateSolidBrush(colour & 0xFFFFFF); }

DrawingObject QtSurface::CreatePen(int width, Rgb colour) { return objects_.CreatePen(width, colour & 0xFFFFFF); }

DrawingObject QtSurface::Select(DrawingObject object) { return objects_.Select(object); }

void QtSurface::Delete(DrawingObject object) { objects_.Delete(object); }

const FontSpec& QtSurface::SelectedFont() const { return objects_.Selected(DrawingObject::Kind::Font).font; }

Rgb QtSurface::SelectedBrush() const { return objects_.Selected(DrawingObject::Kind::Brush).colour; }

QtSurface::Pen QtSurface::SelectedPen() const
{
    const ObjectInfo& pen = objects_.Selected(DrawingObject::Kind::Pen);
    return {std::max(pen.penWidth, 1), pen.colour};
}

void QtSurface::Cover(const QRect& area)
{
    if (!backgroundPending_) return;
    // The glyphs of a text line lie side by side on the same rows: one rectangle for them.
    if (!covered_.empty()) {
        QRect& last = covered_.back();
        if (last.top() == area.top() && last.bottom() == area.bottom() && last.right() + 1 == area.left()) {
            last.setRight(area.right());
            return;
        }
    }
    covered_.push_back(area);
}

void QtSurface::Wrote(int top, int bottom, std::uint32_t plain)
{
    std::fill(written_.begin() + top, written_.begin() + bottom + 1, std::uint8_t{1});
    if (known_ != nullptr) known_->Set(top, bottom, plain);
}

QRegion QtSurface::WrittenRows()
{
    FillUncovered();
    QRegion region;
    const int rows = static_cast<int>(written_.size());
    for (int top = 0; top < rows;) {
        if (written_[static_cast<std::size_t>(top)] == 0) {
            ++top;
            continue;
        }
        int bottom = top;
        while (bottom + 1 < rows && written_[static_cast<std::size_t>(bottom + 1)] != 0) ++bottom;
        region += QRect(changed_.left(), top, changed_.width(), bottom - top + 1);
        top = bottom + 1;
    }
    return region;
}

void QtSurface::Blit(int x, int y, const QImage& box)
{
    const QRect area = QRect(x, y, box.width(), box.height()) & clip_;
    if (area.isEmpty()) return;
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
    const qsizetype boxStride = box.bytesPerLine();
    const uchar* from = box.constBits() + (area.top() - y) * boxStride + (area.left() - x) * qsizetype{4};
    for (int row = area.top(); row <= area.bottom(); ++row, from += boxStride)
        std::memcpy(Pixels(area.left(), row), from, bytes);
    changed_ |= area;
    Wrote(area.top(), area.bottom(), 0);
    Cover(area);
}

void QtSurface::DrawGlyph(int x, int y, std::string_view sjis)
{
    if (clip_.isEmpty() || sjis.empty()) return;
    sjis = sjis.substr(0, 2);
    if (sjis == " " || sjis == "\x81\x40") {
        // A blank is its box in the background colour: a fill, without the glyph cache.
        const FontSpec& font = SelectedFont();
        const int height = std::max(font.height, 1);
        const int width = (font.width > 0 ? font.width : std::max(height / 2, 1)) * static_cast<int>(sjis.size());
        FillPixels(x, y, x + width, y + height, backgroundColour_);
        return;
    }
    Blit(x, y, glyphs_.Box(SelectedFont(), sjis, textColour_, backgroundColour_));
}

void QtSurface::FillRaw(const QRect& area, std::uint32_t pixel)
{
    Wrote(area.top(), area.bottom(), area.left() == 0 && area.width() == image_.width() ? pixel : 0);
    if (area.width() <= kNarrowFill) {
        // The gaps between glyph boxes: a few pixels a row, cheaper stored than passed to memset.
        for (int row = area.top(); row <= area.bottom(); ++row) {
            std::uint32_t* p = Pixels(area.left(), row);
            for (int i = 0; i < area.width(); ++i) p[i] = pixel;
        }
        return;
    }
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
    std::uint32_t* first = Pixels(area.left(), area.top());
    if (stride_ == static_cast<qsizetype>(bytes)) {
        // Whole rows lie one after the other: one fill for the whole band, which the C library
        // writes at the memory's full speed.
        const auto pixels = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
        if (pixel == 0xFFFFFFFFu)
            std::memset(first, 0xFF, pixels * sizeof(std::uint32_t));
        else
            std::fill_n(first, pixels, pixel);
        return;
    }
    // White, the colour of most fills, is all ones; other rows are copies of the first.
    if (pixel == 0xFFFFFFFFu)
        std::memset(first, 0xFF, bytes);
    else
        std::fill_n(first, area.width(), pixel);
    for (int row = area.top() + 1; row <= area.bottom(); ++row) {
        if (pixel == 0xFFFFFFFFu)
            std::memset(Pixels(area.left(), row), 0xFF, bytes);
        else
            std::memcpy(Pixels(area.left(), row), first, bytes);
    }
}

void QtSurface::FillPixels(int left, int top, int right, int bottom, Rgb colour)
{
    if (right <= left || bottom <= top) return;
    const QRect area = QRect(left, top, right - left, bottom - top) & clip_;
    if (area.isEmpty()) return;
    changed_ |= area;
    if (area == clip_) {
        // A clear of everything: filled at the end, only where nothing else was drawn over it.
        backgroundPending_ = true;
        background_ = Opaque(colour);
        covered_.clear();
        return;
    }
    FillRaw(area, Opaque(colour));
    Cover(area);
}

void QtSurface::FillUncovered()
{
    if (!backgroundPending_) return;
    backgroundPending_ = false;
    // Bands of rows between the edges of the covered rectangles; in each, the gaps between the
    // rectangles that span it.
    std::vector<int> edges{clip_.top(), clip_.bottom() + 1};
    for (const QRect& r : covered_) {
        edges.push_back(r.top());
        edges.push_back(r.bottom() + 1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(covered_.begin(), covered_.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });

    std::vector<const QRect*> active;
    std::vector<std::pair<int, int>> spans;
    std::size_t next = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], bottom = edges[i + 1];
        std::erase_if(active, [&](const QRect* r) { return r->bottom() < top; });
        for (; next < covered_.size() && covered_[next].top() <= top; ++next) active.push_back(&covered_[next]);
        if (active.empty() && known_ != nullptr && clip_.left() == 0 && clip_.width() == image_.width()) {
            FillUnknownRows(top, bottom);
            continue;
        }
        spans.clear();
        for (const QRect* r : active) spans.emplace_back(r->left(), r->right() + 1);
        std::sort(spans.begin(), spans.end());
        int x = clip_.left();
        const auto fillTo = [&](int end) {
            if (end > x) FillRaw(QRect(x, top, end - x, bottom - top), background_);
        };
        for (const auto& [from, to] : spans) {
            fillTo(from);
            x = std::max(x, to);
        }
        fillTo(clip_.right() + 1);
    }
    covered_.clear();
}

void QtSurface::FillUnknownRows(int top, int bottom)
{
    // Runs of rows that do not show the background yet, each one fill.
    for (int row = top; row < bottom;) {
        if (known_->Plain(row) == background_) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < bottom && known_->Plain(end) != background_) ++end;
        FillRaw(QRect(clip_.left(), row, clip_.width(), end - row), background_);
        row = end;
    }
}

void QtSurface::FillRect(const PixelRect& rect)
{
    FillPixels(rect.left, rect.top, rect.right, rect.bottom, SelectedBrush());
}

void QtSurface::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void QtSurface::LineTo(int x, int y)
{
    const Pen pen = SelectedPen();
    const int x0 = std::exchange(penX_, x), y0 = std::exchange(penY_, y);
    // A wide pen lies across the line, its extra pixels split around it with the odd one after;
    // the ends are flat, so the line never reaches past its end point.
    const int before = (pen.width - 1) / 2;
    if (y0 == y) {
        const int left = x0 < x ? x0 : x + 1, right = x0 < x ? x : x0 + 1;
        FillPixels(left, y - before, right, y - before + pen.width, pen.colour);
    } else if (x0 == x) {
        const int top = y0 < y ? y0 : y + 1, bottom = y0 < y ? y : y0 + 1;
        FillPixels(x - before, top, x - before + pen.width, bottom, pen.colour);
    } else {
        // A slanted line, Bresenham's, with the pen's square at every point, the end point left out.
        const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
        const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
        int error = dx + dy;
        for (int px = x0, py = y0; px != x || py != y;) {
            FillPixels(px - before, py - before, px - before + pen.width, py - before + pen.width, pen.colour);
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                px += sx;
            }
            if (e2 <= dx) {
                error += dx;
                py += sy;
            }
        }
    }
}

void QtSurface::ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy)
{
    if (clip_.isEmpty()) return;
    // Pixels outside the surface's clip neither move nor are overwritten.
    const int left = std::max({scroll.left, clip.left, clip_.left()});
    const int right = std::min({scroll.right, clip.right, clip_.right() + 1});
    // Destination rows whose source row lies in the scroll rectangle and the clip.
    const int top = std::max({scroll.top + dy, clip.top, clip_.top(), clip_.top() + dy});
    const int bottom = std::min({scroll.bottom + dy, clip.bottom, clip_.bottom() + 1, clip_.bottom() + 1 + dy});
    if (right <= left || bottom <= top || dy == 0) return;
    FillUncovered(); // the pixels to move must be all there
    const QRect moved(left, top, right - left, bottom - top);
    const bool onScreen = scroller_ != nullptr && scroller_->MoveOnScreen(moved.translated(0, -dy), dy);
    // Pixels changed before the move are not on the screen yet, wherever they now are.
    changed_ = onScreen ? changed_ | changed_.translated(0, dy) : changed_ | moved;
    if (onScreen) {
        const std::vector<std::uint8_t> before = written_;
        for (int row = 0; row < static_cast<int>(before.size()); ++row)
            if (before[static_cast<std::size_t>(row)] != 0 && row + dy >= 0 && row + dy < image_.height())
                written_[static_cast<std::size_t>(row + dy)] = 1;
    } else {
        std::fill(written_.begin() + top, written_.begin() + bottom, std::uint8_t{1});
    }
    if (known_ != nullptr) {
        if (left == 0 && right == image_.width())
            known_->Move(top - dy, bottom - 1 - dy, dy);
        else
            known_->Set(top, bottom - 1, 0);
    }

    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
    // Whole rows lie one after the other: one move for the whole area.
    if (left == 0 && right == image_.width() && stride_ == static_cast<qsizetype>(bytes)) {
        std::memmove(Pixels(0, top), Pixels(0, top - dy), bytes * static_cast<std::size_t>(bottom - top));
        return;
    }
    const auto move = [&](int row) { std::memmove(Pixels(left, row), Pixels(left, row - dy), bytes); };
    if (dy < 0)
        for (int row = top; row < bottom; ++row) move(row);
    else
        for (int row = bottom - 1; row >= top; --row) move(row);
}

} // namespace zekutext
