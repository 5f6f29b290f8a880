#pragma once

#include "chart_frame.h"
#include "time_series.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace progress {

// A chart of values over time: dots or lines against a left and an optional right value axis, date
// marks that fit the span, a legend, and a label with the value of the point under the mouse pointer.
// With no point at all it shows a message instead of the axes.
class TimeChart : public QWidget {
public:
    explicit TimeChart(QWidget* parent = nullptr);

    void SetAxes(ValueAxis left, ValueAxis right);
    void SetSpan(std::int64_t fromUtc, std::int64_t toUtc);
    void SetSeries(std::vector<TimeSeries> series);
    void SetEmptyText(const QString& text);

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
    struct Layout {
        QRectF plot;
        ValueScale left;
        ValueScale right;
        bool hasRight = false;
    };

    Layout ComputeLayout() const;
    qreal ToX(const QRectF& plot, std::int64_t utc) const;
    bool HasPoints() const;
    void DrawLegend(QPainter& painter, const Layout& layout) const;

    std::vector<TimeSeries> m_series;
    ValueAxis m_leftAxis;
    ValueAxis m_rightAxis;
    std::int64_t m_fromUtc = 0;
    std::int64_t m_toUtc = 1;
    QString m_emptyText;
    int m_hoverSeries = -1;
    int m_hoverIndex = -1;
};

} // namespace progress
