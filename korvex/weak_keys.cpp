#include "weak_keys.h"

#include "key_table.h"
#include "lesson_rows.h"

#include <algorithm>
#include <map>

namespace korvex {
namespace {

// The weighting, in the manner of adaptive trainers that drill what the learner is slowest and
// least sure at, relative to the learner's own average over the lesson's keys:
//
//   miss score  = smoothed miss ratio of the key / the keys' mean miss ratio (at least 2 %)
//   time score  = smoothed mean time to press of the key / the keys' mean time to press
//   weight      = miss score + time score²
//
// A key of average accuracy and speed weighs 2. A key that misses ten times as often as the others
// weighs about 11, one that takes twice as long 5: times spread far less than miss ratios, so time
// counts squared. The floor of 2 % under the mean miss ratio keeps a learner who hardly misses from
// being drilled on a key of one stray miss. Smoothing adds kPriorKeystrokes keystrokes at the mean,
// so that a key seen a few times is not judged on them alone. A key with fewer than kMinKeyTrials
// trials has not been measured yet: it weighs at least as the weakest measured key, less as its
// trials come in, so that the lesson measures it. The key just drawn is not drawn again at once.
constexpr double kPriorKeystrokes = 10;
constexpr double kMissRatioFloor = 0.02;

struct Sums {
    long long trials = 0;
    long long misses = 0;
    long long pressMs = 0;
};

} // namespace

WeakKeyPlan WeighKeys(std::string_view keys, const std::vector<history::KeyTally>& tallies)
{
    std::map<int, const history::KeyTally*> byCode;
    for (const history::KeyTally& tally : tallies) byCode[tally.key] = &tally;

    WeakKeyPlan plan;
    Sums all;
    for (char key : keys) {
        KeyWeight weight;
        weight.key = key;
        weight.code = static_cast<std::uint16_t>(KeyForChar(key));
        if (const auto found = byCode.find(weight.code); found != byCode.end()) {
            weight.trials = std::max(found->second->trials, 0);
            weight.misses = std::max(found->second->misses, 0);
            weight.pressMs = std::max<std::int64_t>(found->second->pressMs, 0);
        }
        weight.missRatio = history::MissRatio(weight.trials, weight.misses);
        if (weight.trials > 0) weight.meanPressMs = static_cast<double>(weight.pressMs) / weight.trials;
        all.trials += weight.trials;
        all.misses += weight.misses;
        all.pressMs += weight.pressMs;
        plan.keys.push_back(weight);
    }
    plan.measured = all.trials + all.misses > 0;
    if (!plan.measured) return plan; // every key weighs 1: an even draw

    const double meanRatio = history::MissRatio(all.trials, all.misses);
    const double meanTime = all.trials > 0 ? static_cast<double>(all.pressMs) / static_cast<double>(all.trials) : 0;
    double weakestMeasured = 0;
    double heaviest = 0;
    for (KeyWeight& key : plan.keys) {
        const double ratio = (key.misses + kPriorKeystrokes * meanRatio) / (key.trials + key.misses + kPriorKeystrokes);
        const double missScore = ratio / std::max(meanRatio, kMissRatioFloor);
        double timeScore = 1;
        if (meanTime > 0)
            timeScore = (static_cast<double>(key.pressMs) + kPriorKeystrokes * meanTime) /
                        (key.trials + kPriorKeystrokes) / meanTime;
        key.weight = missScore + timeScore * timeScore;
        heaviest = std::max(heaviest, key.weight);
        if (key.trials >= history::kMinKeyTrials) weakestMeasured = std::max(weakestMeasured, key.weight);
    }
    const double floor = weakestMeasured > 0 ? weakestMeasured : heaviest;
    for (KeyWeight& key : plan.keys) {
        if (key.trials >= history::kMinKeyTrials) continue;
        const double unmeasured = 1.0 - static_cast<double>(key.trials) / history::kMinKeyTrials;
        key.weight = std::max(key.weight, floor * unmeasured);
    }
    return plan;
}

char DrawWeakKey(const WeakKeyPlan& plan, char previous, const RandomSource& random)
{
    if (plan.keys.empty()) return '\0';
    const bool another =
        std::any_of(plan.keys.begin(), plan.keys.end(), [&](const KeyWeight& k) { return k.key != previous; });
    auto counts = [&](const KeyWeight& k) { return !another || k.key != previous; };
    double total = 0;
    for (const KeyWeight& key : plan.keys)
        if (counts(key)) total += key.weight;
    // Thirty bits of the two draws, a point in [0, total).
    const unsigned high = static_cast<unsigned>(random()) & 0x7FFF;
    const unsigned low = static_cast<unsigned>(random()) & 0x7FFF;
    double point = static_cast<double>(high << 15 | low) / static_cast<double>(1u << 30) * total;
    const KeyWeight* last = nullptr;
    for (const KeyWeight& key : plan.keys) {
        if (!counts(key)) continue;
        last = &key;
        if (point < key.weight) return key.key;
        point -= key.weight;
    }
    return last->key; // rounding left a little of the total
}

std::vector<KeyWeight> WeakestKeys(const std::vector<history::KeyTally>& tallies, std::size_t count, int minTrials)
{
    const WeakKeyPlan plan = WeighKeys(LessonKeys(kAllLessonRows), tallies);
    std::vector<KeyWeight> measured;
    for (const KeyWeight& key : plan.keys)
        if (key.trials >= minTrials) measured.push_back(key);
    std::stable_sort(measured.begin(), measured.end(),
                     [](const KeyWeight& a, const KeyWeight& b) { return a.weight > b.weight; });
    if (measured.size() > count) measured.resize(count);
    return measured;
}

} // namespace korvex
