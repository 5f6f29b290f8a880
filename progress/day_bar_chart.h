#pragma once

#include "chart_frame.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace progress {

// The amount of one local calendar day.
struct DayValue {
    QDate day;
    double value;
};

// One bar per calendar day of a span (per pixel column, as tall as its longest day, when the days
// outnumber the columns), days without a value left empty, a value axis with its unit, a
// legend, and the day and value under the mouse pointer. With no value above zero it shows a message
// instead of the axes.
class DayBarChart : public QWidget {
public:
    explicit DayBarChart(QWidget* parent = nullptr);

    // The days `first` to `last`; values of days outside them are left out.
    void SetDays(QDate first, QDate last, const std::vector<DayValue>& values);
    void SetCaption(const QString& caption, const QString& unit);
    // The values are minutes of practice: the axis counts them at steps a clock reads, in seconds,
    // minutes or hours as the longest day fits, and the label shows a day's time as "12分05秒".
    void SetTimeCaption(const QString& caption);
    void SetEmptyText(const QString& text);

    // The bar of `day` in widget coordinates; empty when the day has no bar.
    QRectF BarRect(QDate day) const;
    QString HoverText() const;
    // The captions of the value axis as drawn at the present size, lowest first, and its unit.
    QStringList ValueCaptions() const;
    QString ValueUnit() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Layout {
        QRectF plot;
        ValueScale scale;
        QString unit;
        double toAxis = 1; // an axis value per value
    };

    Layout ComputeLayout() const;
    QRectF BarRect(const Layout& layout, int index) const;
    // When the days outnumber the plot's pixel columns: one bar per column, as tall as its longest day.
    std::vector<QRectF> ColumnBars(const Layout& layout) const;
    int DayCount() const { return static_cast<int>(m_first.daysTo(m_last)) + 1; }

    QDate m_first;
    QDate m_last;
    std::vector<double> m_values; // one per day from m_first
    QString m_caption;
    QString m_unit;
    bool m_minutes = false; // the values are minutes, shown as durations
    QString m_emptyText;
    int m_hoverIndex = -1;
};

} // namespace progress
