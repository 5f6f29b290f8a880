/*
 * Draws series of points against one or two value axes and names the point nearest the mouse
 * pointer. The setters store their input and ask for a repaint; ComputeLayout turns the stored
 * data, the font and the widget's size into a plot rectangle, two scales and a mapping for the x
 * axis. Painting, PointPosition and the mouse search compute that layout anew, so they agree on
 * where a point is while data and size stay the same. The hover pair m_hoverSeries and
 * m_hoverIndex links the mouse handlers to paintEvent and HoverText: it must be either -1 or valid
 * in m_series.
 */
#include "time_chart.h"

#include "chart_ticks.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace progress {

TimeChart::TimeChart(QWidget* parent) : QWidget(parent), m_emptyText(NoRecordsText())
{
    // Without tracking, Qt sends move events only while a button is held, and the hover label
    // would not follow a bare pointer.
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
    // The span lasts at least one second: 100 to 100 is stored as 100 to 101. A reversed span
    // collapses the same way, so later code can count on m_toUtc > m_fromUtc.
    m_toUtc = std::max(toUtc, fromUtc + 1);
    update();
}

void TimeChart::SetSeries(std::vector<TimeSeries> series)
{
    m_series = std::move(series);
    // The indices refer to the series just replaced; kept, they could point past the end of the
    // new ones, and HoverText reads them without a bounds check.
    m_hoverSeries = m_hoverIndex = -1;
    update();
}

void TimeChart::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

void TimeChart::SetXAxis(XAxis axis)
{
    m_xAxis = axis;
    m_hoverSeries = m_hoverIndex = -1;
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

// The steps depend on one another: the value ranges and the plot's height give the scales, the
// scales' tick captions give the side margins, and only then is the plot's rectangle known, which
// the time segments need.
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
        const bool range = series.style == SeriesStyle::Range;
        for (const TimePoint& point : series.points) {
            // A range counts with its value as well as its ends, because the hover ring sits at
            // the value and could leave the scale if the value lay outside low to high.
            lows[side] = std::min(lows[side], range ? std::min(point.low, point.value) : point.value);
            highs[side] = std::max(highs[side], range ? std::max(point.high, point.value) : point.value);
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
            // The padding is 8 % of the range or 1 % of the top value, whichever is more. Values
            // from 90 to 96 get max(0.48, 0.96) = 0.96, so 89.04 to 96.96; a flat series at 95
            // still gets 94.05 to 95.95.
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
    if (m_xAxis == XAxis::ByTime) {
        layout.segments = ComputeSegments(layout.plot);
    } else {
        double first = std::numeric_limits<double>::max(), last = std::numeric_limits<double>::lowest();
        for (const TimeSeries& series : m_series)
            for (const TimePoint& point : series.points) {
                first = std::min(first, point.run);
                last = std::max(last, point.run);
            }
        if (first > last) first = last = 1;
        // Half a run beyond the first and the last, so that no dot sits on the frame.
        layout.firstRun = first - std::max(0.5, (last - first) * 0.01);
        // Runs 1 to 4 give an axis from 0.5 to 4.5, and 1 to 1001 give -9 to 1011. The axis is
        // thus at least one run long, which keeps the division in ToX away from zero.
        layout.lastRun = last + std::max(0.5, (last - first) * 0.01);
    }
    return layout;
}

// The points of every series are pooled, so a gap counts only where none of them has a point. Gaps
// lie between two points inside the span; an empty stretch before the first or after the last is
// not cut.
std::vector<std::pair<std::int64_t, std::int64_t>> TimeChart::TimeBreaks() const
{
    std::vector<std::int64_t> times;
    for (const TimeSeries& series : m_series)
        for (const TimePoint& point : series.points)
            if (point.utc >= m_fromUtc && point.utc <= m_toUtc) times.push_back(point.utc);
    std::sort(times.begin(), times.end());
    // The 60 days decide for spans up to 300 days; a span of 2000 days needs a gap of more than
    // 400. As each gap exceeds a fifth of the span, there are at most four.
    const std::int64_t longest = std::max<std::int64_t>((m_toUtc - m_fromUtc) / 5, kShortestBreak);
    std::vector<std::pair<std::int64_t, std::int64_t>> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i] - times[i - 1] > longest) gaps.emplace_back(times[i - 1], times[i]);
    if (gaps.empty()) return {};
    // Each side keeps a margin of what is shown, so that no point sits on a break.
    std::int64_t shown = m_toUtc - m_fromUtc;
    for (const auto& [from, to] : gaps) shown -= to - from;
    // With a span of 2191 days and one gap of 2158, 33 days stay shown and the margin is 57,024
    // seconds, just under 16 hours. A gap is longer than 60 days and than a fifth of the span,
    // while two margins take at most a 25th of the span or two hours, so a break never turns
    // inside out.
    const std::int64_t margin = std::max<std::int64_t>(shown / 50, 3600);
    std::vector<std::pair<std::int64_t, std::int64_t>> breaks;
    for (const auto& [from, to] : gaps) breaks.emplace_back(from + margin, to - margin);
    return breaks;
}

// Cuts the span at the breaks, giving one more segment than there are breaks, and spreads them
// over the plot at one common scale. The first pass sets only the times, since a segment's width
// depends on the total shown by all of them.
std::vector<TimeChart::Segment> TimeChart::ComputeSegments(const QRectF& plot) const
{
    const auto breaks = TimeBreaks();
    const qreal breakWidth = QFontMetricsF(font()).height() * 1.2;
    const qreal width = std::max<qreal>(plot.width() - breakWidth * static_cast<qreal>(breaks.size()), 1);
    std::vector<Segment> segments;
    std::int64_t from = m_fromUtc;
    for (const auto& [gapFrom, gapTo] : breaks) {
        segments.push_back({from, gapFrom, 0, 0});
        from = gapTo;
    }
    segments.push_back({from, m_toUtc, 0, 0});
    double shown = 0;
    for (const Segment& segment : segments)
        shown += static_cast<double>(std::max<std::int64_t>(segment.to - segment.from, 1));
    qreal x = plot.left();
    for (Segment& segment : segments) {
        segment.left = x;
        segment.right = x + width * static_cast<double>(std::max<std::int64_t>(segment.to - segment.from, 1)) / shown;
        x = segment.right + breakWidth;
    }
    return segments;
}

namespace {

// The vertices of a line through the points, at most four per pixel column (the first, lowest, highest
// and last point of the column), which draws the same as all of them.
template <typename ToPosition>
std::vector<QPointF> ThinnedLine(const std::vector<TimePoint>& points, ToPosition position)
{
    std::vector<QPointF> vertices;
    std::size_t i = 0;
    // A group ends at the first point of another column, so points that return to a column later
    // start a new group and the line keeps its order. Each group gives exactly four vertices; a
    // lone point gives the same spot four times.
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
        // The extremes go in from left to right, so that the line does not double back within the
        // column.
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

// A map keyed by column finds the column again even when other columns came between, so the points
// need not be sorted by x. Equal heights keep the first point, as the comparisons are strict. In
// widget coordinates y grows downwards, so `low` here is the point highest on the screen.
std::vector<std::size_t> ColumnExtremes(const std::vector<QPointF>& positions)
{
    struct Column {
        std::size_t low;
        std::size_t high;
    };
    std::unordered_map<long, Column> columns;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const long column = std::lround(std::floor(positions[i].x()));
        const auto [found, added] = columns.try_emplace(column, Column{i, i});
        if (added) continue;
        if (positions[i].y() < positions[found->second.low].y()) found->second.low = i;
        if (positions[i].y() > positions[found->second.high].y()) found->second.high = i;
    }
    std::vector<std::size_t> kept;
    kept.reserve(columns.size() * 2);
    for (const auto& [column, extremes] : columns) {
        kept.push_back(extremes.low);
        if (extremes.high != extremes.low) kept.push_back(extremes.high);
    }
    // The map yields its columns in no fixed order; sorting the indices restores the order of the
    // points.
    std::sort(kept.begin(), kept.end());
    return kept;
}

// Linear within a segment. The same formula runs on past the ends: a moment before the first or
// after the last segment lands outside the plot in proportion, and the clip in paintEvent hides
// what lies too far out.
qreal TimeChart::TimeToX(const Layout& layout, std::int64_t utc) const
{
    const std::vector<Segment>& segments = layout.segments;
    if (segments.empty()) return layout.plot.left();
    // The first segment that ends at or after the moment; a moment in a break stands in its middle.
    auto segment = std::lower_bound(segments.begin(), segments.end(), utc,
                                    [](const Segment& s, std::int64_t t) { return s.to < t; });
    if (segment == segments.end()) segment = std::prev(segments.end());
    if (utc < segment->from && segment != segments.begin()) return (std::prev(segment)->right + segment->left) / 2;
    const double length = static_cast<double>(std::max<std::int64_t>(segment->to - segment->from, 1));
    return segment->left + static_cast<double>(utc - segment->from) / length * (segment->right - segment->left);
}

qreal TimeChart::ToX(const Layout& layout, const TimePoint& point) const
{
    if (m_xAxis == XAxis::ByTime) return TimeToX(layout, point.utc);
    return layout.plot.left() +
           (point.run - layout.firstRun) / (layout.lastRun - layout.firstRun) * layout.plot.width();
}

QPointF TimeChart::PointPosition(int series, int index) const
{
    const Layout layout = ComputeLayout();
    const TimeSeries& s = m_series.at(series);
    const TimePoint& point = s.points.at(index);
    const ValueScale& scale = s.axis == Axis::Right ? layout.right : layout.left;
    return {ToX(layout, point), scale.ToY(layout.plot, point.value)};
}

QString TimeChart::HoverText() const
{
    if (m_hoverSeries < 0) return {};
    const TimeSeries& series = m_series[m_hoverSeries];
    const TimePoint& point = series.points[m_hoverIndex];
    const ValueAxis& axis = series.axis == Axis::Right ? m_rightAxis : m_leftAxis;
    // An axis can carry a longer caption than a single value needs; valueUnit serves the label,
    // and the axis's own unit fills in when it is empty.
    const QString unit = axis.valueUnit.isEmpty() ? axis.unit : axis.valueUnit;
    const bool day = series.daily || series.style == SeriesStyle::Range;
    QString when = QDateTime::fromSecsSinceEpoch(point.utc).toString(day ? QStringLiteral("yyyy/M/d")
                                                                         : QStringLiteral("yyyy/M/d H:mm"));
    if (m_xAxis == XAxis::ByRun && !day) when += QStringLiteral(" (%1回目)").arg(std::llround(point.run));
    QString value = QString::number(point.value, 'f', 1);
    if (series.style == SeriesStyle::Range)
        value +=
            QStringLiteral(" (%1〜%2)").arg(QString::number(point.low, 'f', 1), QString::number(point.high, 'f', 1));
    // One call with four arguments fills the places in a single pass, so a caption holding
    // something like %1 is not itself replaced. A range reads, for instance, 150.0 (100.0〜300.0)
    // before its unit.
    return QStringLiteral("%1  %2 %3 %4").arg(when, series.caption, value, unit);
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

void TimeChart::DrawXAxis(QPainter& painter, const Layout& layout) const
{
    const QRectF& plot = layout.plot;
    const qreal line = QFontMetricsF(font()).height();
    std::vector<std::pair<qreal, QString>> marks;
    if (m_xAxis == XAxis::ByRun) {
        const int maxMarks = std::max(2, static_cast<int>(plot.width() / (line * 5)));
        for (const double tick : ValueTicks(std::max(1.0, layout.firstRun), layout.lastRun, maxMarks)) {
            // The padding can put the axis's start at 0.5 or lower, where there is no run, and a
            // tick may fall between two runs; only whole numbers from 1 on are marked.
            if (tick < std::max(1.0, layout.firstRun) || tick > layout.lastRun || tick != std::floor(tick)) continue;
            marks.emplace_back(ToX(layout, TimePoint{0, 0, tick}), QStringLiteral("%1回目").arg(tick, 0, 'f', 0));
        }
        DrawTimeAxis(painter, plot, marks);
        return;
    }
    for (const Segment& segment : layout.segments) {
        const int maxMarks = std::max(1, static_cast<int>((segment.right - segment.left) / (line * 5)));
        for (const TimeTick& tick : TimeTicks(segment.from, segment.to, maxMarks))
            marks.emplace_back(TimeToX(layout, tick.utc), tick.label);
    }
    DrawTimeAxis(painter, plot, marks);
    // A break: the frame is cut and two slanted strokes mark each cut edge.
    painter.save();
    for (std::size_t i = 1; i < layout.segments.size(); ++i) {
        const qreal from = layout.segments[i - 1].right, to = layout.segments[i].left;
        // This paints over the frame with the background colour, so it must follow the axis
        // drawing; the series come later in paintEvent and are not erased.
        painter.fillRect(QRectF(from + 1, plot.top() - 1, to - from - 2, 3), palette().base());
        painter.fillRect(QRectF(from + 1, plot.bottom() - 1, to - from - 2, 3), palette().base());
        painter.setPen(QPen(QColor(90, 90, 90), std::max<qreal>(1, line * 0.08)));
        for (const qreal y : {plot.top(), plot.bottom()})
            for (const qreal x : {from + 1, to - 1})
                painter.drawLine(QPointF(x - line * 0.15, y + line * 0.3), QPointF(x + line * 0.15, y - line * 0.3));
    }
    painter.restore();
}

// Thins the points in a way that suits the style, then decides by the number left whether
// smoothing is worth its cost.
void TimeChart::DrawSeries(QPainter& painter, const Layout& layout, const TimeSeries& series)
{
    const QRectF& plot = layout.plot;
    const qreal line = QFontMetricsF(font()).height();
    const ValueScale& scale = series.axis == Axis::Right ? layout.right : layout.left;
    if (series.style == SeriesStyle::Line) {
        const std::vector<QPointF> vertices = ThinnedLine(series.points, [&](const TimePoint& point) {
            return QPointF(ToX(layout, point), scale.ToY(plot, point.value));
        });
        m_drawnPoints += vertices.size();
        // In logical pixels, so that the line grows with the display scale. A line of years zigzags
        // in every pixel column: drawn as thin unsmoothed strokes it looks the same and takes a
        // fraction of the time.
        const bool dense = static_cast<qreal>(vertices.size()) > plot.width();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, !dense);
        painter.setBrush(Qt::NoBrush);
        if (dense) {
            // Two one-pixel strokes side by side: the rasterizer draws them as lines, not as areas.
            QPen pen(series.color, 0);
            pen.setCosmetic(true);
            painter.setPen(pen);
            QPolygonF polyline(QList<QPointF>(vertices.begin(), vertices.end()));
            painter.drawPolyline(polyline);
            painter.drawPolyline(polyline.translated(0, 1));
        } else {
            painter.setPen(QPen(series.color, DataLineWidth(font()), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(vertices.data(), static_cast<int>(vertices.size()));
        }
        painter.restore();
        return;
    }
    std::vector<QPointF> positions;
    positions.reserve(series.points.size());
    if (series.style == SeriesStyle::Range) {
        // A column's stroke runs from the lowest low to the highest high of the ranges in it.
        std::vector<QPointF> lows, highs;
        for (const TimePoint& point : series.points) {
            const qreal x = ToX(layout, point);
            lows.emplace_back(x, scale.ToY(plot, point.low));
            highs.emplace_back(x, scale.ToY(plot, point.high));
        }
        struct Stroke {
            qreal x;
            qreal top;
            qreal bottom;
        };
        std::unordered_map<long, std::size_t> columns; // the column's stroke
        std::vector<Stroke> strokes;
        for (std::size_t i = 0; i < lows.size(); ++i) {
            const long column = std::lround(std::floor(lows[i].x()));
            // The map holds an index and not a pointer, because strokes grows and may move its
            // elements; for the same reason the reference below is taken after push_back.
            const auto [found, added] = columns.try_emplace(column, strokes.size());
            if (added) strokes.push_back({lows[i].x(), highs[i].y(), lows[i].y()});
            Stroke& stroke = strokes[found->second];
            stroke.top = std::min(stroke.top, highs[i].y());
            stroke.bottom = std::max(stroke.bottom, lows[i].y());
        }
        m_drawnPoints += strokes.size();
        const bool dense = static_cast<qreal>(strokes.size()) > plot.width() / 3;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, !dense);
        painter.setPen(QPen(series.color, dense ? 1.0 : line * 0.3, Qt::SolidLine, dense ? Qt::FlatCap : Qt::RoundCap));
        // A day of one run is a short stroke around it, still seen among the long ones.
        const qreal shortest = line * 0.25;
        for (const Stroke& stroke : strokes) {
            const qreal middle = (stroke.top + stroke.bottom) / 2;
            const qreal half = std::max((stroke.bottom - stroke.top) / 2, shortest / 2);
            painter.drawLine(QPointF(stroke.x, middle - half), QPointF(stroke.x, middle + half));
        }
        painter.restore();
        return;
    }
    for (const TimePoint& point : series.points)
        positions.emplace_back(ToX(layout, point), scale.ToY(plot, point.value));
    std::vector<QPointF> dots;
    for (const std::size_t i : ColumnExtremes(positions)) dots.push_back(positions[i]);
    m_drawnPoints += dots.size();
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

void TimeChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Reset before the early return, so that an empty chart reports zero points drawn.
    m_drawnPoints = 0;
    if (!HasPoints()) {
        DrawEmptyMessage(painter, rect(), m_emptyText);
        return;
    }
    const Layout layout = ComputeLayout();
    const QRectF& plot = layout.plot;
    const qreal line = QFontMetricsF(font()).height();

    DrawValueAxis(painter, plot, layout.left, m_leftAxis.unit, false);
    if (layout.hasRight) DrawValueAxis(painter, plot, layout.right, m_rightAxis.unit, true);
    DrawXAxis(painter, layout);
    DrawLegend(painter, layout);

    painter.save();
    // The margin leaves dots on the edge whole, while points far outside the span stay off the
    // captions.
    painter.setClipRect(plot.adjusted(-line, -line * 0.5, line, line * 0.5));
    for (const TimeSeries& series : m_series) DrawSeries(painter, layout, series);
    painter.restore();

    if (m_hoverSeries >= 0) {
        // The ring and the label come after the series and after the clip is lifted, so that they
        // lie on top and may reach beyond the plot. The point they mark may be one that thinning
        // left out.
        const QPointF anchor = PointPosition(m_hoverSeries, m_hoverIndex);
        painter.setPen(QPen(Qt::black, DataLineWidth(font()) * 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(anchor, line * 0.3, line * 0.3);
        DrawHoverLabel(painter, anchor, rect(), HoverText());
    }
}

// Looks through all points of the data, not just the drawn ones, for the nearest within 0.8 of a
// text height. A range is found near its value, not along its stroke. On a tie the earlier point
// wins, and with nothing in reach the pair becomes -1 again.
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
            const QPointF d = QPointF(ToX(layout, points[i]), scale.ToY(layout.plot, points[i].value)) - mouse;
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
