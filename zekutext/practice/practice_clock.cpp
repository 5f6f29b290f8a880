/*
 * Arithmetic for the practice clock, without any state of its own.
 */
#include "practice/practice_clock.h"

#include <cmath>

namespace zekutext {

double ElapsedSeconds(const TimeStamp& start, const TimeStamp& now)
{
    // The millisecond part may be negative: from 100 s 900 ms to 102 s 100 ms is -0.8 + 2 = 1.2.
    double seconds = (now.millis - start.millis) / 1000.0 + static_cast<double>(now.seconds - start.seconds);
    return seconds < 0 ? 0 : seconds;
}

double TruncateSeconds(double x) { return std::trunc(x); }

double CharsPerMinute(int count, double seconds) { return seconds == 0 ? 0 : count / seconds * 60; }

// 3725 seconds give 1, 62 % 60 = 2, and 5.
HoursMinutesSeconds SplitSeconds(int seconds) { return {seconds / 3600, seconds / 60 % 60, seconds % 60}; }

int HmsToSeconds(int hours, int minutes, int seconds) { return hours * 3600 + minutes * 60 + seconds; }

} // namespace zekutext
