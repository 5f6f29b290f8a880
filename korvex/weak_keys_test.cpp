/*
 * Checks the weighting and the draw of the weak-key lesson on made-up tallies, without a window or
 * a history file. WeighKeys turns the tallies into a plan, and DrawLesson draws fifty keys from it
 * with a seeded generator, so that a statistical check gives the same result on each run. Other
 * checks read the plan's weights directly or go through WeakestKeys.
 */
#include "weak_keys.h"

#include "key_table.h"
#include "lesson_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace korvex {
namespace {

constexpr int kLessonKeys = 50;
const std::string kThreeRows = LessonKeys(1 | 2 | 4); // A, Q and Z rows: 29 keys

history::KeyTally Tally(char key, int trials, int misses, std::int64_t msPerTrial = 300)
{
    return {KeyForChar(key), std::string(1, key), trials, misses, trials * msPerTrial};
}

// Every key of `keys` with 100 keystrokes: `weak` misses 40 of them, the others 2.
std::vector<history::KeyTally> OneWeakKey(const std::string& keys, char weak)
{
    std::vector<history::KeyTally> tallies;
    for (char key : keys) tallies.push_back(key == weak ? Tally(key, 60, 40) : Tally(key, 98, 2));
    return tallies;
}

// The keys of one lesson drawn from the plan with a generator of that seed.
std::string DrawLesson(const WeakKeyPlan& plan, unsigned seed)
{
    std::mt19937 generator(seed);
    // Masked to the 0 to 32767 that a RandomSource gives; the generator is held by reference, so
    // its state carries on from draw to draw.
    const RandomSource random = [&generator] { return static_cast<int>(generator() & 0x7FFF); };
    std::string drawn;
    char previous = '\0';
    for (int i = 0; i < kLessonKeys; ++i) drawn += previous = DrawWeakKey(plan, previous, random);
    return drawn;
}

long Count(const std::string& drawn, char key) { return std::count(drawn.begin(), drawn.end(), key); }

TEST(WeakKeysTest, AKeyMissedFortyPercentIsDrawnFarMoreOftenAndEveryRowStillComes)
{
    // Over these 29 keys the mean miss ratio is 96 / 2900, about 3.3 %. K then weighs about 12.1
    // and each other key about 1.6. As K cannot follow itself, it can be expected about 176 times
    // in 1000 draws, against a bound of 4 * 1000 / 29, about 138.
    const WeakKeyPlan plan = WeighKeys(kThreeRows, OneWeakKey(kThreeRows, 'K'));
    ASSERT_TRUE(plan.measured);
    constexpr int kLessons = 20;
    long weakDrawn = 0;
    for (unsigned seed = 1; seed <= kLessons; ++seed) {
        SCOPED_TRACE(seed);
        const std::string drawn = DrawLesson(plan, seed);
        weakDrawn += Count(drawn, 'K');
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](char c) {
                return kLessonRowKeys[row].find(c) != std::string_view::npos;
            })) << drawn;
        for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << drawn;
    }
    const double evenShare = static_cast<double>(kLessons * kLessonKeys) / static_cast<double>(kThreeRows.size());
    EXPECT_GT(static_cast<double>(weakDrawn), 4 * evenShare) << weakDrawn << " of " << kLessons * kLessonKeys;
}

TEST(WeakKeysTest, AKeyNeverSeenIsDrawnInEveryLesson)
{
    std::vector<history::KeyTally> tallies = OneWeakKey(kThreeRows, 'K');
    std::erase_if(tallies, [](const history::KeyTally& t) { return t.key == 'P'; });
    // V already has a tally from OneWeakKey. WeighKeys keeps the last one for a code, so this one
    // replaces it.
    tallies.push_back(Tally('V', 5, 0)); // seen, but not measured yet
    const WeakKeyPlan plan = WeighKeys(kThreeRows, tallies);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::string drawn = DrawLesson(plan, seed);
        EXPECT_GT(Count(drawn, 'P'), 0) << "seed " << seed << ": " << drawn;
    }
    auto weightOf = [&](char key) {
        return std::find_if(plan.keys.begin(), plan.keys.end(), [&](const KeyWeight& k) { return k.key == key; })
            ->weight;
    };
    // Not yet measured weighs as the weakest measured key, less as its trials come in.
    EXPECT_DOUBLE_EQ(weightOf('P'), weightOf('K'));
    EXPECT_GT(weightOf('V'), weightOf('A'));
    EXPECT_LT(weightOf('V'), weightOf('P'));
}

TEST(WeakKeysTest, ASlowKeyWeighsMoreThanAQuickOne)
{
    std::vector<history::KeyTally> tallies;
    // The misses are alike, so time alone decides: against a mean of about 309 ms, J weighs about
    // 5.6, F about 1.3 and the rest about 1.9.
    for (char key : kThreeRows) tallies.push_back(Tally(key, 100, 2, key == 'J' ? 700 : key == 'F' ? 150 : 300));
    const WeakKeyPlan plan = WeighKeys(kThreeRows, tallies);
    std::vector<char> byWeight;
    for (const KeyWeight& key : plan.keys) byWeight.push_back(key.key);
    std::stable_sort(byWeight.begin(), byWeight.end(), [&](char a, char b) {
        // The plan keeps the order of kThreeRows, so a position there is an index into its keys.
        auto weight = [&](char c) { return plan.keys[kThreeRows.find(c)].weight; };
        return weight(a) > weight(b);
    });
    EXPECT_EQ(byWeight.front(), 'J');
    EXPECT_EQ(byWeight.back(), 'F');
}

TEST(WeakKeysTest, WithoutHistoryTheKeysComeEvenlyFromTheChosenRows)
{
    const std::string keys = LessonKeys(4); // the Z row only
    // Tallies of keys outside the rows (the space bar, Enter, the A row) say nothing of these.
    const WeakKeyPlan plan = WeighKeys(keys, {Tally('A', 50, 10), {kVkSpace, "スペース", 80, 1, 9000}});
    EXPECT_FALSE(plan.measured);
    for (const KeyWeight& key : plan.keys) EXPECT_EQ(key.weight, 1.0);
    std::string all;
    for (unsigned seed = 1; seed <= 20; ++seed) all += DrawLesson(plan, seed);
    // Twenty lessons of 50 make 1000 draws, about 111 for each of the nine keys; counts from 72 to
    // 151 pass.
    for (char key : keys) EXPECT_NEAR(static_cast<double>(Count(all, key)), 1000.0 / 9, 40) << key;
    EXPECT_EQ(all.find_first_not_of(keys), std::string::npos);
}

TEST(WeakKeysTest, TheSameSeedDrawsTheSameLesson)
{
    const WeakKeyPlan plan = WeighKeys(kThreeRows, OneWeakKey(kThreeRows, 'K'));
    EXPECT_EQ(DrawLesson(plan, 7), DrawLesson(plan, 7));
    EXPECT_NE(DrawLesson(plan, 7), DrawLesson(plan, 8));
}

TEST(WeakKeysTest, OneKeyLeftIsDrawnEvenAfterItself)
{
    const WeakKeyPlan plan = WeighKeys("A", {});
    EXPECT_EQ(DrawLesson(plan, 1), std::string(kLessonKeys, 'A'));
}

TEST(WeakKeysTest, TheWeakestKeysWithEnoughTrialsComeWeakestFirst)
{
    std::vector<history::KeyTally> tallies = OneWeakKey(LessonKeys(kAllLessonRows), 'K');
    for (history::KeyTally& tally : tallies) {
        if (tally.key == '7') tally = Tally('7', 80, 20);
        // Letters and digits share their code with the character, punctuation does not, hence the
        // lookup here.
        if (tally.key == KeyForChar(';')) tally = Tally(';', 90, 10);
        if (tally.key == 'Q') tally = Tally('Q', 98, 2, 900);                     // slow
        // Fifteen misses give X a high miss ratio, but only trials count towards the minimum.
        if (tally.key == 'X') tally = Tally('X', history::kMinKeyTrials - 1, 15); // too few trials to judge
    }
    const std::vector<KeyWeight> weakest = WeakestKeys(tallies);
    ASSERT_EQ(weakest.size(), 5u);
    std::string keys;
    for (const KeyWeight& key : weakest) keys += key.key;
    EXPECT_EQ(keys[0], 'K');
    // The order among these three is left open, so they are sorted by character before the
    // comparison.
    std::string next = keys.substr(1, 3);
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, "7;Q") << keys;
    EXPECT_EQ(keys.find('X'), std::string::npos);
    // The raw figures, without the smoothing that goes into the weight: 40 / 100 and 60 * 300 /
    // 60.
    EXPECT_DOUBLE_EQ(weakest[0].missRatio, 0.4);
    EXPECT_DOUBLE_EQ(weakest[0].meanPressMs, 300);
    EXPECT_TRUE(WeakestKeys({Tally('A', 5, 5)}).empty());
}

} // namespace
} // namespace korvex
