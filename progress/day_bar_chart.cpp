/*
 * Draws one bar per day and names the day under the mouse pointer. SetDays sums the values into
 * one slot per day, and the slot's index then serves for drawing, hovering and text. ComputeLayout
 * is worked out anew from the size, font and values whenever it is needed, so painting, hit
 * testing and the public queries agree without a cached layout to keep fresh. The mouse handlers
 * change only the hover index and ask for a repaint.
 */
#include "day_bar_chart.h"

#include "chart_ticks.h"
#include "time_series.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace progress {

DayBarChart::DayBarChart(QWidget* parent) : QWidget(parent), m_emptyText(NoRecordsText())
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void DayBarChart::SetDays(QDate first, QDate last, const std::vector<DayValue>& values)
{
    m_first = first;
    // A `last` before `first` gives a span of one day, so DayCount stays at least 1 and can be
    // divided by.
    m_last = std::max(first, last);
    m_values.assign(DayCount(), 0.0);
    for (const DayValue& value : values) {
        const qint64 index = m_first.daysTo(value.day);
        // Several values for the same day add up.
        if (index >= 0 && index < DayCount()) m_values[index] += value.value;
    }
    // The old index would point at a different day, or past the end, in the new span.
    m_hoverIndex = -1;
    update();
}

void DayBarChart::SetCaption(const QString& caption, const QString& unit)
{
    m_caption = caption;
    m_unit = unit;
    m_minutes = false;
    update();
}

void DayBarChart::SetTimeCaption(const QString& caption)
{
    m_caption = caption;
    // On a time axis the unit comes from the chosen step in ComputeLayout, so no fixed one is
    // kept.
    m_unit.clear();
    m_minutes = true;
    update();
}

void DayBarChart::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

QSize DayBarChart::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.height() * 40, metrics.height() * 12};
}

QSize DayBarChart::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.height() * 16, metrics.height() * 8};
}

DayBarChart::Layout DayBarChart::ComputeLayout() const
{
    const QFontMetricsF metrics(font());
    const qreal line = metrics.height();
    // Room above the plot, where paintEvent puts the legend. The order from here on matters: the
    // plot height limits the ticks, the ticks decide the caption width, and that width sets the
    // plot's left edge.
    const qreal top = line * 1.6 + line * 1.3;
    const qreal bottom = line * 1.8;
    const qreal plotHeight = std::max<qreal>(height() - top - bottom, line);
    Layout layout;
    const double highest = m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end());
    if (m_minutes) {
        const DurationTicks ticks = DurationTicksFor(highest * 60, MaxValueTicks(plotHeight, line));
        layout.scale.ticks = ticks.ticks;
        layout.scale.low = 0;
        layout.scale.high = std::max(ticks.ticks.back(), 1e-9);
        layout.unit = ticks.unit;
        // Turns minutes into axis units: 60 on an axis of seconds, 1 on minutes, 1/60 on hours,
        // where a day of 400 minutes stands at 6.67.
        layout.toAxis = 60 / ticks.unitSeconds;
    } else {
        layout.scale = FitScale(0, highest, plotHeight, line, 0);
        layout.unit = m_unit;
    }
    const qreal leftWidth =
        std::max(TickCaptionWidth(font(), layout.scale), metrics.horizontalAdvance(layout.unit) * 0.5);
    layout.plot =
        QRectF(leftWidth + line * 0.8, top, std::max<qreal>(width() - leftWidth - line * 1.8, line), plotHeight);
    return layout;
}

QStringList DayBarChart::ValueCaptions() const
{
    const ValueScale scale = ComputeLayout().scale;
    // The ticks are evenly spaced, so the first gap gives the step that decides the decimals.
    const double step = scale.ticks.size() > 1 ? scale.ticks[1] - scale.ticks[0] : 1;
    QStringList captions;
    for (const double tick : scale.ticks) captions << TickText(tick, step);
    return captions;
}

QString DayBarChart::ValueUnit() const { return ComputeLayout().unit; }

QRectF DayBarChart::BarRect(const Layout& layout, int index) const
{
    // An empty rectangle stands for no bar, both for an index outside the span and for a day
    // without a value.
    if (index < 0 || index >= static_cast<int>(m_values.size()) || m_values[index] <= 0) return {};
    const qreal band = layout.plot.width() / DayCount();
    // A bar keeps at least a hairline so that a day of years of history is still seen.
    const qreal width = std::max<qreal>(band * 0.7, 1.0);
    const qreal top = layout.scale.ToY(layout.plot, m_values[index] * layout.toAxis);
    // Centred in the day's band: seven days on a plot 560 wide have bands of 80 and bars of 56, so
    // the bar of index 3 is centred 280 from the left edge.
    return {layout.plot.left() + band * (index + 0.5) - width / 2, top, width, layout.plot.bottom() - top};
}

std::vector<QRectF> DayBarChart::ColumnBars(const Layout& layout) const
{
    const qreal band = layout.plot.width() / DayCount();
    std::vector<QRectF> bars;
    // No day falls in this column, so the first bar starts a new one, and `add` finds `longest`
    // still 0 and emits nothing.
    long column = std::numeric_limits<long>::min();
    double longest = 0;
    auto add = [&] {
        if (longest <= 0) return;
        const qreal top = layout.scale.ToY(layout.plot, longest * layout.toAxis);
        // Starting on a whole pixel and one pixel wide, the bar fills its column instead of being
        // blended thin by antialiasing.
        bars.emplace_back(static_cast<qreal>(column), top, 1.0, layout.plot.bottom() - top);
    };
    for (int i = 0; i < static_cast<int>(m_values.size()); ++i) {
        if (m_values[i] <= 0) continue;
        // Days run from left to right, so a column's days follow one another and one running
        // maximum is enough. With a band of 0.25, about four days share a column.
        const long at = std::lround(std::floor(layout.plot.left() + band * (i + 0.5)));
        if (at != column) {
            add();
            column = at;
            longest = 0;
        }
        longest = std::max(longest, m_values[i]);
    }
    // The loop emits a column only when the next one begins, so the last is still pending here.
    add();
    return bars;
}

QRectF DayBarChart::BarRect(QDate day) const
{
    if (!m_first.isValid()) return {};
    return BarRect(ComputeLayout(), static_cast<int>(m_first.daysTo(day)));
}

QString DayBarChart::HoverText() const
{
    if (m_hoverIndex < 0) return {};
    const QString day = m_first.addDays(m_hoverIndex).toString(QStringLiteral("yyyy/M/d"));
    // The values go into one `arg` call, so a percent sign followed by a digit in the caption is
    // not taken for a placeholder. DurationText wants seconds, hence the factor 60.
    if (m_minutes) return QStringLiteral("%1  %2 %3").arg(day, m_caption, DurationText(m_values[m_hoverIndex] * 60));
    return QStringLiteral("%1  %2 %3 %4").arg(day, m_caption, QString::number(m_values[m_hoverIndex], 'f', 1), m_unit);
}

void DayBarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Also true before SetDays, when there are no values, so the code below can count on a valid
    // span.
    if (std::none_of(m_values.begin(), m_values.end(), [](double v) { return v > 0; })) {
        DrawEmptyMessage(painter, rect(), m_emptyText);
        return;
    }
    const Layout layout = ComputeLayout();
    const QRectF& plot = layout.plot;
    const qreal line = QFontMetricsF(font()).height();
    DrawValueAxis(painter, plot, layout.scale, layout.unit, false);

    const qreal band = plot.width() / DayCount();
    const std::int64_t fromUtc = QDateTime(m_first, QTime(0, 0)).toSecsSinceEpoch();
    // Ending at 23:59 keeps the last day's midnight in the span and leaves out the next day's, and
    // even a single day has an end after its start.
    const std::int64_t toUtc = QDateTime(m_last, QTime(23, 59)).toSecsSinceEpoch();
    const int maxMarks = std::max(2, static_cast<int>(plot.width() / (line * 5)));
    std::vector<std::pair<qreal, QString>> marks;
    for (const TimeTick& tick : TimeTicks(fromUtc, toUtc, maxMarks)) {
        const qint64 index = m_first.daysTo(QDateTime::fromSecsSinceEpoch(tick.utc).date());
        // The same centre as in BarRect, so a caption stands under the bar of its day.
        marks.emplace_back(plot.left() + band * (index + 0.5), tick.label);
    }
    DrawTimeAxis(painter, plot, marks);
    DrawLegendEntry(painter, QPointF(plot.left(), line * 0.3), kColorPracticeBar, false, m_caption);

    painter.setPen(Qt::NoPen);
    // Below one pixel per day, single bars would overlap and blend, so the days are merged by
    // column.
    if (band >= 1) {
        for (int i = 0; i < DayCount(); ++i) {
            const QRectF bar = BarRect(layout, i);
            if (bar.isEmpty()) continue;
            painter.setBrush(i == m_hoverIndex ? kColorPracticeBar.darker(130) : kColorPracticeBar);
            painter.drawRect(bar);
        }
    } else {
        // Years of days, more than the plot has pixel columns: each column one bar as tall as its
        // longest day, the hovered day's own bar over it.
        painter.setBrush(kColorPracticeBar);
        const std::vector<QRectF> columns = ColumnBars(layout);
        painter.drawRects(columns.data(), static_cast<int>(columns.size()));
        if (m_hoverIndex >= 0) {
            painter.setBrush(kColorPracticeBar.darker(130));
            painter.drawRect(BarRect(layout, m_hoverIndex));
        }
    }
    // Drawn last, so that the label lies over the bars.
    if (m_hoverIndex >= 0) {
        const QRectF bar = BarRect(layout, m_hoverIndex);
        DrawHoverLabel(painter, QPointF(bar.center().x(), bar.top()), rect(), HoverText());
    }
}

void DayBarChart::mouseMoveEvent(QMouseEvent* event)
{
    int index = -1;
    if (!m_values.empty()) {
        const Layout layout = ComputeLayout();
        const qreal band = layout.plot.width() / DayCount();
        const int at = static_cast<int>((event->position().x() - layout.plot.left()) / band);
        // The cast rounds toward zero, so a pointer just left of the plot would also give index 0;
        // the first test rules that out, and the range is checked before the value is read. Height
        // plays no part: the whole band of a day with a value responds.
        if (event->position().x() >= layout.plot.left() && at < DayCount() && m_values[at] > 0) index = at;
    }
    // Repaints only when the pointer reaches another day, not on each move within a band.
    if (index != m_hoverIndex) {
        m_hoverIndex = index;
        update();
    }
}

void DayBarChart::leaveEvent(QEvent*)
{
    if (m_hoverIndex < 0) return;
    m_hoverIndex = -1;
    update();
}

} // namespace progress
