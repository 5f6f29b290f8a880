#pragma once

namespace zekutext {

constexpr int kPracticeTimerId = 3;
constexpr int kTimerPeriod = 1000; // milliseconds

// What the practice logic needs of the window that hosts it.
class PracticeView {
public:
    virtual ~PracticeView() = default;
    // Starts (or restarts) a periodic timer; its ticks come back as TimerTick calls for that id.
    virtual void StartTimer(int id, int periodMs) = 0;
    virtual void StopTimer(int id) = 0;
    // Asks the message loop to end the program with this exit code.
    virtual void PostQuitMessage(int exitCode) = 0;
};

} // namespace zekutext
