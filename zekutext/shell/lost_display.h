#pragma once

#include <functional>

namespace zekutext {

// Qt ends the process on its own when the connection to the display server breaks: on X11 with
// exit(1), which still runs the exit handlers, on Wayland with _exit(1) right after its warning
// "The Wayland connection broke". While a guard lives, both ways first call `saveRecords`, which
// must touch no window (there is none to show anything in) and must itself see to doing its
// work only once. One guard at a time.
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
