#include "panel_widget.h"

#include "qt_look.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// Draws a one-pixel frame along the edges of the rectangle. Lines and fills are all rectangles, so
// that at a fractional scale each edge is rounded to device pixels the same way.
void DrawFrame(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

// Draws `width` nested frames, light at the top and left for a raised bevel, dark for a lowered one,
// and shrinks the rectangle by what it drew.
void DrawBevel(QPainter& painter, QRect& rect, Bevel bevel, int width)
{
    if (bevel == Bevel::None) return;
    const QColor light = ClassicColour(SystemColour::ButtonHighlight);
    const QColor dark = ClassicColour(SystemColour::ButtonShadow);
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        DrawFrame(painter, rect, bevel == Bevel::Raised ? light : dark, bevel == Bevel::Raised ? dark : light);
        rect.adjust(1, 1, -1, -1);
    }
}

// Whether two fonts draw a caption at the same width: the colour does not change it.
bool SameShape(const Font& a, const Font& b) { return a.face == b.face && a.pixels == b.pixels && a.bold == b.bold; }

} // namespace

PanelWidget::PanelWidget(Component& component, const Font& formFont, QWidget* parent)
    : QWidget(parent), component_(component), formFont_(formFont)
{
    // The face fills every pixel: nothing beneath it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ApplyGeometry(*this, component_);
    Refresh();
}

void PanelWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    setMouseTracking(static_cast<bool>(component_.onMouseMove));
    update();
}

bool PanelWidget::Look::operator==(const Look& other) const
{
    return caption == other.caption && colour == other.colour && SameShape(font, other.font) &&
           font.colour == other.font.colour && enabled == other.enabled && outerBevel == other.outerBevel &&
           size == other.size && pixelRatio == other.pixelRatio;
}

PanelWidget::Look PanelWidget::CurrentLook() const
{
    return {component_.caption(), component_.colour(), component_.font(), isEnabled(), component_.outerBevel, size(),
            devicePixelRatioF()};
}

void PanelWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // At a fractional scale the panel's edges fall on device pixels by where it lies in the window: a
    // picture drawn apart from it could round them otherwise.
    if (ratio != std::floor(ratio) || size().isEmpty()) {
        PaintPanel(painter, event->rect());
        return;
    }
    constexpr std::size_t kMaxPictures = 16; // a display names a few dozen keys; a key has two or three looks
    Look look = CurrentLook();
    auto known = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return p.look == look; });
    if (known == pictures_.end()) {
        // A look is drawn straight onto the window the first time: most panels show one look until
        // the learner's keys change it, and a picture of it would only cost the start its copy.
        if (pictures_.size() >= kMaxPictures) pictures_.clear();
        pictures_.push_back({std::move(look), QPixmap()});
        PaintPanel(painter, event->rect());
        return;
    }
    if (known->pixmap.isNull()) {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        {
            QPainter picture(&pixmap);
            picture.setRenderHints(painter.renderHints());
            PaintPanel(picture, rect());
        }
        known->pixmap = std::move(pixmap);
    }
    painter.drawPixmap(0, 0, known->pixmap);
}

void PanelWidget::PaintPanel(QPainter& painter, const QRect& exposed)
{
    QRect rect = this->rect();
    // The face first and the frames over it: a fill drawn after them could cover a line at a scale
    // where the edges of the two fall into one device pixel.
    painter.fillRect(rect, ToQColor(component_.colour()));
    if (component_.singleBorder) {
        const QColor line = ClassicColour(SystemColour::WindowFrame);
        DrawFrame(painter, rect, line, line);
        rect.adjust(1, 1, -1, -1);
    }
    DrawBevel(painter, rect, component_.outerBevel, component_.bevelWidth);
    if (component_.borderWidth > 0)
        rect.adjust(component_.borderWidth, component_.borderWidth, -component_.borderWidth, -component_.borderWidth);
    DrawBevel(painter, rect, component_.innerBevel, component_.bevelWidth);

    // A caption stays inside its rectangle (a glyph's ink may reach a pixel or two beyond the
    // advances that fit): a repaint of the outer edge alone, where a neighbour overlaps, leaves it.
    constexpr int kInkMargin = 2;
    const QRect inked = captionRect().adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    if (component_.caption().empty() || !exposed.intersects(inked)) return;
    const FittedCaption& fitted = Fitted();
    painter.setFont(fitted.qfont);
    painter.setPen(isEnabled() ? FontColour(component_.font(), formFont_) : ClassicColour(SystemColour::GrayText));
    int flags = Qt::AlignCenter;
    if (component_.wordWrap) flags |= Qt::TextWordWrap;
    painter.drawText(captionRect(), flags, fitted.text);
}

void PanelWidget::resizeEvent(QResizeEvent* event)
{
    fitted_.width = -1;
    QWidget::resizeEvent(event);
}

const PanelWidget::FittedCaption& PanelWidget::Fitted() const
{
    constexpr std::size_t kMaxFittedCaptions = 256;
    // A control without a face of its own takes the form's font.
    const Font& font = component_.font().face.empty() ? formFont_ : component_.font();
    const int width = captionRect().width();
    if (fitted_.width == width && fitted_.caption == component_.caption() && SameShape(fitted_.font, font))
        return fitted_;
    if (fitted_.width != width || !SameShape(fitted_.font, font) || fittedPixels_.size() >= kMaxFittedCaptions)
        fittedPixels_.clear();
    fitted_.caption = component_.caption();
    fitted_.font = font;
    fitted_.width = width;
    fitted_.text = QString::fromStdString(fitted_.caption);
    fitted_.qfont = ToQFont(component_.font(), formFont_);
    if (component_.wordWrap) return fitted_;
    if (const auto known = fittedPixels_.find(fitted_.caption); known != fittedPixels_.end()) {
        fitted_.qfont.setPixelSize(known->second);
        return fitted_;
    }
    fitted_.qfont = FitFontToWidth(fitted_.qfont, fitted_.text, width);
    fittedPixels_.emplace(fitted_.caption, fitted_.qfont.pixelSize());
    return fitted_;
}

QRect PanelWidget::captionRect() const
{
    const int bevels = component_.bevelWidth * ((component_.outerBevel != Bevel::None ? 1 : 0) +
                                                (component_.innerBevel != Bevel::None ? 1 : 0));
    const int inset = (component_.singleBorder ? 1 : 0) + bevels + component_.borderWidth;
    return rect().adjusted(inset, inset, -inset, -inset);
}

QFont PanelWidget::captionFont() const { return Fitted().qfont; }

void PanelWidget::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void PanelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) Fire(component_.onClick);
}

void PanelWidget::mouseMoveEvent(QMouseEvent*) { Fire(component_.onMouseMove); }

} // namespace korvex
