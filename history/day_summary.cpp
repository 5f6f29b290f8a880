/*
 * Sums runs into a day's summary by merging: AddRun makes a summary of a single run and hands it
 * to AddDay, which joins two summaries, so that single runs and whole texts add up by one rule.
 * ClampDay is for summaries read from storage and has to run before they are merged, since merging
 * counts on figures that are in range and not negative. Means and accuracies are worked out from
 * the sums when asked for.
 */
#include "history/day_summary.h"

#include "history/history_stats.h"

#include <algorithm>
#include <limits>

namespace history {
namespace {

// NaN fails the comparison and becomes 0, and infinity becomes the bound.
double Sane(double value, double bound) { return value > 0 ? std::min(value, bound) : 0; }
int Sane(int value) { return std::clamp(value, 0, kMaxCount); }

// Whether `misses` over `characters` is a larger share than `otherMisses` over `otherCharacters`;
// exact, since both counts stay below kMaxCount.
bool LargerShare(int misses, int characters, int otherMisses, int otherCharacters)
{
    // Multiplying crosswise avoids a division by zero characters. 3 misses of 100 against 5 of 200
    // compares 600 with 500, so the first share is larger; equal shares give false.
    return std::int64_t{misses} * otherCharacters > std::int64_t{otherMisses} * characters;
}

template <typename Sum> void AddCount(Sum& sum, long long value)
{
    // The sum stops at its type's maximum instead of overflowing: an int at 2147483600 has room
    // for 47, so adding 100 gives 2147483647.
    const long long room = static_cast<long long>(std::numeric_limits<Sum>::max()) - sum;
    sum = value > room ? std::numeric_limits<Sum>::max() : static_cast<Sum>(sum + value);
}

} // namespace

void AddRun(DaySummary& day, const Run& run)
{
    DaySummary one;
    one.date = std::string(LocalDateOf(run.startLocal));
    one.firstUtc = one.lastUtc = run.startUtc;
    one.runs = 1;
    one.seconds = Sane(run.seconds, kMaxRunSeconds);
    one.characters = Sane(run.characters);
    // An aborted run still counts in the runs, time and characters, but its speed is left out.
    if (!run.aborted) {
        one.finished = 1;
        one.speedSum = one.speedMin = one.speedMax = Sane(run.speed, kMaxSpeed);
    }
    if (!run.imported && one.characters + Sane(run.misses) > 0) { // a run with keystrokes, as Accuracy() takes it
        one.judged = 1;
        one.judgedCharacters = one.characters;
        one.misses = Sane(run.misses);
        one.worstCharacters = one.bestCharacters = Sane(run.characters);
        one.worstMisses = one.bestMisses = Sane(run.misses);
    }
    AddDay(day, one);
}

void AddDay(DaySummary& day, const DaySummary& other)
{
    if (other.runs <= 0) return;
    if (day.runs <= 0) {
        day = other;
        return;
    }
    day.firstUtc = std::min(day.firstUtc, other.firstUtc);
    day.lastUtc = std::max(day.lastUtc, other.lastUtc);
    if (other.finished > 0) {
        // The 0 of a day without a finished run is no speed; taken into the minimum it would stay
        // there.
        day.speedMin = day.finished > 0 ? std::min(day.speedMin, other.speedMin) : other.speedMin;
        day.speedMax = day.finished > 0 ? std::max(day.speedMax, other.speedMax) : other.speedMax;
    }
    if (other.judged > 0) {
        if (day.judged <= 0 ||
            LargerShare(other.worstMisses, other.worstCharacters, day.worstMisses, day.worstCharacters)) {
            day.worstCharacters = other.worstCharacters;
            day.worstMisses = other.worstMisses;
        }
        if (day.judged <= 0 ||
            LargerShare(day.bestMisses, day.bestCharacters, other.bestMisses, other.bestCharacters)) {
            day.bestCharacters = other.bestCharacters;
            day.bestMisses = other.bestMisses;
        }
    }
    // The counts are raised last, because the tests above ask whether `day` had finished or judged
    // runs before this merge.
    AddCount(day.runs, other.runs);
    AddCount(day.finished, other.finished);
    AddCount(day.judged, other.judged);
    day.seconds += other.seconds;
    day.speedSum += other.speedSum;
    AddCount(day.characters, other.characters);
    AddCount(day.judgedCharacters, other.judgedCharacters);
    AddCount(day.misses, other.misses);
}

void ClampDay(DaySummary& day)
{
    // The order matters: later bounds are made from runs, finished, judged, characters and
    // speedMin, so each of these is clamped before it is used.
    day.runs = Sane(day.runs);
    day.finished = std::clamp(day.finished, 0, day.runs);
    day.judged = std::clamp(day.judged, 0, day.runs);
    day.seconds = Sane(day.seconds, day.runs * kMaxRunSeconds);
    const long long most = static_cast<long long>(day.runs) * kMaxCount;
    day.characters = std::clamp<long long>(day.characters, 0, most);
    day.judgedCharacters = std::clamp<long long>(day.judgedCharacters, 0, day.characters);
    day.misses = std::clamp<long long>(day.misses, 0, static_cast<long long>(day.judged) * kMaxCount);
    day.speedSum = Sane(day.speedSum, day.finished * kMaxSpeed);
    day.speedMin = Sane(day.speedMin, kMaxSpeed);
    day.speedMax = std::clamp(day.speedMax, day.speedMin, kMaxSpeed);
    for (int* count : {&day.worstCharacters, &day.worstMisses, &day.bestCharacters, &day.bestMisses})
        *count = Sane(*count);
}

double AccuracyOf(long long characters, long long misses) { return KeystrokeAccuracy(characters, misses); }

double MeanSpeed(const DaySummary& day) { return day.finished > 0 ? day.speedSum / day.finished : 0; }
double DayAccuracy(const DaySummary& day) { return AccuracyOf(day.judgedCharacters, day.misses); }
double WorstAccuracy(const DaySummary& day) { return AccuracyOf(day.worstCharacters, day.worstMisses); }
double BestAccuracy(const DaySummary& day) { return AccuracyOf(day.bestCharacters, day.bestMisses); }

} // namespace history
