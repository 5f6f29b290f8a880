/*
 * Draws the parts of a chart around its data: axes, legend entries, hover labels and the message
 * of an empty chart. FitScale chooses ticks and range for the values, TickCaptionWidth measures
 * their captions so that room can be left beside the plot, and DrawValueAxis draws that same
 * scale. Each drawing function saves the painter and restores it, so the caller's pen, brush and
 * font stay as they were.
 */
#include "chart_frame.h"

#include "chart_ticks.h"
#include "time_series.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace progress {

qreal DataLineWidth(const QFont& font) { return std::max<qreal>(2.0, QFontMetricsF(font).height() * 0.13); }

QString NoRecordsText() { return QStringLiteral("まだ記録がありません"); }

void DrawEmptyMessage(QPainter& painter, const QRectF& area, const QString& text)
{
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    painter.setFont(font);
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.restore();
}

// The box goes up and to the right of the anchor, and flips to the left or below where it would
// leave the bounds. The left edge is checked last, so a box too wide for the bounds keeps its
// beginning in view.
void DrawHoverLabel(QPainter& painter, const QPointF& anchor, const QRectF& bounds, const QString& text)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const qreal pad = metrics.height() * 0.3;
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad);
    box.moveBottomLeft(anchor + QPointF(pad * 2, -pad * 2));
    if (box.right() > bounds.right()) box.moveRight(anchor.x() - pad * 2);
    if (box.top() < bounds.top()) box.moveTop(anchor.y() + pad * 2);
    if (box.left() < bounds.left()) box.moveLeft(bounds.left());
    painter.setPen(QPen(QColor(80, 80, 80), 0));
    painter.setBrush(kColorHoverLabel);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

// Returns the width used, from which a caller can place the next entry. With text 20 high and a
// caption 50 wide that is 24 for the swatch, 6 for the gap and 50 + 1 for the text, 81 in all.
qreal DrawLegendEntry(QPainter& painter, const QPointF& at, const QColor& color, bool line, const QString& caption)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const qreal h = metrics.height();
    const QRectF swatch(at.x(), at.y() + h * 0.25, h * 1.2, h * 0.5);
    if (line) {
        painter.setPen(QPen(color, DataLineWidth(painter.font())));
        painter.drawLine(QPointF(swatch.left(), swatch.center().y()), QPointF(swatch.right(), swatch.center().y()));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(swatch.center(), h * 0.22, h * 0.22);
    }
    painter.setPen(QColor(40, 40, 40));
    const QRectF text(swatch.right() + h * 0.3, at.y(), metrics.horizontalAdvance(caption) + 1, h);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.restore();
    return text.right() - at.x();
}

} // namespace progress

namespace progress {

// Allows a tick for every 2.2 text lines: a height of 220 with lines of 20 gives 5, and 100 gives
// the minimum of 2. lineHeight must not be zero.
int MaxValueTicks(qreal height, qreal lineHeight)
{
    return std::clamp(static_cast<int>(height / (lineHeight * 2.2)), 2, 8);
}

ValueScale FitScale(double minimum, double maximum, qreal height, qreal lineHeight, double ceiling)
{
    // Equal values still need a range: 0 and 0 become 0 to 1, 50 and 50 become 50 to 55.
    if (maximum <= minimum) maximum = minimum + (minimum == 0 ? 1 : std::abs(minimum) * 0.1);
    const int maxTicks = MaxValueTicks(height, lineHeight);
    ValueScale scale;
    scale.ticks = ValueTicks(minimum, maximum, maxTicks);
    // A ceiling of 0 or less means none. With ticks 0 to 120 by 20 and a ceiling of 100, the 120
    // is dropped; dropping stops once two ticks are left.
    if (ceiling > 0) {
        while (scale.ticks.size() > 2 && scale.ticks.back() > ceiling + 1e-9) scale.ticks.pop_back();
    }
    scale.low = scale.ticks.front();
    scale.high = std::max(scale.ticks.back(), maximum);
    // The top goes no higher than the ceiling, unless the last tick kept lies above it.
    if (ceiling > 0) scale.high = std::min(scale.high, std::max(ceiling, scale.ticks.back()));
    if (scale.high <= scale.low) scale.high = scale.low + 1;
    return scale;
}

qreal TickCaptionWidth(const QFont& font, const ValueScale& scale)
{
    const QFontMetricsF metrics(font);
    const double step = scale.ticks.size() > 1 ? scale.ticks[1] - scale.ticks[0] : 1;
    qreal width = 0;
    for (const double tick : scale.ticks) width = std::max(width, metrics.horizontalAdvance(TickText(tick, step)));
    return width;
}

void DrawValueAxis(QPainter& painter, const QRectF& plot, const ValueScale& scale, const QString& unit, bool right)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const qreal gap = metrics.height() * 0.3;
    const double step = scale.ticks.size() > 1 ? scale.ticks[1] - scale.ticks[0] : 1;
    for (const double tick : scale.ticks) {
        const qreal y = scale.ToY(plot, tick);
        // Only the left axis draws grid lines, so a second axis on the right adds no other set.
        if (!right) {
            painter.setPen(QPen(QColor(225, 225, 225), 0));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        painter.setPen(QColor(60, 60, 60));
        const QString text = TickText(tick, step);
        const qreal width = metrics.horizontalAdvance(text);
        const qreal x = right ? plot.right() + gap : plot.left() - gap - width;
        painter.drawText(QRectF(x, y - metrics.height() / 2, width + 1, metrics.height()), Qt::AlignVCenter, text);
    }
    painter.setPen(QColor(60, 60, 60));
    const qreal unitWidth = metrics.horizontalAdvance(unit);
    const qreal unitX = right ? plot.right() - unitWidth : plot.left();
    painter.drawText(QRectF(unitX, plot.top() - metrics.height() * 1.1, unitWidth + 1, metrics.height()),
                     Qt::AlignVCenter, unit);
    painter.restore();
}

// Marks have to come in rising x, since a caption is checked only against the last one drawn. With
// text 20 high and captions 40 wide at 100, 130 and 160, the second is left out and the third
// fits; a mark without its caption keeps its line.
void DrawTimeAxis(QPainter& painter, const QRectF& plot, const std::vector<std::pair<qreal, QString>>& marks)
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    qreal lastRight = -1e9;
    for (const auto& [x, text] : marks) {
        painter.setPen(QPen(QColor(150, 150, 150), 0));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + metrics.height() * 0.25));
        const qreal width = metrics.horizontalAdvance(text);
        QRectF box(x - width / 2, plot.bottom() + metrics.height() * 0.3, width + 1, metrics.height());
        if (box.left() <= lastRight + metrics.height() * 0.3) continue; // never overlap captions
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(box, Qt::AlignCenter, text);
        lastRight = box.right();
    }
    painter.restore();
}

} // namespace progress
