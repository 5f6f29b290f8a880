#include "time_chart.h"

#include "chart_ticks.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace progress {

TimeChart::TimeChart(QWidget* parent) : QWidget(parent), m_emptyText(NoRecordsText())
{
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void TimeChart::SetAxes(ValueAxis left, ValueAxis right)
{
    m_leftAxis = std::move(left);
    m_rightAxis = std::move(right);
    update();
}

void TimeChart::SetSpan(std::int64_t fromUtc, std::int64_t toUtc)
{
    m_fromUtc = fromUtc;
    m_toUtc = std::max(toUtc, fromUtc + 1);
    update();
}

void TimeChart::SetSeries(std::vector<TimeSeries> series)
{
    m_series = std::move(series);
    m_hoverSeries = m_hoverIndex = -1;
    update();
}

void TimeChart::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

QSize TimeChart::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.height() * 40, metrics.height() * 16};
}

QSize TimeChart::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.height() * 16, metrics.height() * 9};
}

bool TimeChart::HasPoints() const
{
    return std::any_of(m_series.begin(), m_series.end(), [](const TimeSeries& s) { return !s.points.empty(); });
}

TimeChart::Layout TimeChart::ComputeLayout() const
{
    const QFontMetricsF metrics(font());
    const qreal line = metrics.height();
    Layout layout;
    double lows[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double highs[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const TimeSeries& series : m_series) {
        const int side = series.axis == Axis::Right ? 1 : 0;
        if (side == 1 && !series.points.empty()) layout.hasRight = true;
        for (const TimePoint& point : series.points) {
            lows[side] = std::min(lows[side], point.value);
            highs[side] = std::max(highs[side], point.value);
        }
    }
    const qreal top = line * 1.6 + line * 1.3; // the legend, then the units above the axes
    const qreal bottom = line * 1.8;
    const qreal plotHeight = std::max<qreal>(height() - top - bottom, line);
    const ValueAxis* axes[2] = {&m_leftAxis, &m_rightAxis};
    ValueScale* scales[2] = {&layout.left, &layout.right};
    for (int side = 0; side < 2; ++side) {
        if (lows[side] > highs[side]) lows[side] = highs[side] = 0;
        double low = axes[side]->fromZero ? std::min(0.0, lows[side]) : lows[side];
        double high = highs[side];
        if (!axes[side]->fromZero) {
            const double pad = std::max((high - low) * 0.08, std::abs(high) * 0.01);
            low -= pad;
            high += pad;
        }
        *scales[side] = FitScale(low, high, plotHeight, line, axes[side]->ceiling);
    }
    const qreal leftWidth =
        std::max(TickCaptionWidth(font(), layout.left), metrics.horizontalAdvance(m_leftAxis.unit) * 0.5);
    const qreal rightWidth = layout.hasRight ? TickCaptionWidth(font(), layout.right) + line * 0.6 : line;
    layout.plot = QRectF(leftWidth + line * 0.8, top,
                         std::max<qreal>(width() - leftWidth - line * 0.8 - rightWidth, line), plotHeight);
    return layout;
}

namespace {

// The vertices of a line through the points, at most four per pixel column (the first, lowest, highest
// and last point of the column), which draws the same as all of them.
template <typename ToPosition>
std::vector<QPointF> ThinnedLine(const std::vector<TimePoint>& points, ToPosition position)
{
    std::vector<QPointF> vertices;
    std::size_t i = 0;
    while (i < points.size()) {
        const QPointF first = position(points[i]);
        const long column = std::lround(std::floor(first.x()));
        QPointF low = first, high = first, last = first;
        for (++i; i < points.size(); ++i) {
            const QPointF p = position(points[i]);
            if (std::lround(std::floor(p.x())) != column) break;
            if (p.y() < low.y()) low = p;
            if (p.y() > high.y()) high = p;
            last = p;
        }
        vertices.push_back(first);
        if (low.x() < high.x()) {
            vertices.push_back(low);
            vertices.push_back(high);
        } else {
            vertices.push_back(high);
            vertices.push_back(low);
        }
        vertices.push_back(last);
    }
    return vertices;
}

} // namespace

qreal TimeChart::ToX(const QRectF& plot, std::int64_t utc) const
{
    return plot.left() + static_cast<double>(utc - m_fromUtc) / static_cast<double>(m_toUtc - m_fromUtc) * plot.width();
}

QPointF TimeChart::PointPosition(int series, int index) const
{
    const Layout layout = ComputeLayout();
    const TimeSeries& s = m_series.at(series);
    const TimePoint& point = s.points.at(index);
    const ValueScale& scale = s.axis == Axis::Right ? layout.right : layout.left;
    return {ToX(layout.plot, point.utc), scale.ToY(layout.plot, point.value)};
}

QString TimeChart::HoverText() const
{
    if (m_hoverSeries < 0) return {};
    const TimeSeries& series = m_series[m_hoverSeries];
    const TimePoint& point = series.points[m_hoverIndex];
    const QString& unit = series.axis == Axis::Right ? m_rightAxis.unit : m_leftAxis.unit;
    return QStringLiteral("%1  %2 %3 %4")
        .arg(QDateTime::fromSecsSinceEpoch(point.utc).toString(QStringLiteral("yyyy/M/d H:mm")), series.caption,
             QString::number(point.value, 'f', 1), unit);
}

void TimeChart::DrawLegend(QPainter& painter, const Layout& layout) const
{
    const qreal line = QFontMetricsF(font()).height();
    QPointF at(layout.plot.left(), line * 0.3);
    for (const TimeSeries& series : m_series) {
        const qreal width =
            DrawLegendEntry(painter, at, series.color, series.style == SeriesStyle::Line, series.caption);
        at.rx() += width + line * 1.2;
    }
}

void TimeChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!HasPoints()) {
        DrawEmptyMessage(painter, rect(), m_emptyText);
        return;
    }
    const Layout layout = ComputeLayout();
    const QRectF& plot = layout.plot;
    const qreal line = QFontMetricsF(font()).height();

    DrawValueAxis(painter, plot, layout.left, m_leftAxis.unit, false);
    if (layout.hasRight) DrawValueAxis(painter, plot, layout.right, m_rightAxis.unit, true);
    const int maxMarks = std::max(2, static_cast<int>(plot.width() / (line * 5)));
    std::vector<std::pair<qreal, QString>> marks;
    for (const TimeTick& tick : TimeTicks(m_fromUtc, m_toUtc, maxMarks))
        marks.emplace_back(ToX(plot, tick.utc), tick.label);
    DrawTimeAxis(painter, plot, marks);
    DrawLegend(painter, layout);

    painter.save();
    painter.setClipRect(plot.adjusted(-line, -line * 0.5, line, line * 0.5));
    for (const TimeSeries& series : m_series) {
        const ValueScale& scale = series.axis == Axis::Right ? layout.right : layout.left;
        if (series.style == SeriesStyle::Line) {
            const std::vector<QPointF> vertices = ThinnedLine(series.points, [&](const TimePoint& point) {
                return QPointF(ToX(plot, point.utc), scale.ToY(plot, point.value));
            });
            QPainterPath path;
            if (!vertices.empty()) path.addPolygon(QPolygonF(QList<QPointF>(vertices.begin(), vertices.end())));
            // In logical pixels, so that the line grows with the display scale.
            painter.setPen(QPen(series.color, DataLineWidth(font()), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        } else {
            std::vector<QPointF> dots;
            dots.reserve(series.points.size());
            for (const TimePoint& point : series.points)
                dots.emplace_back(ToX(plot, point.utc), scale.ToY(plot, point.value));
            // Years of runs make a cloud of more dots than the plot is wide: small square dots draw it
            // many times faster than round ones and look the same.
            const bool dense = static_cast<qreal>(dots.size()) > plot.width() / 2;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, !dense);
            painter.setPen(dense ? QPen(series.color, line * 0.2, Qt::SolidLine, Qt::SquareCap)
                                 : QPen(series.color, line * 0.36, Qt::SolidLine, Qt::RoundCap));
            painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
            painter.restore();
        }
    }
    painter.restore();

    if (m_hoverSeries >= 0) {
        const QPointF anchor = PointPosition(m_hoverSeries, m_hoverIndex);
        painter.setPen(QPen(Qt::black, DataLineWidth(font()) * 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(anchor, line * 0.3, line * 0.3);
        DrawHoverLabel(painter, anchor, rect(), HoverText());
    }
}

void TimeChart::mouseMoveEvent(QMouseEvent* event)
{
    const Layout layout = ComputeLayout();
    const qreal reach = QFontMetricsF(font()).height() * 0.8;
    qreal best = reach * reach;
    int bestSeries = -1, bestIndex = -1;
    const QPointF mouse = event->position();
    for (int s = 0; s < static_cast<int>(m_series.size()); ++s) {
        const ValueScale& scale = m_series[s].axis == Axis::Right ? layout.right : layout.left;
        const auto& points = m_series[s].points;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const QPointF d = QPointF(ToX(layout.plot, points[i].utc), scale.ToY(layout.plot, points[i].value)) - mouse;
            const qreal distance = QPointF::dotProduct(d, d);
            if (distance < best) {
                best = distance;
                bestSeries = s;
                bestIndex = i;
            }
        }
    }
    if (bestSeries != m_hoverSeries || bestIndex != m_hoverIndex) {
        m_hoverSeries = bestSeries;
        m_hoverIndex = bestIndex;
        update();
    }
}

void TimeChart::leaveEvent(QEvent*)
{
    if (m_hoverSeries < 0) return;
    m_hoverSeries = m_hoverIndex = -1;
    update();
}

} // namespace progress
