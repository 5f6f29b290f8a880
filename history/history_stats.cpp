#include "history/history_stats.h"

#include <algorithm>
#include <cmath>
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
    const Sum room = std::numeric_limits<Sum>::max() - sum;
    sum = Sane(value) > room ? std::numeric_limits<Sum>::max() : sum + Sane(value);
}

} // namespace

Span LastDays(std::int64_t nowUtc, int days)
{
    if (days <= 0) return {0, nowUtc + 1};
    return {nowUtc + 1 - std::int64_t{days} * 24 * 60 * 60, nowUtc + 1};
}

Span SpanBefore(Span span)
{
    if (span.fromUtc <= 0) return {0, 0};
    return {span.fromUtc - (span.toUtc - span.fromUtc), span.fromUtc};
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
        if (points.size() > width) sum -= points[points.size() - 1 - width].speed;
        points.back().trend = sum / static_cast<double>(std::min(points.size(), width));
    }
    return points;
}

std::vector<AccuracyPoint> Accuracy(const std::vector<Run>& runs)
{
    std::vector<AccuracyPoint> points;
    for (const Run& run : runs) {
        if (run.characters <= 0 || run.imported) continue;
        const double share = static_cast<double>(Sane(run.misses)) / Sane(run.characters);
        points.push_back({run.startUtc, 1.0 - std::min(share, 1.0)});
    }
    return points;
}

std::vector<DayTotal> DailyTotals(const std::vector<Run>& runs)
{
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
    return std::llround(Sane(seconds, kMostSeconds) / 60);
}

std::vector<KeyTally> SumKeyTallies(const std::vector<Run>& runs)
{
    std::map<int, KeyTally> keys;
    for (const Run& run : runs) {
        for (const KeyTally& key : run.keys) {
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
    for (const KeyTally& key : before) previous.emplace(key.key, &key);
    std::vector<KeyMissRatio> ratios;
    for (const KeyTally& key : span) {
        if (key.trials <= 0) continue;
        const int misses = std::max(key.misses, 0);
        KeyMissRatio ratio{key.key, key.name, key.trials, misses, static_cast<double>(misses) / key.trials};
        const auto found = previous.find(key.key);
        const KeyTally* old = found == previous.end() ? nullptr : found->second;
        if (old && old->trials > 0) ratio.previousRatio = static_cast<double>(std::max(old->misses, 0)) / old->trials;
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
        entry.second.ratio = static_cast<double>(entry.second.misses) / entry.second.trials;
        result.push_back(std::move(entry.second));
    }
    return result;
}

std::vector<Confusion> TopConfusions(const std::vector<Run>& runs, std::size_t count)
{
    std::map<std::pair<std::string, std::string>, int> sums;
    for (const Run& run : runs) {
        for (const Confusion& confusion : run.confusions)
            if (confusion.count > 0) AddCount(sums[{confusion.expected, confusion.typed}], confusion.count);
    }
    std::vector<Confusion> top;
    for (const auto& [pair, sum] : sums) top.push_back({pair.first, pair.second, sum});
    // The map's order is expected, then typed: a stable sort by count keeps it for ties.
    std::stable_sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
    if (top.size() > count) top.resize(count);
    return top;
}

} // namespace history
