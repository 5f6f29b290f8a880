#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace progress {

// One value at one moment (seconds since the epoch), and where it stands among the span's runs
// (run 1, 2, 3 … of the span) for the axis by run. A point of a Range series stands for many runs
// (a day's): `value` is their mean, `low` and `high` the least and the most.
struct TimePoint {
    std::int64_t utc;
    double value;
    double run = 0;
    double low = 0;
    double high = 0;
};

// Dots: a dot per point; Line: a line through them; Range: a stroke from low to high per point.
enum class SeriesStyle { Dots, Line, Range };
// What the horizontal axis counts: the time of a point, or its place among the span's runs.
enum class XAxis { ByTime, ByRun };
enum class Axis { Left, Right };

// What a time chart draws of one series: its legend caption, colour, how and against which axis.
struct TimeSeries {
    QString caption;
    QColor color;
    SeriesStyle style = SeriesStyle::Dots;
    Axis axis = Axis::Left;
    std::vector<TimePoint> points;
    bool daily = false; // each point stands for a day: the label under the pointer names the date alone
};

// How one value axis is labelled and bounded.
struct ValueAxis {
    QString unit;           // shown above the axis, e.g. "文字/分"
    bool fromZero = true;   // the axis starts at zero rather than at the smallest value
    double ceiling = 0;     // when above zero, the axis never goes beyond it (100 for percentages)
    QString valueUnit = {}; // after a value in the label under the pointer ("%"); the unit when empty
};

// The colours the charts use; the legend and the series share them.
inline const QColor kColorSpeed{31, 119, 180};
inline const QColor kColorTrend{230, 85, 13};
inline const QColor kColorAccuracy{49, 163, 84};
inline const QColor kColorPracticeBar{90, 140, 200};
inline const QColor kColorHoverLabel{255, 236, 179};

} // namespace progress
