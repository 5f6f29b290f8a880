#pragma once

#include "chart_frame.h"
#include "time_series.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace progress {

// Of points at `positions`, the indices of those a plot needs to look the same: per pixel column the
// highest and the lowest (one when they are the same point), in the order of the points.
std::vector<std::size_t> ColumnExtremes(const std::vector<QPointF>& positions);

// A chart of values over time or over the runs of a span: dots, lines or ranges against a left and
// an optional right value axis, date or run marks that fit the span, a legend, and a label with the
// value of the point under the mouse pointer. It draws no more than a few points per pixel column,
// however many it holds. By time, a stretch without points longer than a fifth of the span (and
// than kShortestBreak) is left out and the axis shows a break there, so that years-old runs leave
// the recent ones room. With no point at all it shows a message instead of the axes.
class TimeChart : public QWidget {
public:
    static constexpr std::int64_t kShortestBreak = 60 * 24 * 60 * 60;

    explicit TimeChart(QWidget* parent = nullptr);

    void SetAxes(ValueAxis left, ValueAxis right);
    void SetSpan(std::int64_t fromUtc, std::int64_t toUtc);
    void SetSeries(std::vector<TimeSeries> series);
    void SetEmptyText(const QString& text);
    void SetXAxis(XAxis axis);
    XAxis xAxis() const { return m_xAxis; }

    // The stretches of time the axis by time leaves out, as [from, to) pairs, in order.
    std::vector<std::pair<std::int64_t, std::int64_t>> TimeBreaks() const;
    // How many points the last paint drew (the dots and ranges after thinning, the lines' vertices).
    std::size_t DrawnPoints() const { return m_drawnPoints; }

    // Where point `index` of series `series` is drawn, in widget coordinates.
    QPointF PointPosition(int series, int index) const;
    // The label shown for the point under the mouse pointer; empty when there is none.
    QString HoverText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // A stretch of time the axis shows, from `left` to `right` in widget coordinates.
    struct Segment {
        std::int64_t from;
        std::int64_t to;
        qreal left;
        qreal right;
    };
    struct Layout {
        QRectF plot;
        ValueScale left;
        ValueScale right;
        bool hasRight = false;
        std::vector<Segment> segments; // by time
        double firstRun = 0;           // by run: the axis's ends
        double lastRun = 1;
    };

    Layout ComputeLayout() const;
    std::vector<Segment> ComputeSegments(const QRectF& plot) const;
    qreal ToX(const Layout& layout, const TimePoint& point) const;
    qreal TimeToX(const Layout& layout, std::int64_t utc) const;
    bool HasPoints() const;
    void DrawLegend(QPainter& painter, const Layout& layout) const;
    void DrawXAxis(QPainter& painter, const Layout& layout) const;
    void DrawSeries(QPainter& painter, const Layout& layout, const TimeSeries& series);

    std::vector<TimeSeries> m_series;
    ValueAxis m_leftAxis;
    ValueAxis m_rightAxis;
    std::int64_t m_fromUtc = 0;
    std::int64_t m_toUtc = 1;
    XAxis m_xAxis = XAxis::ByTime;
    std::size_t m_drawnPoints = 0;
    QString m_emptyText;
    int m_hoverSeries = -1;
    int m_hoverIndex = -1;
};

} // namespace progress
