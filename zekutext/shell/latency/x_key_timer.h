#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zekutext::latency {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// What a window reported after a key, until it had been quiet for a while.
struct KeyDamage {
    bool damaged = false;
    double lastMs = 0; // from sending the key press to the last damage report
    Clock::time_point lastAt;
    int reports = 0;
    long long pixels = 0; // sum of the reported rectangles, overlaps counted twice
};

// Sends keys to top-level windows of an X display through XTest and times their XDamage reports.
// Each watched window is told apart by the index Watch gives it.
class XKeyTimer {
public:
    // Connects to the display and checks for XTest and XDamage; null with the reason in `error`.
    static std::unique_ptr<XKeyTimer> Open(const char* display, std::string& error);
    ~XKeyTimer();
    XKeyTimer(const XKeyTimer&) = delete;
    XKeyTimer& operator=(const XKeyTimer&) = delete;

    // The viewable top-level window of a process, once it is there; 0 after the time.
    xcb_window_t FindWindow(pid_t pid, Ms timeout);
    // Starts reporting the window's damage; the index of the window.
    int Watch(xcb_window_t window);
    // Moves and resizes a window; true when the server has it at that geometry.
    bool Place(int window, int x, int y, int width, int height);
    void Focus(int window);
    // Waits until no watched window has been damaged for `quiet`, at most `limit`.
    void WaitQuiet(Ms quiet, Ms limit);
    // When the window next reports damage that no key asked for (its own timer), within `limit`.
    std::optional<Clock::time_point> AwaitUnasked(int window, Ms limit);

    // Presses and releases the key of a Latin-1 or function-key keysym in the focused window and
    // collects the window's damage until it has been quiet for `quiet` (at most `limit` in all).
    KeyDamage PressKey(int window, xcb_keysym_t keysym, Ms quiet, Ms limit);

private:
    struct Watched {
        xcb_window_t id;
        xcb_damage_damage_t damage;
    };
    struct Report {
        int window = -1;
        Clock::time_point at;
        long long pixels = 0;
    };

    XKeyTimer(xcb_connection_t* connection, int damageEvent);
    // The next damage report of a watched window before the deadline; window -1 when none came.
    Report NextReport(Clock::time_point deadline);
    xcb_keycode_t KeycodeOf(xcb_keysym_t keysym);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    int damageEvent_;
    std::vector<Watched> windows_;
};

// A key latency run's display with the program's window and the floor's found (each waited for up to
// 20 s) and watched, under the indexes `program` and `floor`.
struct WatchedPair {
    std::unique_ptr<XKeyTimer> x;
    int program = -1;
    int floor = -1;
};
// Null `x` when the display or a window is not there, after saying so on stderr as `tool`, with
// `programName` naming the program's window.
WatchedPair WatchProgramAndFloor(pid_t program, pid_t floor, const char* tool, const char* programName);

} // namespace zekutext::latency
