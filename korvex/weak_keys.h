#pragma once

#include "history/history_run.h"
#include "history/history_stats.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The weighting of the weak-key lesson: which keys of the lesson rows the learner should practise,
// from the learner's recent history. Plain functions over plain data.
namespace korvex {

// How far back the weak-key lesson and its list look into the history.
constexpr int kWeakKeyDays = 30;

// A random source as the platform gives one: 0 to 32767 a call.
using RandomSource = std::function<int()>;

struct KeyWeight {
    char key = '\0';        // the lesson's character: 'A', '1', ';'
    std::uint16_t code = 0; // its virtual-key code, the key's index in the history
    int trials = 0;         // right keystrokes in the span
    int misses = 0;
    std::int64_t pressMs = 0;
    double missRatio = 0;   // misses / (trials + misses); 0 without keystrokes
    double meanPressMs = 0; // pressMs / trials; 0 without trials
    double weight = 1;      // the key's chance in the draw, relative to the others
};

struct WeakKeyPlan {
    std::vector<KeyWeight> keys; // in the order of the lesson's keys
    bool measured = false;       // false: none of the keys in the history, all weigh the same
};

// Weighs each of the lesson characters `keys` by the tallies of its key (text runs and lessons
// alike, summed by physical key).
WeakKeyPlan WeighKeys(std::string_view keys, const std::vector<history::KeyTally>& tallies);

// Draws one key of the plan by its weight, never `previous` (the key just drawn) when the plan
// has another; the random source is asked twice.
char DrawWeakKey(const WeakKeyPlan& plan, char previous, const RandomSource& random);

// The `count` weakest keys of all four lesson rows that have at least `minTrials` trials, weakest
// first, weighed as the lesson weighs them.
std::vector<KeyWeight> WeakestKeys(const std::vector<history::KeyTally>& tallies, std::size_t count = 5,
                                   int minTrials = history::kMinKeyTrials);

} // namespace korvex
