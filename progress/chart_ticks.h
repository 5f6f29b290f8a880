#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace progress {

// A mark on the time axis: where it stands (seconds since the epoch) and its date or time caption.
struct TimeTick {
    std::int64_t utc;
    QString label;
};

// Round values from at or below `low` to at or above `high`, at most about `maxTicks` of them, spaced
// 1, 2 or 5 times a power of ten.
std::vector<double> ValueTicks(double low, double high, int maxTicks);

// Marks at local minute, hour, day, week, month or year boundaries inside [fromUtc, toUtc], the finest step that
// yields at most `maxTicks`; the captions are local dates (or times for spans under two days).
std::vector<TimeTick> TimeTicks(std::int64_t fromUtc, std::int64_t toUtc, int maxTicks);

// The number text of a tick value: no decimals when the step is whole, one or two otherwise.
QString TickText(double value, double step);

// The ticks of an axis of durations, at steps a clock reads (1, 2, 5, 10, 15, 20, 30 seconds or
// minutes, 1, 2, 3, 6, 12, 24 hours), counted in the unit of the step.
struct DurationTicks {
    std::vector<double> ticks; // in units, from 0
    QString unit;              // "秒", "分" or "時間"
    double unitSeconds = 1;
};
// From 0 to at or above `highSeconds`, the finest step that needs at most `maxTicks` ticks (at least 2).
DurationTicks DurationTicksFor(double highSeconds, int maxTicks);

// A duration, rounded to the second: minutes and seconds under an hour ("0分18秒"), hours and
// minutes from an hour on ("1時間05分"); what is no time at all is "0分00秒".
QString DurationText(double seconds);

} // namespace progress
