// How long a program takes to show its first frame and its finished window, and how much memory it
// holds then, beside a floor: a minimal Qt window of the same size with a Japanese label in the same
// IPA face. Every program is started and timed from its start to the end of the first burst of
// XDamage reports of its top-level window (the first frame), and to the last report before the
// window has stayed unchanged for the settling time (the finished window: a window may paint in
// several bursts, its frame first and its contents later); its resident memory is read then, and it
// is ended. The programs and their floors take turns round by round, and are measured by the same
// rules; the medians and their ratios are printed.
//   startup_time [--rounds N] [--settle MS] --floor FLOOR -- LABEL COMMAND [ARGS...] [-- LABEL ...]
// The floor is started as FLOOR WIDTH HEIGHT, at the size the program's window had in a first,
// uncounted round. The display is $DISPLAY, an X server of the caller's own with no other clients.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

constexpr Ms kStartLimit(20000);
constexpr Ms kFrameQuiet(8);     // the reports of one frame follow each other closely
constexpr Ms kSettleQuiet(1000); // no later burst of a window still being filled is that far apart
constexpr Ms kEndLimit(5000);

struct Program {
    std::string label;
    std::vector<std::string> command;
    int width = 0, height = 0; // of its window, learnt in the first round
    std::vector<double> ms, finishedMs, rssKb, floorMs, floorFinishedMs, floorRssKb;
};

struct Start {
    bool shown = false;
    double ms = 0;         // to the end of the first frame
    double finishedMs = 0; // to the last report before the window settled
    double rssKb = 0;
    int width = 0, height = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// VmRSS of a process in kB, 0 when it cannot be read.
double ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

class StartTimer {
public:
    explicit StartTimer(Ms settle) : settle_(settle) {}

    bool Open(std::string& error)
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            error = "cannot connect to the X display";
            return false;
        }
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) {
            error = "the X server has no DAMAGE extension";
            return false;
        }
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // New top-level windows, and their mapping, are reported to us.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        return true;
    }
    ~StartTimer()
    {
        if (connection_) xcb_disconnect(connection_);
    }

    // Starts the command, waits for its first frame and its finished window, notes the memory and
    // ends the program.
    Start Run(const std::vector<std::string>& command)
    {
        Drain();
        std::vector<char*> argv;
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const Clock::time_point started = Clock::now();
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        Start start;
        if (failed != 0) return start;
        start = AwaitFrames(started);
        if (start.shown) start.rssKb = ResidentKb(pid);
        End(pid);
        return start;
    }

private:
    struct Watched {
        xcb_window_t window;
        xcb_damage_damage_t damage;
        bool mapped;
    };

    // Events of earlier programs, and their damage objects, are gone before the next starts.
    void Drain()
    {
        for (const Watched& w : watched_) xcb_damage_destroy(connection_, w.damage);
        watched_.clear();
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    Watched* Find(xcb_window_t window)
    {
        for (Watched& w : watched_)
            if (w.window == window) return &w;
        return nullptr;
    }

    xcb_generic_event_t* NextEvent(Clock::time_point deadline)
    {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) return event;
            const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
            if (left <= 0 || xcb_connection_has_error(connection_)) return nullptr;
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(left) + 1);
        }
    }

    Start AwaitFrames(Clock::time_point started)
    {
        Start start;
        const Clock::time_point limit = started + kStartLimit;
        Clock::time_point deadline = limit;
        xcb_window_t shownWindow = XCB_WINDOW_NONE;
        Clock::time_point lastReport;
        bool firstFrameEnded = false;
        for (;;) {
            xcb_generic_event_t* event = NextEvent(deadline);
            if (!event) {
                if (shownWindow == XCB_WINDOW_NONE || firstFrameEnded || deadline >= limit) break;
                // The first burst is over; what follows until the window settles belongs to the same start.
                firstFrameEnded = true;
                start.ms = std::chrono::duration<double, std::milli>(lastReport - started).count();
                deadline = std::min(limit, lastReport + settle_);
                continue;
            }
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
                if (!created->override_redirect) {
                    // Watched from its creation, so that no frame drawn right after the map is missed.
                    const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                    xcb_damage_create(connection_, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                    xcb_flush(connection_);
                    watched_.push_back({created->window, damage, false});
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (Watched* w = Find(mapped->window)) w->mapped = true;
            } else if (type == damageEvent_) {
                const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                Watched* w = Find(notify->drawable);
                if (w && w->mapped && (shownWindow == XCB_WINDOW_NONE || shownWindow == w->window)) {
                    if (shownWindow == XCB_WINDOW_NONE) {
                        shownWindow = w->window;
                        start.width = notify->geometry.width;
                        start.height = notify->geometry.height;
                    }
                    lastReport = Clock::now();
                    deadline = std::min(limit, lastReport + (firstFrameEnded ? settle_ : kFrameQuiet));
                }
            }
            std::free(event);
        }
        if (shownWindow == XCB_WINDOW_NONE) return start;
        start.shown = true;
        start.finishedMs = std::chrono::duration<double, std::milli>(lastReport - started).count();
        if (!firstFrameEnded) start.ms = start.finishedMs; // still drawing at the limit
        return start;
    }

    static void End(pid_t pid)
    {
        kill(pid, SIGTERM);
        const Clock::time_point deadline = Clock::now() + kEndLimit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return;
            }
            std::this_thread::sleep_for(Ms(2));
        }
    }

    Ms settle_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    int damageEvent_ = 0;
    std::vector<Watched> watched_;
};

bool ParseArguments(int argc, char* argv[], int& rounds, int& settleMs, std::string& floor,
                    std::vector<Program>& programs)
{
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--floor") == 0 && i + 1 < argc)
            floor = argv[++i];
        else
            return false;
    }
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
            continue;
        }
        Program& program = programs.back();
        if (program.label.empty())
            program.label = argv[i];
        else
            program.command.emplace_back(argv[i]);
    }
    if (rounds < 1 || settleMs <= kFrameQuiet.count() || floor.empty() || programs.empty()) return false;
    return std::all_of(programs.begin(), programs.end(), [](const Program& p) { return !p.command.empty(); });
}

} // namespace

int main(int argc, char* argv[])
{
    int rounds = 15;
    int settleMs = static_cast<int>(kSettleQuiet.count());
    std::string floor;
    std::vector<Program> programs;
    if (!ParseArguments(argc, argv, rounds, settleMs, floor, programs)) {
        std::fprintf(stderr, "usage: startup_time [--rounds N] [--settle MS] --floor FLOOR -- LABEL COMMAND "
                             "[ARGS...] [-- LABEL COMMAND ...]\n");
        return 2;
    }
    StartTimer timer{Ms(settleMs)};
    std::string error;
    if (!timer.Open(error)) {
        std::fprintf(stderr, "startup_time: %s\n", error.c_str());
        return 1;
    }
    const auto floorCommand = [&](const Program& p) {
        return std::vector<std::string>{floor, std::to_string(p.width), std::to_string(p.height)};
    };
    // The first round warms the caches and learns each window's size; it is not counted.
    for (Program& p : programs) {
        const Start start = timer.Run(p.command);
        if (!start.shown) {
            std::fprintf(stderr, "startup_time: %s showed no window\n", p.label.c_str());
            return 1;
        }
        p.width = start.width;
        p.height = start.height;
        timer.Run(floorCommand(p));
    }
    for (int round = 0; round < rounds; ++round) {
        for (Program& p : programs) {
            // The floor goes first in even rounds and second in odd ones.
            for (int turn = 0; turn < 2; ++turn) {
                const bool floorTurn = (turn == 0) == (round % 2 == 0);
                const Start start = timer.Run(floorTurn ? floorCommand(p) : p.command);
                if (!start.shown) continue;
                (floorTurn ? p.floorMs : p.ms).push_back(start.ms);
                (floorTurn ? p.floorFinishedMs : p.finishedMs).push_back(start.finishedMs);
                (floorTurn ? p.floorRssKb : p.rssKb).push_back(start.rssKb);
            }
        }
    }

    std::printf("start-up beside the floor (a Qt window of the same size with a Japanese label in IPAGothic), "
                "%d rounds, medians: to the first frame, and to the finished window (the last damage before "
                "%d ms without any); RSS at the finished window\n",
                rounds, settleMs);
    std::printf("%-22s %11s %9s %9s %7s %9s %9s %7s %9s %9s %9s\n", "", "window", "first ms", "floor ms", "ratio",
                "done ms", "floor ms", "ratio", "RSS MB", "floor MB", "RSS diff");
    bool all = true;
    for (const Program& p : programs) {
        if (p.ms.empty() || p.floorMs.empty()) {
            std::fprintf(stderr, "startup_time: no frame of %s\n", p.ms.empty() ? p.label.c_str() : "the floor");
            all = false;
            continue;
        }
        const double ms = Median(p.ms), floorMs = Median(p.floorMs);
        const double done = Median(p.finishedMs), floorDone = Median(p.floorFinishedMs);
        const double rss = Median(p.rssKb) / 1024, floorRss = Median(p.floorRssKb) / 1024;
        const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
        std::printf("%-22s %11s %9.1f %9.1f %6.2fx %9.1f %9.1f %6.2fx %9.1f %9.1f %+9.1f\n", p.label.c_str(),
                    size.c_str(), ms, floorMs, floorMs > 0 ? ms / floorMs : 0, done, floorDone,
                    floorDone > 0 ? done / floorDone : 0, rss, floorRss, rss - floorRss);
    }
    return all ? 0 : 1;
}
