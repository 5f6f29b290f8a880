// How long Korvex takes to show a key of a text run, as the learner sees it: from an XTest key press
// (and its release) to the last XDamage report of its window, beside the floor window, which
// answers each key with one fill of each rectangle Korvex repaints. The two take turns key by key,
// between the ticks of Korvex's one-second timer.
//   korvex_key_latency KORVEX_PID FLOOR_PID [--rounds N] [--quiet MS] [--line TEXT]
// Korvex must be in a text run (its countdown may still be on) of lines of TEXT, lower-case letters;
// the display is $DISPLAY. Ends with 1 when either window got no damage reports at all.

#include "latency_stats.h"
#include "x_key_timer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zekutext::latency;

constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr Ms kSettle(30);
constexpr Ms kKeyLimit(3000);
constexpr Ms kTickPeriod(1000);
constexpr Ms kCountdown(4500); // the run's four-second countdown, with room

struct Options {
    pid_t korvex = 0;
    pid_t floor = 0;
    int rounds = 30;
    Ms quiet{60};
    std::string line = "abababababababababababababababab";
};

class KeyLatencyBench {
public:
    KeyLatencyBench(XKeyTimer& x, const Options& options, int korvex, int floor)
        : x_(x), options_(options), korvex_(korvex), floor_(floor)
    {
    }

    bool Run()
    {
        std::this_thread::sleep_for(kCountdown);
        x_.WaitQuiet(Ms(100), Ms(3000));
        const std::size_t rounds = static_cast<std::size_t>(options_.rounds);
        for (int keys = 0; keys < 8 * options_.rounds && korvex_ms_.size() < rounds; ++keys) {
            if (column_ == options_.line.size()) {
                Send(korvex_, kReturn); // the line end, not measured
                column_ = 0;
                continue;
            }
            const auto keysym = static_cast<unsigned char>(options_.line[column_++]);
            const Sample korvex = Send(korvex_, keysym);
            const Sample floor = Send(floor_, keysym);
            if (!korvex.damage.damaged || !floor.damage.damaged) {
                ++undamaged_;
                continue;
            }
            if (!korvex.clean || !floor.clean) {
                ++discarded_;
                continue;
            }
            korvex_ms_.push_back(korvex.damage.lastMs);
            floor_ms_.push_back(floor.damage.lastMs);
            korvexPixels_.push_back(static_cast<double>(korvex.damage.pixels));
            korvexReports_.push_back(korvex.damage.reports);
            floorPixels_.push_back(static_cast<double>(floor.damage.pixels));
            floorReports_.push_back(floor.damage.reports);
        }
        if (korvex_ms_.empty()) std::fprintf(stderr, "no key was shown by both windows\n");
        return !korvex_ms_.empty();
    }

    void Report() const
    {
        std::printf("Korvex key latency beside the floor: ms from the key to the last damage report, %zu keys, "
                    "quiet after %lld ms\n",
                    korvex_ms_.size(), static_cast<long long>(options_.quiet.count()));
        std::printf("%-30s %8s %8s %8s %8s %7s %7s %9s %9s %8s %9s\n", "", "Korvex", "p99", "floor", "p99", "ratio",
                    "p99", "pixels", "floor px", "reports", "floor rep");
        const double korvex = Median(korvex_ms_), floor = Median(floor_ms_);
        const double korvexP99 = Percentile(korvex_ms_, 99), floorP99 = Percentile(floor_ms_, 99);
        std::printf("%-30s %8.2f %8.2f %8.2f %8.2f %6.2fx %6.2fx %9.0f %9.0f %8.0f %9.0f\n", "letter key of a text run",
                    korvex, korvexP99, floor, floorP99, floor > 0 ? korvex / floor : 0,
                    floorP99 > 0 ? korvexP99 / floorP99 : 0, Median(korvexPixels_), Median(floorPixels_),
                    Median(korvexReports_), Median(floorReports_));
        std::printf(
            "(medians; pixels and reports: damaged area and damage reports of a key's press and release, overlaps "
            "counted twice; %d waits for a tick of Korvex's timer, %d pairs spoilt by a tick, %d without damage)\n",
            tickWaits_, discarded_, undamaged_);
    }

private:
    struct Sample {
        KeyDamage damage;
        bool clean = true;
    };

    Sample Send(int window, xcb_keysym_t keysym)
    {
        if (focused_ != window) {
            x_.Focus(window);
            focused_ = window;
            x_.WaitQuiet(kSettle, kKeyLimit);
        }
        KeepClearOfTick();
        Sample sample{x_.PressKey(window, keysym, options_.quiet, kKeyLimit)};
        // A tick within the key's time would be taken for the key's last report, or load the server.
        if (tick_ && sample.damage.lastAt + options_.quiet > *tick_ + kTickPeriod) sample.clean = false;
        return sample;
    }

    // Waits, while Korvex's timer runs, until its next tick leaves room for a pair of keys.
    void KeepClearOfTick()
    {
        if (!ticking_) return;
        const Ms room = options_.quiet * 4 + Ms(200);
        if (tick_ && Clock::now() + room < *tick_ + kTickPeriod) return;
        tick_ = x_.AwaitUnasked(korvex_, kTickPeriod * 3 / 2);
        if (!tick_) {
            std::fprintf(stderr, "Korvex's timer does not tick; keys are sent without waiting for it\n");
            ticking_ = false;
            return;
        }
        ++tickWaits_;
        x_.WaitQuiet(Ms(10), kKeyLimit);
    }

    XKeyTimer& x_;
    const Options& options_;
    int korvex_, floor_;
    int focused_ = -1;
    std::size_t column_ = 0;
    bool ticking_ = true;
    std::optional<Clock::time_point> tick_;
    int tickWaits_ = 0, discarded_ = 0, undamaged_ = 0;
    std::vector<double> korvex_ms_, floor_ms_, korvexPixels_, floorPixels_, korvexReports_, floorReports_;
};

bool ParseOptions(int argc, char* argv[], Options& options)
{
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--rounds") == 0 && hasValue)
            options.rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--quiet") == 0 && hasValue)
            options.quiet = Ms(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--line") == 0 && hasValue)
            options.line = argv[++i];
        else if (argv[i][0] != '-' && positional < 2)
            (positional++ == 0 ? options.korvex : options.floor) = static_cast<pid_t>(std::atol(argv[i]));
        else
            return false;
    }
    return positional == 2 && options.korvex > 0 && options.floor > 0 && options.rounds > 0 &&
           options.quiet.count() > 0 && !options.line.empty();
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: korvex_key_latency KORVEX_PID FLOOR_PID [--rounds N] [--quiet MS] [--line TEXT]\n");
        return 2;
    }
    const WatchedPair watched = WatchProgramAndFloor(options.korvex, options.floor, "korvex_key_latency", "Korvex");
    if (!watched.x) return 1;
    // Side by side at the main window's size, so that neither covers the other.
    watched.x->Place(watched.program, 0, 0, 370, 240);
    watched.x->Place(watched.floor, 400, 0, 370, 240);
    KeyLatencyBench bench(*watched.x, options, watched.program, watched.floor);
    const bool seen = bench.Run();
    bench.Report();
    return seen ? 0 : 1;
}
