/*
 * Answers the practice logic's date and time questions from the system clock, with one shared
 * formatter behind both text methods.
 */
#include "practice/run_time_clock.h"

#include <cstring>
#include <ctime>

namespace zekutext {
namespace {

void FormatLocalNow(const char* format, char (&out)[9])
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Eight characters and the terminator fill the buffer exactly, so a failed conversion or
    // another length leaves 00/00/00 for date and time alike.
    if (localtime_r(&now, &local) == nullptr || std::strftime(out, sizeof out, format, &local) != 8)
        std::memcpy(out, "00/00/00", sizeof out);
}

} // namespace

void SystemRunTimeClock::Strdate(char (&out)[9]) { FormatLocalNow("%m/%d/%y", out); }

void SystemRunTimeClock::Strtime(char (&out)[9]) { FormatLocalNow("%H:%M:%S", out); }

TimeStamp SystemRunTimeClock::Ftime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<int>(now.tv_nsec / 1000000)};
}

std::int64_t SystemRunTimeClock::Time() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace zekutext
