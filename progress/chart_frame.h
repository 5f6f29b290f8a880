#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

namespace progress {

// The width of a data line in logical pixels: it follows the font, so it stays as readable as the text.
qreal DataLineWidth(const QFont& font);

// The caption of a chart that has nothing to draw yet.
QString NoRecordsText();

// Draws `text` in the middle of `area` in grey, in place of the axes.
void DrawEmptyMessage(QPainter& painter, const QRectF& area, const QString& text);

// Draws the label box for the value under the mouse pointer near `anchor`, kept inside `bounds`.
void DrawHoverLabel(QPainter& painter, const QPointF& anchor, const QRectF& bounds, const QString& text);

// Draws a legend entry (a swatch in `color` and the caption) at `at`; returns its width.
qreal DrawLegendEntry(QPainter& painter, const QPointF& at, const QColor& color, bool line, const QString& caption);

} // namespace progress

namespace progress {

// A value axis fitted to a plot: its round ticks and the range they span.
struct ValueScale {
    std::vector<double> ticks;
    double low = 0;
    double high = 1;

    qreal ToY(const QRectF& plot, double value) const
    {
        return plot.bottom() - (value - low) / (high - low) * plot.height();
    }
};

// How many value ticks a plot `height` high has room for, two lines apart and more: 2 … 8.
int MaxValueTicks(qreal height, qreal lineHeight);

// The scale for values from `minimum` to `maximum` on a plot `height` high (logical pixels).
ValueScale FitScale(double minimum, double maximum, qreal height, qreal lineHeight, double ceiling);

// Draws the tick captions, grid lines and unit of a value axis on the left or right side of `plot`.
void DrawValueAxis(QPainter& painter, const QRectF& plot, const ValueScale& scale, const QString& unit, bool right);

// Draws the frame of the plot and, under it, captions at the given x positions.
void DrawTimeAxis(QPainter& painter, const QRectF& plot, const std::vector<std::pair<qreal, QString>>& marks);

// The widest tick caption of the scale in the painter's font.
qreal TickCaptionWidth(const QFont& font, const ValueScale& scale);

} // namespace progress
