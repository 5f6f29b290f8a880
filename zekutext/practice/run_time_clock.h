#pragma once

#include <cstdint>

namespace zekutext {

// Calendar seconds and their milliseconds.
struct TimeStamp {
    std::int64_t seconds = 0;
    int millis = 0;
};

// The date and time services the practice logic needs, in the shapes the records use.
class RunTimeClock {
public:
    virtual ~RunTimeClock() = default;
    // Local date as MM/DD/YY.
    virtual void Strdate(char (&out)[9]) = 0;
    // Local time as HH:MM:SS.
    virtual void Strtime(char (&out)[9]) = 0;
    // Calendar time with milliseconds.
    virtual TimeStamp Ftime() = 0;
    // Calendar time in whole seconds.
    virtual std::int64_t Time() = 0;
};

// The system clock, local time.
class SystemRunTimeClock final : public RunTimeClock {
public:
    void Strdate(char (&out)[9]) override;
    void Strtime(char (&out)[9]) override;
    TimeStamp Ftime() override;
    std::int64_t Time() override;
};

} // namespace zekutext
