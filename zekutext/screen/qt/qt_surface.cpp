#include "qt_surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zekutext {
namespace {

// Stock objects, selected when a surface is obtained, as on a fresh device context.
constexpr int kStockFont = 1;
constexpr int kStockBrush = 2;
constexpr int kStockPen = 3;
constexpr int kFirstCreatedId = 16;

FontSpec StockFont()
{
    FontSpec record;
    record.height = 16;
    record.width = 8;
    return record;
}

QColor ToQColor(Rgb colour) { return QColor::fromRgb(0xFF000000u | colour); }

} // namespace

QtSurface::QtSurface(QImage& image, GlyphCache& glyphs)
    : image_(image), glyphs_(glyphs), nextId_(kFirstCreatedId), font_{DrawingObject::Kind::Font, kStockFont},
      brush_{DrawingObject::Kind::Brush, kStockBrush}, pen_{DrawingObject::Kind::Pen, kStockPen}
{
    objects_.push_back({font_, StockFont()});
    objects_.push_back({brush_, Rgb{0xFFFFFF}});
    objects_.push_back({pen_, Pen{1, 0x000000}});
}

QtSurface::~QtSurface() = default;

void QtSurface::SetTextColor(Rgb colour) { textColour_ = colour & 0xFFFFFF; }
void QtSurface::SetBackgroundColor(Rgb colour) { backgroundColour_ = colour & 0xFFFFFF; }

DrawingObject QtSurface::Add(DrawingObject::Kind kind, Object object)
{
    const DrawingObject handle{kind, nextId_++};
    objects_.push_back({handle, std::move(object)});
    return handle;
}

DrawingObject QtSurface::CreateFont(const FontSpec& record) { return Add(DrawingObject::Kind::Font, record); }

DrawingObject QtSurface::CreateSolidBrush(Rgb colour)
{
    return Add(DrawingObject::Kind::Brush, Rgb{colour & 0xFFFFFF});
}

DrawingObject QtSurface::CreatePen(int width, Rgb colour)
{
    return Add(DrawingObject::Kind::Pen, Pen{std::max(width, 1), colour & 0xFFFFFF});
}

const QtSurface::Slot* QtSurface::Find(DrawingObject handle) const
{
    for (const Slot& slot : objects_)
        if (slot.handle == handle) return &slot;
    return nullptr;
}

DrawingObject QtSurface::Select(DrawingObject object)
{
    if (!Find(object)) return {};
    DrawingObject* selected = nullptr;
    switch (object.kind) {
    case DrawingObject::Kind::Font: selected = &font_; break;
    case DrawingObject::Kind::Brush: selected = &brush_; break;
    case DrawingObject::Kind::Pen: selected = &pen_; break;
    case DrawingObject::Kind::None: return {};
    }
    return std::exchange(*selected, object);
}

void QtSurface::Delete(DrawingObject object)
{
    // Stock objects stay, and a selected object cannot be deleted, as with GDI.
    if (object.id < kFirstCreatedId || object == font_ || object == brush_ || object == pen_) return;
    std::erase_if(objects_, [&](const Slot& slot) { return slot.handle == object; });
}

int QtSurface::LiveObjectCount() const { return static_cast<int>(objects_.size()) - 3; }

const FontSpec& QtSurface::SelectedFont() const { return std::get<FontSpec>(Find(font_)->object); }
Rgb QtSurface::SelectedBrush() const { return std::get<Rgb>(Find(brush_)->object); }
QtSurface::Pen QtSurface::SelectedPen() const { return std::get<Pen>(Find(pen_)->object); }

QPainter& QtSurface::Painter()
{
    if (!painter_) painter_.emplace(&image_);
    return *painter_;
}

void QtSurface::DrawGlyph(int x, int y, std::string_view sjis)
{
    if (image_.isNull() || sjis.empty()) return;
    const QImage& box = glyphs_.Box(SelectedFont(), sjis.substr(0, 2), textColour_, backgroundColour_);
    Painter().drawImage(x, y, box);
    changed_ |= QRect(x, y, box.width(), box.height()) & image_.rect();
}

void QtSurface::FillPixels(int left, int top, int right, int bottom, Rgb colour)
{
    if (image_.isNull() || right <= left || bottom <= top) return;
    const QRect area(left, top, right - left, bottom - top);
    Painter().fillRect(area, ToQColor(colour));
    changed_ |= area & image_.rect();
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

void QtSurface::DrawThinLine(int x0, int y0, int x1, int y1, Rgb colour)
{
    // Bresenham, the end point left out.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        FillPixels(x0, y0, x0 + 1, y0 + 1, colour);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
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
    } else if (pen.width == 1) {
        DrawThinLine(x0, y0, x, y, pen.colour);
    } else if (!image_.isNull()) {
        QPainter& painter = Painter();
        painter.setPen(QPen(ToQColor(pen.colour), pen.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(x0, y0, x, y);
        painter.setPen(Qt::NoPen);
        const QRect ends = QRect(QPoint(x0, y0), QPoint(x, y)).normalized();
        changed_ |= ends.adjusted(-pen.width, -pen.width, pen.width, pen.width) & image_.rect();
    }
}

void QtSurface::ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy)
{
    if (image_.isNull()) return;
    painter_.reset(); // the pixels are moved in memory, past the painter
    const int width = image_.width(), height = image_.height();
    const int left = std::max({scroll.left, clip.left, 0});
    const int right = std::min({scroll.right, clip.right, width});
    // Destination rows whose source row lies in the scroll rectangle and the image.
    const int top = std::max({scroll.top + dy, clip.top, 0, dy});
    const int bottom = std::min({scroll.bottom + dy, clip.bottom, height, height + dy});
    if (right <= left || bottom <= top || dy == 0) return;

    const int bytesPerPixel = image_.depth() / 8;
    const auto offset = static_cast<std::size_t>(left * bytesPerPixel);
    const auto bytes = static_cast<std::size_t>((right - left) * bytesPerPixel);
    const auto move = [&](int row) {
        std::memmove(image_.scanLine(row) + offset, image_.scanLine(row - dy) + offset, bytes);
    };
    changed_ |= QRect(left, top, right - left, bottom - top);
    if (dy < 0)
        for (int row = top; row < bottom; ++row) move(row);
    else
        for (int row = bottom - 1; row >= top; --row) move(row);
}

} // namespace zekutext
