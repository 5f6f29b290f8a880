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

} // namespace progress
