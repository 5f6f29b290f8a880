#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zekutext {

// A step that runs once and is never cut short by a second caller. Qt reports a broken Wayland
// connection from more than one thread and ends the process as soon as any report returns, so a
// caller that comes while the step runs on another thread must not return before the step is done.
class OnceAndWhole {
public:
    // Runs `step` when no caller has run it yet and returns true. Any later caller returns false:
    // at once when the step is done, or when it calls from inside the step on the same thread (a
    // warning logged while saving), which would otherwise wait on itself; after the step is done
    // when it runs on another thread.
    bool Run(const std::function<void()>& step);

private:
    enum class State { NotRun, Running, Done };

    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::NotRun;
    std::thread::id runner_;
};

// Qt ends the process on its own when the connection to the display server breaks: on X11 with
// exit(1), which still runs the exit handlers, on Wayland with _exit(1) right after its warning
// "The Wayland connection broke". While a guard lives, both ways first call `saveRecords`, which
// must touch no window (there is none to show anything in) and must itself see to doing its
// work only once and wholly (see OnceAndWhole). One guard at a time.
class LostDisplayGuard {
public:
    explicit LostDisplayGuard(std::function<void()> saveRecords);
    ~LostDisplayGuard();
    LostDisplayGuard(const LostDisplayGuard&) = delete;
    LostDisplayGuard& operator=(const LostDisplayGuard&) = delete;

private:
    std::function<void()> saveRecords_;
};

} // namespace zekutext
