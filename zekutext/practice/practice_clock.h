#pragma once

#include "practice/run_time_clock.h"

namespace zekutext {

// The count and clock of one practice run.
struct PracticeClock {
    int typedCount = 0;        // correct characters; accepted line ends do not count
    bool clockRunning = false; // from the first correct character until the run is reset
    TimeStamp startStamp;
    double elapsed = 0;      // seconds since startStamp at the last measurement
    double shownSeconds = 0; // whole seconds while typing, the exact time after the finish
    int lastShownSecond = 0;
    bool exactTime = false; // set at the finish: the time shows two decimals
    double cpm = 0;
    double wpm = 0; // always cpm / 5
};

// Seconds from start to now; 0 when now lies before start.
double ElapsedSeconds(const TimeStamp& start, const TimeStamp& now);
// The whole part, truncated toward zero.
double TruncateSeconds(double x);
// Characters per minute; 0 for no time.
double CharsPerMinute(int count, double seconds);

struct HoursMinutesSeconds {
    int hours;
    int minutes;
    int seconds;
};
HoursMinutesSeconds SplitSeconds(int seconds);
int HmsToSeconds(int hours, int minutes, int seconds);

} // namespace zekutext
