/*
 * Paints a window's caption and turns left presses on it into moving or closing that window.
 * Painting and both mouse handlers ask closeBoxRect where the box is, so what is seen and what
 * reacts agree. A press on the box only sets closePressed_; the release that follows decides
 * whether the window closes.
 */
#include "caption_bar.h"

#include "qt_look.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace korvex {

CaptionBar::CaptionBar(const QString& title, bool small, bool closeBox, QWidget* window)
    : QWidget(window), title_(title), small_(small), closeBox_(closeBox)
{
    resize(window->width(), HeightFor(small));
}

QRect CaptionBar::closeBoxRect() const
{
    if (!closeBox_) return {};
    const int side = height() - 4;
    // Two pixels stay free above, below and to the right: a caption 18 high gets a box of 14, one
    // 15 high a box of 11.
    return QRect(width() - side - 2, 2, side, side);
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, ClassicColour(SystemColour::ActiveCaption));
    gradient.setColorAt(1, ClassicColour(SystemColour::GradientActiveCaption));
    painter.fillRect(rect(), gradient);

    QFont font = this->font();
    font.setPixelSize(small_ ? 11 : 12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ClassicColour(SystemColour::CaptionText));
    const QRect text = rect().adjusted(3, 0, -(closeBox_ ? closeBoxRect().width() + 4 : 2), 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);

    if (!closeBox_) return;
    const QRect box = closeBoxRect();
    painter.fillRect(box, ClassicColour(SystemColour::ButtonFace));
    const bool sunken = closePressed_;
    const QColor topLeft = ClassicColour(sunken ? SystemColour::ButtonShadow : SystemColour::ButtonHighlight);
    const QColor bottomRight = ClassicColour(sunken ? SystemColour::ButtonHighlight : SystemColour::DarkShadow);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
    painter.setPen(QPen(ClassicColour(SystemColour::ButtonText), 1.5));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cross = QRectF(box).adjusted(3.5, 3.5, -3.5, -3.5);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Without a close box the rectangle is empty and contains no point, so a left press anywhere
    // goes on to the move.
    if (closeBoxRect().contains(event->position().toPoint())) {
        closePressed_ = true;
        update();
        return;
    }
    // The window system carries out the move; until the native window exists there is no handle
    // and the press does nothing.
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!closePressed_) return;
    closePressed_ = false;
    update();
    // Letting go outside the box takes the press back: the window stays open.
    if (event->button() == Qt::LeftButton && closeBoxRect().contains(event->position().toPoint())) window()->close();
}

} // namespace korvex
