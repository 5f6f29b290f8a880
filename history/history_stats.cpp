/*
 * Computes calendar spans, trends, accuracies, totals, key ratios and confusion lists from runs
 * handed in by the caller. Counts to be summed go through AddCount, which bounds each with Sane
 * and stops the sum at its type's maximum. Grouping uses std::map, so days and keys come out in
 * order without a further sort; ISO dates sort as text just as they do in time. Nothing is kept
 * between calls, but the span functions depend on the process's time zone.
 */
#include "history/history_stats.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <utility>

namespace history {
namespace {

// A figure of a run as the reader believes it: 0 … bound, and 0 for NaN (runs may come from anywhere).
double Sane(double value, double bound) { return value > 0 ? std::min(value, bound) : 0; }
int Sane(int value) { return std::clamp(value, 0, kMaxCount); }

// Adds a count, stopping at the largest value of the sum's type rather than overflowing.
template <typename Sum> void AddCount(Sum& sum, int value)
{
    // The room is worked out first because the addition itself could overflow: an int sum of
    // 2,140,000,000 has room for 7,483,647, so adding 10,000,000 gives the maximum. The sum must
    // not be negative, or this subtraction would overflow.
    const Sum room = std::numeric_limits<Sum>::max() - sum;
    sum = Sane(value) > room ? std::numeric_limits<Sum>::max() : sum + Sane(value);
}

// The local date and time of a moment.
std::tm LocalDate(std::int64_t utc)
{
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The number of a calendar date, counted in days, so that two dates' difference is the days between.
std::int64_t DayNumber(std::tm date)
{
    date.tm_hour = date.tm_min = date.tm_sec = 0;
    // timegm reads the date as UTC, where every day has 86400 seconds, so changes of the clocks do
    // not disturb the count.
    const std::int64_t seconds = timegm(&date);
    // Rounds down for dates before 1970 too: 1969-12-31 is -86400 seconds and gives day -1.
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

// The first moment of the local day `date`, whose day of the month may lie past either end of its
// month (0 is the last day of the month before). mktime finds it by the zone's own rules, so a day of
// 23 or 25 hours begins where its clock shows midnight, or where it shows 1:00 when the clocks skip
// midnight.
std::int64_t LocalMidnight(std::tm date)
{
    date.tm_hour = date.tm_min = date.tm_sec = 0;
    // Makes mktime decide about summer time for this date. The flag copied from another day would
    // put midnight an hour off when the clocks changed in between.
    date.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&date));
}

} // namespace

double KeystrokeAccuracy(long long right, long long misses)
{
    // Both counts become doubles before they are added, as two large long long values would
    // overflow.
    const double hits = static_cast<double>(std::max(right, 0LL));
    const double all = hits + static_cast<double>(std::max(misses, 0LL));
    return all > 0 ? hits / all : 1;
}

double MissRatio(long long right, long long misses)
{
    const double missed = static_cast<double>(std::max(misses, 0LL));
    const double all = static_cast<double>(std::max(right, 0LL)) + missed;
    return all > 0 ? missed / all : 0;
}

Span LastDays(std::int64_t nowUtc, int days)
{
    // The end is exclusive, so one second more keeps a run that starts at nowUtc inside the span.
    if (days <= 0) return {0, nowUtc + 1};
    std::tm first = LocalDate(nowUtc);
    // May leave the month: 30 days up to 1 April give day -28, which mktime turns into 3 March.
    first.tm_mday -= days - 1;
    return {std::min(LocalMidnight(first), nowUtc), nowUtc + 1};
}

Span SpanBefore(Span span)
{
    if (span.fromUtc <= 0) return {0, 0};
    const std::tm from = LocalDate(span.fromUtc);
    // Counts the days from the first to the last second inside the span. The end is exclusive,
    // hence the minus one: a span ending at midnight does not touch the day that begins there. The
    // max gives an empty span one day.
    const std::int64_t days = DayNumber(LocalDate(std::max(span.toUtc - 1, span.fromUtc))) - DayNumber(from) + 1;
    std::tm first = from;
    // The clamp keeps the narrowing to int in range when the span's ends are absurdly far apart.
    first.tm_mday -= static_cast<int>(std::clamp<std::int64_t>(days, 1, 1'000'000));
    return {std::min(LocalMidnight(first), span.fromUtc), span.fromUtc};
}

std::vector<TrendPoint> SpeedTrend(const std::vector<Run>& runs, int window)
{
    std::vector<TrendPoint> points;
    const std::size_t width = static_cast<std::size_t>(std::max(window, 1));
    double sum = 0;
    for (const Run& run : runs) {
        if (run.aborted) continue;
        points.push_back({run.startUtc, Sane(run.speed, kMaxSpeed), 0});
        sum += points.back().speed;
        // Drops the speed that has just left the window. With width 3 and speeds 1, 2, 3, 4 the
        // fourth point takes away index 0, leaving 9 / 3 = 3.
        if (points.size() > width) sum -= points[points.size() - 1 - width].speed;
        points.back().trend = sum / static_cast<double>(std::min(points.size(), width));
    }
    return points;
}

std::vector<AccuracyPoint> Accuracy(const std::vector<Run>& runs)
{
    std::vector<AccuracyPoint> points;
    for (const Run& run : runs) {
        // An imported run's misses are stored as 0 and would read as perfect accuracy.
        if (run.imported || Sane(run.characters) + Sane(run.misses) <= 0) continue;
        points.push_back({run.startUtc, KeystrokeAccuracy(Sane(run.characters), Sane(run.misses))});
    }
    return points;
}

std::vector<DayTotal> DailyTotals(const std::vector<Run>& runs)
{
    // std::less<> lets find take the string_view, so a string is built only for a day not seen
    // yet.
    std::map<std::string, DayTotal, std::less<>> days;
    for (const Run& run : runs) {
        const std::string_view date = LocalDateOf(run.startLocal);
        auto found = days.find(date);
        if (found == days.end()) found = days.emplace(std::string(date), DayTotal{std::string(date)}).first;
        DayTotal& day = found->second;
        AddCount(day.runs, 1);
        day.seconds += Sane(run.seconds, kMaxRunSeconds);
        AddCount(day.characters, run.characters);
    }
    std::vector<DayTotal> totals;
    for (auto& entry : days) totals.push_back(std::move(entry.second));
    return totals;
}

Totals SumTotals(const std::vector<Run>& runs)
{
    Totals totals;
    for (const Run& run : runs) {
        AddCount(totals.runs, 1);
        totals.seconds += Sane(run.seconds, kMaxRunSeconds);
        AddCount(totals.characters, run.characters);
    }
    return totals;
}

long long RoundedMinutes(double seconds)
{
    // Far beyond any history, and far inside what llround can give.
    constexpr double kMostSeconds = 1e15;
    // Halves round up, so 90 seconds are 2 minutes; the bound keeps infinity away from llround.
    return std::llround(Sane(seconds, kMostSeconds) / 60);
}

std::vector<KeyTally> SumKeyTallies(const std::vector<Run>& runs)
{
    std::map<int, KeyTally> keys;
    for (const Run& run : runs) {
        for (const KeyTally& key : run.keys) {
            // The first run to hold a key gives its caption; later captions for the same index are
            // ignored.
            KeyTally& sum = keys.try_emplace(key.key, KeyTally{key.key, key.name}).first->second;
            AddCount(sum.trials, key.trials);
            AddCount(sum.misses, key.misses);
            sum.pressMs += key.pressMs;
        }
    }
    std::vector<KeyTally> tallies;
    for (auto& entry : keys) tallies.push_back(std::move(entry.second));
    return tallies;
}

std::vector<KeyMissRatio> KeyMissRatios(const std::vector<KeyTally>& span, const std::vector<KeyTally>& before,
                                        int minTrials)
{
    std::map<int, const KeyTally*> previous;
    // The pointers refer to the caller's vector, which outlives this map. If a key occurs twice,
    // its first entry counts.
    for (const KeyTally& key : before) previous.emplace(key.key, &key);
    std::vector<KeyMissRatio> ratios;
    for (const KeyTally& key : span) {
        if (key.trials <= 0) continue;
        const int misses = std::max(key.misses, 0);
        KeyMissRatio ratio{key.key, key.name, key.trials, misses, MissRatio(key.trials, misses)};
        const auto found = previous.find(key.key);
        const KeyTally* old = found == previous.end() ? nullptr : found->second;
        // One earlier trial is enough to show the old ratio, while a verdict needs minTrials on
        // both sides.
        if (old && old->trials > 0) ratio.previousRatio = MissRatio(old->trials, old->misses);
        if (old && key.trials >= minTrials && old->trials >= minTrials) {
            const double difference = ratio.ratio - ratio.previousRatio;
            ratio.change = std::abs(difference) < kSameRatioBand ? Change::Same
                           : difference < 0                      ? Change::Better
                                                                 : Change::Worse;
        }
        ratios.push_back(std::move(ratio));
    }
    std::sort(ratios.begin(), ratios.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return ratios;
}

std::vector<KeyMissRatio> KeyMissRatios(const std::vector<Run>& span, const std::vector<Run>& before, int minTrials)
{
    // Summing comes first, so minTrials is held against a key's trials in the whole span and not
    // in one run.
    return KeyMissRatios(SumKeyTallies(span), SumKeyTallies(before), minTrials);
}

std::vector<KeyDay> KeyMissRatioByDay(const std::vector<Run>& runs, int key)
{
    std::map<std::string, KeyDay, std::less<>> days;
    for (const Run& run : runs) {
        for (const KeyTally& tally : run.keys) {
            if (tally.key != key || tally.trials <= 0) continue;
            const std::string_view date = LocalDateOf(run.startLocal);
            auto found = days.find(date);
            if (found == days.end()) found = days.emplace(std::string(date), KeyDay{std::string(date)}).first;
            AddCount(found->second.trials, tally.trials);
            AddCount(found->second.misses, tally.misses);
        }
    }
    std::vector<KeyDay> result;
    for (auto& entry : days) {
        // Taken from the day's sums, so a run with more keystrokes weighs more than a short one.
        entry.second.ratio = MissRatio(entry.second.trials, entry.second.misses);
        result.push_back(std::move(entry.second));
    }
    return result;
}

std::vector<Confusion> TopConfusions(const std::vector<Run>& runs, std::size_t count)
{
    std::map<std::pair<std::string, std::string>, int> sums;
    for (const Run& run : runs) {
        // Counts of zero or less are skipped before the lookup, because operator[] would add the
        // pair with a sum of 0.
        for (const Confusion& confusion : run.confusions)
            if (confusion.count > 0) AddCount(sums[{confusion.expected, confusion.typed}], confusion.count);
    }
    std::vector<Confusion> top;
    for (const auto& [pair, sum] : sums) top.push_back({pair.first, pair.second, sum});
    // The map's order is expected, then typed: a stable sort by count keeps it for ties.
    std::stable_sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    // Only ever shortens; resize on a smaller list would pad it with empty confusions.
    if (top.size() > count) top.resize(count);
    return top;
}

} // namespace history
