#pragma once

#include "glyph_cache.h"
#include "screen/drawing_surface.h"

#include <QImage>
#include <QPainter>

#include <optional>
#include <variant>
#include <vector>

namespace zekutext {

// The character screen's drawing context over a backing image of the view's client size.
// Live for one repaint, key or timer event; the image and the glyph cache outlive it.
class QtSurface final : public DrawingSurface {
public:
    QtSurface(QImage& image, GlyphCache& glyphs);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    void SetTextColor(Rgb colour) override;
    void SetBackgroundColor(Rgb colour) override;

    DrawingObject CreateFont(const FontSpec& record) override;
    DrawingObject CreateSolidBrush(Rgb colour) override;
    DrawingObject CreatePen(int width, Rgb colour) override;
    DrawingObject Select(DrawingObject object) override;
    void Delete(DrawingObject object) override;

    void DrawGlyph(int x, int y, std::string_view sjis) override;
    void FillRect(const PixelRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy) override;

    // Objects created and not yet deleted, stock objects left out.
    int LiveObjectCount() const;
    // The pixels this surface has changed so far (a bounding rectangle, empty when none).
    QRect ChangedArea() const { return changed_; }

private:
    struct Pen {
        int width;
        Rgb colour;
    };
    using Object = std::variant<FontSpec, Rgb, Pen>; // font, brush colour, pen
    struct Slot {
        DrawingObject handle;
        Object object;
    };

    const Slot* Find(DrawingObject handle) const;
    const FontSpec& SelectedFont() const;
    Rgb SelectedBrush() const;
    Pen SelectedPen() const;
    QPainter& Painter();
    void FillPixels(int left, int top, int right, int bottom, Rgb colour);
    void DrawThinLine(int x0, int y0, int x1, int y1, Rgb colour);
    DrawingObject Add(DrawingObject::Kind kind, Object object);

    QImage& image_;
    GlyphCache& glyphs_;
    std::optional<QPainter> painter_;
    std::vector<Slot> objects_;
    int nextId_;
    DrawingObject font_, brush_, pen_;
    Rgb textColour_ = 0x000000;
    Rgb backgroundColour_ = 0xFFFFFF;
    int penX_ = 0, penY_ = 0;
    QRect changed_;
};

} // namespace zekutext
