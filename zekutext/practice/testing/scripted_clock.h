/*
 * Gives the program a clock whose timestamp stands still until Advance is called or a test assigns
 * it. The date and time strings are separate and do not follow Advance.
 */
#pragma once

#include "practice/run_time_clock.h"

#include <cmath>
#include <cstring>
#include <string>

namespace zekutext::testing {

// A clock that shows what the test sets and moves only when told to.
class ScriptedClock final : public RunTimeClock {
public:
    TimeStamp now{1'000'000'000, 0};
    std::string date = "03/09/01"; // MM/DD/YY
    std::string time = "22:56:30";

    void Advance(double seconds)
    {
        long long millis = now.millis + std::llround(seconds * 1000);
        now.seconds += millis / 1000;
        now.millis = static_cast<int>(millis % 1000);
        // Moving back from 0 ms by 0.25 s gives -250, which becomes 750 ms of the second before.
        if (now.millis < 0) {
            now.millis += 1000;
            now.seconds -= 1;
        }
    }

    void Strdate(char (&out)[9]) override { Copy(date, out); }
    void Strtime(char (&out)[9]) override { Copy(time, out); }
    TimeStamp Ftime() override { return now; }
    std::int64_t Time() override { return now.seconds; }

private:
    static void Copy(const std::string& text, char (&out)[9])
    {
        // Copying at most 8 bytes leaves the ninth as the terminating zero.
        std::memset(out, 0, sizeof out);
        std::memcpy(out, text.data(), text.size() < 8 ? text.size() : 8);
    }
};

} // namespace zekutext::testing
