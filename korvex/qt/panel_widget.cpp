#include "panel_widget.h"

#include "qt_look.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvex {
namespace {

// Draws `width` nested frames, light at the top and left for a raised bevel, dark for a lowered one,
// and shrinks the rectangle by what it drew.
void DrawBevel(QPainter& painter, QRect& rect, Bevel bevel, int width, const QPalette& palette)
{
    if (bevel == Bevel::None) return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace

PanelWidget::PanelWidget(Component& component, const Font& formFont, QWidget* parent)
    : QWidget(parent), component_(component), formFont_(formFont)
{
    ApplyGeometry(*this, component_);
    Refresh();
}

void PanelWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    setMouseTracking(static_cast<bool>(component_.onMouseMove));
    update();
}

void PanelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect rect = this->rect();
    const QColor background = ToQColor(component_.colour(), pal);

    if (component_.singleBorder) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
    }
    DrawBevel(painter, rect, component_.outerBevel, component_.bevelWidth, pal);
    if (component_.borderWidth > 0) {
        painter.fillRect(rect, background);
        rect.adjust(component_.borderWidth, component_.borderWidth, -component_.borderWidth, -component_.borderWidth);
    }
    DrawBevel(painter, rect, component_.innerBevel, component_.bevelWidth, pal);
    painter.fillRect(rect, background);

    if (component_.caption().empty()) return;
    const QString caption = QString::fromStdString(component_.caption());
    painter.setFont(component_.wordWrap ? ToQFont(component_.font(), formFont_)
                                        : FitFontToWidth(ToQFont(component_.font(), formFont_), caption, rect.width()));
    painter.setPen(isEnabled() ? FontColour(component_.font(), formFont_, pal)
                               : pal.color(QPalette::Disabled, QPalette::WindowText));
    int flags = Qt::AlignCenter;
    if (component_.wordWrap) flags |= Qt::TextWordWrap;
    painter.drawText(rect, flags, caption);
}

void PanelWidget::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void PanelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) Fire(component_.onClick);
}

void PanelWidget::mouseMoveEvent(QMouseEvent*) { Fire(component_.onMouseMove); }

} // namespace korvex
