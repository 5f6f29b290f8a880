// How long zekutext takes to show a key, as the learner sees it: from an XTest key press to the
// last XDamage report of its window, beside the floor window, which answers each key with a full
// update that draws nothing. The two take turns key by key, so that both see the same load.
//   zekutext_key_latency ZEKUTEXT_PID FLOOR_PID [--rounds N] [--quiet MS] [--line TEXT]
// zekutext must show its title screen, with practice text 1 made of 8 N + 5 or more lines of TEXT;
// the display is $DISPLAY, at least twice as wide as a 3840 x 2160 window. Ends with 1 when a
// measure got no damage reports at all.

#include "latency_stats.h"
#include "x_key_timer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zekutext::latency {
namespace {

constexpr int kLargeWidth = 3840;
constexpr int kLargeHeight = 2160;
constexpr int kSmallWidth = 962;
constexpr int kSmallHeight = 602;
constexpr int kScrollRow = 5; // the line end of this practice row and of every later one scrolls
constexpr xcb_keysym_t kEscape = 0xff1b;
constexpr Ms kSettle(30); // a focus change may repaint; what it drew ends before a key
constexpr Ms kKeyLimit(3000);
constexpr Ms kTickPeriod(1000);
constexpr int kMaxRounds = 200; // the practice text lasts for this many

struct Options {
    pid_t zekutext = 0;
    pid_t floor = 0;
    int rounds = 30;
    Ms quiet{60};
    std::string line = "abc";
};

struct Measure {
    const char* name;
    std::vector<double> zekutext, floor;
    std::vector<double> pixels; // of zekutext's reports
};

class KeyLatencyBench {
public:
    KeyLatencyBench(XKeyTimer& x, const Options& options, int zekutext, int floor)
        : x_(x), options_(options), zekutext_(zekutext), floor_(floor)
    {
    }

    // Every measure, each with at most the given rounds of samples of both windows.
    bool Run();
    void Report() const;

private:
    struct Sample {
        KeyDamage damage;
        bool clean = true;
    };

    Sample Send(int window, xcb_keysym_t keysym);
    // Waits, while zekutext's clock runs, until its next tick leaves room for a key.
    void KeepClearOfTick();
    // Sends the key to zekutext and then to the floor and keeps the clean samples.
    void Pair(Measure& measure, xcb_keysym_t keysym);
    void Keep(Measure& measure, bool zekutextSide, const Sample& sample);
    bool PlaceBoth(int width, int height);
    // Types one practice line and its line end, taking the samples the measures still need.
    void TypeLine(Measure* characters, Measure* lineEnds);

    XKeyTimer& x_;
    const Options& options_;
    int zekutext_, floor_;
    int focused_ = -1;
    int row_ = 0; // zekutext's practice row
    bool ticking_ = false;
    std::optional<Clock::time_point> tick_;
    int discarded_ = 0; // spoilt by a tick
    int undamaged_ = 0;
    int tickWaits_ = 0;
    Measure screenChange_{"full screen change 3840 x 2160", {}, {}, {}};
    Measure lineEnd_{"line end that scrolls 3840 x 2160", {}, {}, {}};
    Measure largeChar_{"correct character 3840 x 2160", {}, {}, {}};
    Measure smallChar_{"correct character 962 x 602", {}, {}, {}};
};

KeyLatencyBench::Sample KeyLatencyBench::Send(int window, xcb_keysym_t keysym)
{
    if (focused_ != window) {
        x_.Focus(window);
        focused_ = window;
        x_.WaitQuiet(kSettle, kKeyLimit);
    }
    KeepClearOfTick();
    Sample sample{x_.PressKey(window, keysym, options_.quiet, kKeyLimit)};
    sample.clean = sample.damage.damaged;
    // A tick of zekutext's clock within the key's time would be taken for the key's last report
    // (zekutext) or load the server (floor).
    if (ticking_ && tick_ && sample.damage.lastAt + options_.quiet > *tick_ + kTickPeriod) sample.clean = false;
    return sample;
}

void KeyLatencyBench::KeepClearOfTick()
{
    if (!ticking_) return;
    const Ms room = options_.quiet * 2 + Ms(200);
    if (tick_ && Clock::now() + room < *tick_ + kTickPeriod) return;
    tick_ = x_.AwaitUnasked(zekutext_, kTickPeriod * 3 / 2);
    if (!tick_) {
        std::fprintf(stderr, "zekutext's clock does not tick; keys are sent without waiting for it\n");
        ticking_ = false;
        return;
    }
    ++tickWaits_;
    x_.WaitQuiet(Ms(10), kKeyLimit); // the rest of the tick's reports
}

void KeyLatencyBench::Keep(Measure& measure, bool zekutextSide, const Sample& sample)
{
    if (!sample.damage.damaged) {
        ++undamaged_;
        return;
    }
    if (!sample.clean) {
        ++discarded_;
        return;
    }
    (zekutextSide ? measure.zekutext : measure.floor).push_back(sample.damage.lastMs);
    if (zekutextSide) measure.pixels.push_back(static_cast<double>(sample.damage.pixels));
}

void KeyLatencyBench::Pair(Measure& measure, xcb_keysym_t keysym)
{
    Keep(measure, true, Send(zekutext_, keysym));
    Keep(measure, false, Send(floor_, keysym));
}

bool KeyLatencyBench::PlaceBoth(int width, int height)
{
    const bool placed = x_.Place(zekutext_, 0, 0, width, height) && x_.Place(floor_, kLargeWidth, 0, width, height);
    x_.WaitQuiet(Ms(200), Ms(10000));
    focused_ = -1;
    return placed;
}

void KeyLatencyBench::TypeLine(Measure* characters, Measure* lineEnds)
{
    for (std::size_t i = 0; i < options_.line.size(); ++i) {
        const auto keysym = static_cast<unsigned char>(options_.line[i]);
        // The line's first character may start the clock; the second is a plain correct character.
        if (characters && ticking_ && i == 1)
            Pair(*characters, keysym);
        else
            Send(zekutext_, keysym);
        ticking_ = true;
    }
    if (lineEnds && row_ >= kScrollRow)
        Pair(*lineEnds, ' ');
    else
        Send(zekutext_, ' ');
    if (row_ < kScrollRow) ++row_;
}

bool KeyLatencyBench::Run()
{
    const std::size_t rounds = static_cast<std::size_t>(options_.rounds);
    if (!PlaceBoth(kLargeWidth, kLargeHeight)) {
        std::fprintf(stderr, "the windows cannot be given %d x %d pixels beside each other\n", kLargeWidth,
                     kLargeHeight);
        return false;
    }
    Send(zekutext_, ' '); // the title screen leads to the menu
    for (std::size_t round = 0; round < rounds; ++round) {
        Pair(screenChange_, '1');
        Send(zekutext_, kEscape); // ends the run
        Send(zekutext_, kEscape); // back to the menu
    }

    Send(zekutext_, '1');
    // Enough lines for every sample, with room for those a tick spoils, and never the whole text.
    const int lineLimit = 4 * options_.rounds + kScrollRow;
    int lines = 0;
    for (; lines < lineLimit && (largeChar_.zekutext.size() < rounds || lineEnd_.zekutext.size() < rounds); ++lines)
        TypeLine(largeChar_.zekutext.size() < rounds ? &largeChar_ : nullptr,
                 lineEnd_.zekutext.size() < rounds ? &lineEnd_ : nullptr);

    if (!PlaceBoth(kSmallWidth, kSmallHeight)) {
        std::fprintf(stderr, "the windows cannot be given %d x %d pixels\n", kSmallWidth, kSmallHeight);
        return false;
    }
    for (int more = 0; more < 4 * options_.rounds && smallChar_.zekutext.size() < rounds; ++more)
        TypeLine(&smallChar_, nullptr);

    bool seen = true;
    for (const Measure* measure : {&screenChange_, &lineEnd_, &largeChar_, &smallChar_}) {
        if (measure->zekutext.empty() || measure->floor.empty()) {
            std::fprintf(stderr, "%s: no damage reports of %s\n", measure->name,
                         measure->zekutext.empty() ? "zekutext" : "the floor");
            seen = false;
        }
    }
    return seen;
}

void KeyLatencyBench::Report() const
{
    std::printf("zekutext key latency beside the floor: ms from the key to the last damage report, %d rounds, "
                "quiet after %lld ms\n",
                options_.rounds, static_cast<long long>(options_.quiet.count()));
    std::printf("%-38s %9s %8s %9s %8s %7s %7s %11s %9s\n", "", "zekutext", "p99", "floor", "p99", "ratio", "p99",
                "difference", "pixels");
    for (const Measure* measure : {&screenChange_, &lineEnd_, &largeChar_, &smallChar_}) {
        const double zekutext = Median(measure->zekutext);
        const double floor = Median(measure->floor);
        const double zekutextP99 = Percentile(measure->zekutext, 99);
        const double floorP99 = Percentile(measure->floor, 99);
        std::printf("%-38s %9.2f %8.2f %9.2f %8.2f %6.2fx %6.2fx %+10.2f %9.0f\n", measure->name, zekutext, zekutextP99,
                    floor, floorP99, floor > 0 ? zekutext / floor : 0, floorP99 > 0 ? zekutextP99 / floorP99 : 0,
                    zekutext - floor, Median(measure->pixels));
    }
    std::printf("(medians; ratio and difference of the medians; pixels: median damaged area of zekutext's key; "
                "%d waits for a tick of zekutext's clock, %d samples spoilt by a tick and %d keys without "
                "damage left out)\n",
                tickWaits_, discarded_, undamaged_);
}

bool ParseOptions(int argc, char* argv[], Options& options)
{
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--rounds") == 0 && hasValue) {
            options.rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--quiet") == 0 && hasValue) {
            options.quiet = Ms(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--line") == 0 && hasValue) {
            options.line = argv[++i];
        } else if (argv[i][0] != '-' && positional < 2) {
            (positional++ == 0 ? options.zekutext : options.floor) = static_cast<pid_t>(std::atol(argv[i]));
        } else {
            return false;
        }
    }
    return positional == 2 && options.zekutext > 0 && options.floor > 0 && options.rounds > 0 &&
           options.rounds <= kMaxRounds && options.quiet.count() > 0 && options.line.size() >= 2;
}

} // namespace
} // namespace zekutext::latency

int main(int argc, char* argv[])
{
    using namespace zekutext::latency;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: zekutext_key_latency ZEKUTEXT_PID FLOOR_PID [--rounds N] [--quiet MS] "
                             "[--line TEXT]\n");
        return 2;
    }
    const WatchedPair watched =
        WatchProgramAndFloor(options.zekutext, options.floor, "zekutext_key_latency", "zekutext");
    if (!watched.x) return 1;
    KeyLatencyBench bench(*watched.x, options, watched.program, watched.floor);
    const bool seen = bench.Run();
    bench.Report();
    return seen ? 0 : 1;
}
