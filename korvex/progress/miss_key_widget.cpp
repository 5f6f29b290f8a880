/*
 * Paints a key panel in layers: the base panel first, then the change mark, the dashed focus frame
 * and the selection frame on top. The setters only store their state and ask for a repaint, so
 * what shows is decided in paintEvent.
 */
#include "miss_key_widget.h"

#include <QPainter>
#include <QPainterPath>

namespace korvex {
namespace {

constexpr qreal kMarkSize = 9;
constexpr int kSelectedFrameWidth = 2;
constexpr int kFocusFrameInset = 4; // inside the bevel, clear of the selection frame

} // namespace

void DrawChangeMark(QPainter& painter, const QRectF& area, history::Change change)
{
    if (change != history::Change::Better && change != history::Change::Worse) return;
    const bool down = change == history::Change::Better;
    const qreal tip = down ? area.bottom() : area.top();
    const qreal base = down ? area.top() : area.bottom();
    QPainterPath path;
    path.moveTo(area.left(), base);
    path.lineTo(area.right(), base);
    path.lineTo(area.center().x(), tip);
    path.closeSubpath();
    // The caller's painter comes back unchanged; paintEvent goes on drawing its frames with the
    // same one.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(down ? kBetterMarkColor : kWorseMarkColor);
    painter.drawPath(path);
    painter.restore();
}

MissKeyWidget::MissKeyWidget(Component& component, const Font& formFont, QWidget* parent)
    : PanelWidget(component, formFont, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MissKeyWidget::SetChange(history::Change change)
{
    change_ = change;
    update();
}

void MissKeyWidget::SetSelected(bool selected)
{
    selected_ = selected;
    update();
}

void MissKeyWidget::SetFocused(bool focused)
{
    focused_ = focused;
    update();
}

QRect MissKeyWidget::FocusFrame() const
{
    return rect().adjusted(kFocusFrameInset, kFocusFrameInset, -kFocusFrameInset, -kFocusFrameInset);
}

// Measured from the right edge: on a key 40 wide the mark spans x 29 to 38 and y 2 to 9.2.
QRectF MissKeyWidget::MarkArea() const { return QRectF(width() - 2 - kMarkSize, 2, kMarkSize, kMarkSize * 0.8); }

void MissKeyWidget::paintEvent(QPaintEvent* event)
{
    PanelWidget::paintEvent(event);
    QPainter painter(this);
    DrawChangeMark(painter, MarkArea(), change_);
    if (focused_) {
        QPen dashes(kFocusFrameColor, 2, Qt::DashLine);
        // Dash lengths count in pen widths, so 1.5 with a pen of 2 gives dashes and gaps of 3
        // units.
        dashes.setDashPattern({1.5, 1.5});
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        // A pen of 2 reaches 1 to either side of its line, so moving the line in by 1 keeps the
        // stroke within FocusFrame.
        painter.drawRect(QRectF(FocusFrame()).adjusted(1, 1, -1, -1));
    }
    if (!selected_) return;
    const QRect r = rect();
    const int w = kSelectedFrameWidth;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), kSelectedFrameColor);
    // QRect's bottom is its last row, hence the + 1: at height 30 it is 29, and the bar fills rows
    // 28 and 29.
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), kSelectedFrameColor);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), kSelectedFrameColor);
    painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), kSelectedFrameColor);
}

} // namespace korvex
