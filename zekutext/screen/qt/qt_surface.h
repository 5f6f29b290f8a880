#pragma once

#include "glyph_cache.h"
#include "known_rows.h"
#include "screen/drawing_surface.h"
#include "screen/object_table.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

namespace zekutext {

// Moves pixels that are already on the screen, where the window system can do it itself.
class ScreenScroller {
public:
    virtual ~ScreenScroller() = default;
    // Called before the surface moves `area` of its image by dy rows. True when the window system
    // moves the pixels on the screen as well: they need not be shown again. What the surface
    // changed before the move and has not shown yet is shown after it, at its old and its new place.
    virtual bool MoveOnScreen(const QRect& area, int dy) = 0;
};

// The character screen's drawing context over 32-bit pixels of the client area, one pixel of the
// image for each device pixel: a window's backing store, or an image of its size. Every shape is
// written straight into the pixels. Live for one repaint, key or timer event; the image and the
// glyph cache outlive it. With the rows known to be plain background, a clear of the screen skips
// the rows that already show it, and the surface keeps that knowledge up to date.
class QtSurface final : public DrawingSurface {
public:
    // Draws only inside `clip` (the whole image when empty). The image must hold 32-bit pixels;
    // `known`, when given, must be aimed at it.
    QtSurface(QImage& image, GlyphCache& glyphs, const QRect& clip = {}, ScreenScroller* scroller = nullptr,
              KnownRows* known = nullptr);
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

    // The drawing objects, with any misuse of them.
    const ObjectTable& objects() const { return objects_; }
    // The pixels this surface has changed so far and the screen does not show yet (a bounding
    // rectangle, empty when none).
    QRect changedArea() const { return changed_; }
    // Writes what a clear still owes, and gives the rows of pixels this surface has written and the
    // screen does not show yet: bands across the changed area's width.
    QRegion WrittenRows();

private:
    struct Pen {
        int width;
        Rgb colour;
    };
    const FontSpec& SelectedFont() const;
    Rgb SelectedBrush() const;
    Pen SelectedPen() const;
    void FillPixels(int left, int top, int right, int bottom, Rgb colour);
    void FillRaw(const QRect& area, std::uint32_t pixel);
    void Blit(int x, int y, const QImage& box);
    // Rows top..bottom were written; `plain` is their pixel when the write filled whole rows, else 0.
    void Wrote(int top, int bottom, std::uint32_t plain);
    // Keeps track of what is drawn over a pending clear, and fills the rest of it.
    void Cover(const QRect& area);
    void FillUncovered();
    // Fills rows top..bottom-1 across the clip, skipping those known to show the background already.
    void FillUnknownRows(int top, int bottom);
    std::uint32_t* Pixels(int x, int y) const
    {
        return reinterpret_cast<std::uint32_t*>(bits_ + static_cast<qsizetype>(y) * stride_) + x;
    }

    QImage& image_;
    GlyphCache& glyphs_;
    QRect clip_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    ScreenScroller* scroller_;
    ObjectTable objects_;
    Rgb textColour_ = 0x000000;
    Rgb backgroundColour_ = 0xFFFFFF;
    int penX_ = 0, penY_ = 0;
    QRect changed_;
    KnownRows* known_;
    std::vector<std::uint8_t> written_; // for each row of the image: changed since the surface began
    // Every pixel is written once: a clear of the whole clip waits for the end of the surface and
    // fills only the pixels that nothing drawn after it covers.
    bool backgroundPending_ = false;
    std::uint32_t background_ = 0;
    std::vector<QRect> covered_;
};

} // namespace zekutext
