#pragma once

#include "history/history_run.h"

#include <cstdint>
#include <string>
#include <vector>

// What the progress window shows, computed from the runs of a span (as HistoryStore::Runs returns
// them, oldest first). Plain functions over plain data.
namespace history {

constexpr int kTrendWindow = 10;        // runs in the moving average
constexpr int kMinKeyTrials = 20;       // fewer trials of a key in a span: no better/worse for it
constexpr double kSameRatioBand = 0.01; // miss ratios closer than this count as the same

// The largest figures believed of one run, and of one day's sums of a key or a confusion: a history
// may hold rows made by hand or damaged, and whatever lies beyond these is read as the bound, whatever
// lies below zero (or is no number at all) as zero. Sums of them stop at the largest value of their type.
constexpr double kMaxRunSeconds = 24 * 60 * 60; // a run lasts at most a day
constexpr int kMaxCount = 10'000'000;           // characters, misses, trials, a confusion's count
constexpr double kMaxSpeed = 100'000;           // in either program's unit
constexpr int kMaxPressMs = 86'400'000;         // a key's time to press in one run or on one day

// The one rule for what a learner reads as accuracy and as a miss ratio: both count keystrokes, the
// right ones (a run's characters, a key's trials) and the misses, so that both stay within 0 … 1
// however many misses there are. Counts below zero (a damaged row) count as zero.
// right / (right + misses); 1 without keystrokes.
double KeystrokeAccuracy(long long right, long long misses);
// misses / (right + misses); 0 without keystrokes.
double MissRatio(long long right, long long misses);

// A span of time, fromUtc <= t < toUtc.
struct Span {
    std::int64_t fromUtc = 0;
    std::int64_t toUtc = 0;
};
// The last `days` local calendar days up to `nowUtc`: today and the days − 1 before it, from local
// midnight, however long the days are across a change of the clocks; days <= 0 means all time
// (fromUtc 0).
Span LastDays(std::int64_t nowUtc, int days);
// As many calendar days as `span` touches, just before it, from local midnight (empty for an all-time
// span).
Span SpanBefore(Span span);

struct TrendPoint {
    std::int64_t startUtc = 0;
    double speed = 0;
    double trend = 0; // mean speed of this run and up to window − 1 runs before it
};
// One point per run that is not aborted.
std::vector<TrendPoint> SpeedTrend(const std::vector<Run>& runs, int window = kTrendWindow);

struct AccuracyPoint {
    std::int64_t startUtc = 0;
    double accuracy = 0; // KeystrokeAccuracy(characters, misses)
};
// One point per run with keystrokes; imported runs (misses unknown) have none.
std::vector<AccuracyPoint> Accuracy(const std::vector<Run>& runs);

struct DayTotal {
    std::string date; // local date "2026-12-22" of the runs' start
    int runs = 0;
    double seconds = 0;
    long long characters = 0;
};
// The days that have runs, in date order.
std::vector<DayTotal> DailyTotals(const std::vector<Run>& runs);

struct Totals {
    int runs = 0;
    double seconds = 0;
    long long characters = 0;
};
Totals SumTotals(const std::vector<Run>& runs);
// Seconds as whole minutes, rounded, for the totals line; 0 for what is no time at all.
long long RoundedMinutes(double seconds);

enum class Change { Better, Worse, Same, NoComparison };

struct KeyMissRatio {
    int key = 0;
    std::string name;
    int trials = 0;
    int misses = 0;
    double ratio = 0;         // MissRatio(trials, misses) in the span
    double previousRatio = 0; // the same in the span before (0 without trials there)
    Change change = Change::NoComparison;
};
// Each key with trials in `span`, by key index, against the same key in `before`. A key with fewer
// than minTrials trials in either span is NoComparison; ratios within kSameRatioBand are Same.
std::vector<KeyMissRatio> KeyMissRatios(const std::vector<KeyTally>& span, const std::vector<KeyTally>& before,
                                        int minTrials = kMinKeyTrials);
// The same from the runs' own key tallies (runs read with details).
std::vector<KeyMissRatio> KeyMissRatios(const std::vector<Run>& span, const std::vector<Run>& before,
                                        int minTrials = kMinKeyTrials);
// The keys' tallies summed over the runs, by key index.
std::vector<KeyTally> SumKeyTallies(const std::vector<Run>& runs);

struct KeyDay {
    std::string date; // local date "2026-12-22"
    int trials = 0;
    int misses = 0;
    double ratio = 0; // MissRatio(trials, misses)

    bool operator==(const KeyDay&) const = default;
};
// One key's miss ratio per local day, days with trials of the key only.
std::vector<KeyDay> KeyMissRatioByDay(const std::vector<Run>& runs, int key);

// The `count` most frequent confusions summed over the runs: most first, ties by expected, then typed.
std::vector<Confusion> TopConfusions(const std::vector<Run>& runs, std::size_t count = 10);

} // namespace history
