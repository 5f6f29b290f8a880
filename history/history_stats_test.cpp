/*
 * Checks the statistics on runs built in memory, without a database. At and WithKeys make the
 * runs, and several tests walk a table of cases, with SCOPED_TRACE naming the one that failed. The
 * span test sets a time zone for each case, since the conversions read the zone of the process.
 * The expected figures are mostly small enough to work out by hand, and the last test feeds
 * extreme values through nearly every function to check the bounds.
 */
#include "history/history_stats.h"
#include "trainer_testing/zone_scope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace history {
namespace {

// The run lasts 60 seconds so that totals are easy to count. startUtc and startLocal need not
// agree: trends and accuracies carry the first, sums by day read the second.
history::Run At(std::int64_t startUtc, std::string startLocal, double speed, int characters = 100, int misses = 0)
{
    history::Run run;
    run.startUtc = startUtc;
    run.startLocal = std::move(startLocal);
    run.speed = speed;
    run.characters = characters;
    run.misses = misses;
    run.seconds = 60;
    return run;
}

// Every run made here starts on 2026-12-22, so a test that needs another day overwrites
// startLocal.
history::Run WithKeys(std::vector<KeyTally> keys)
{
    history::Run run = At(0, "2026-12-22T10:00:00+09:00", 1);
    run.keys = std::move(keys);
    return run;
}

using trainer_testing::ZoneScope;

// 7 and 30 days are calendar days from local midnight, today among them, whatever the clocks do.
TEST(HistoryStats, SpansAreCalendarDaysFromLocalMidnight)
{
    struct Case {
        const char* what;
        const char* zone;
        std::int64_t nowUtc;
        int days;
        const char* from;   // local start of the span
        const char* before; // local start of the span before
    };
    // A POSIX zone rule: the sign is reversed, so CET-1 lies one hour ahead of UTC. Summer time
    // runs from the last Sunday of March to the last Sunday of October, when the clocks go back at
    // 3:00.
    constexpr const char* kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
    constexpr const char* kSkipsMidnight = "BRT3BRST,M11.1.0/0,M2.3.0/0"; // clocks go from 0:00 to 1:00
    // The offsets show which side of a clock change each start lies on. In the last case three
    // days up to 3 November begin on the 1st at 1:00, as that day has no 0:00, and the three days
    // before begin on 29 October at an ordinary midnight.
    const Case cases[] = {
        {"a week in Tokyo", "JST-9", 1798153200 /* 2026-12-25 08:00 */, 7, "2026-12-19T00:00:00+09:00",
         "2026-12-12T00:00:00+09:00"},
        {"one day is today", "JST-9", 1798153200, 1, "2026-12-25T00:00:00+09:00", "2026-12-24T00:00:00+09:00"},
        {"a week over the spring change", kCet, 1775037600 /* 2026-04-01 12:00 */, 7, "2026-03-26T00:00:00+01:00",
         "2026-03-19T00:00:00+01:00"},
        {"a month over the spring change", kCet, 1775037600, 30, "2026-03-03T00:00:00+01:00",
         "2026-02-01T00:00:00+01:00"},
        {"the day of the autumn change", kCet, 1792969199 /* 2026-10-25 23:59:59 */, 1, "2026-10-25T00:00:00+02:00",
         "2026-10-24T00:00:00+02:00"},
        {"a day whose midnight is skipped", kSkipsMidnight, 1793714400 /* 2026-11-03 12:00 */, 3,
         "2026-11-01T01:00:00-02:00", "2026-10-29T00:00:00-03:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A named object, so it lives to the end of the pass; LastDays, SpanBefore and
        // LocalTimeText must all see the same zone.
        const ZoneScope zone(c.zone);
        const Span span = LastDays(c.nowUtc, c.days);
        EXPECT_EQ(LocalTimeText(span.fromUtc), c.from);
        EXPECT_EQ(span.toUtc, c.nowUtc + 1) << "a run at this very second is in the span";
        // Built from the span just computed, as a caller would do it. The two must meet exactly,
        // so that no run is counted twice or falls between them.
        const Span before = SpanBefore(span);
        EXPECT_EQ(LocalTimeText(before.fromUtc), c.before);
        EXPECT_EQ(before.toUtc, span.fromUtc);
    }
    const ZoneScope zone(kCet);
    EXPECT_EQ(LastDays(1792969199, 1).toUtc - LastDays(1792969199, 1).fromUtc, 25 * 3600)
        << "the day the clocks go back is one day of 25 hours";
    // Zero days means all time, whose start of 0 makes SpanBefore return an empty span.
    EXPECT_EQ(LastDays(1'000'000, 0).fromUtc, 0);
    const Span beforeAll = SpanBefore(LastDays(1'000'000, 0));
    EXPECT_EQ(beforeAll.fromUtc, beforeAll.toUtc) << "nothing comes before all time";
}

// Accuracy and a miss ratio count keystrokes, so both stay within 0 … 1.
TEST(HistoryStats, AccuracyAndMissRatioCountKeystrokes)
{
    struct Case {
        long long right;
        long long misses;
        double accuracy;
        double missRatio;
    };
    // In the last row the counts would overflow if added as integers; as doubles they are equal
    // and give one half.
    const Case cases[] = {
        {1, 1, 0.5, 0.5},                   // one hit and one miss is half, not all
        {50, 444, 50.0 / 494, 444.0 / 494}, // a lesson of many misses stays above zero
        {200, 0, 1, 0},
        {0, 7, 0, 1},
        {0, 0, 1, 0},   // no keystrokes: nothing missed
        {-5, -9, 1, 0}, // a damaged row's counts below zero are none
        {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(), 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " right, " << c.misses << " misses");
        EXPECT_DOUBLE_EQ(KeystrokeAccuracy(c.right, c.misses), c.accuracy);
        EXPECT_DOUBLE_EQ(MissRatio(c.right, c.misses), c.missRatio);
    }
}

TEST(HistoryStats, MovingAverageTrend)
{
    struct Case {
        const char* what;
        std::vector<double> speeds;
        std::vector<bool> aborted;
        int window;
        std::vector<double> trend;
    };
    // In the third case the aborted 99 takes no place in the window either: the second point
    // averages 10 and 20 to 15.
    const Case cases[] = {
        {"fills up, then slides", {1, 2, 3, 4, 5}, {}, 3, {1, 1.5, 2, 3, 4}},
        {"window of one is the speed", {4, 2, 6}, {}, 1, {4, 2, 6}},
        {"aborted runs are no points", {10, 99, 20}, {false, true, false}, 2, {10, 15}},
        {"no runs", {}, {}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<history::Run> runs;
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            runs.push_back(At(static_cast<std::int64_t>(i), "2026-12-22T10:00:00+09:00", c.speeds[i]));
            // An empty list means that no run was aborted; the index check comes first so that the
            // list is not read past its end.
            runs.back().aborted = i < c.aborted.size() && c.aborted[i];
        }
        std::vector<double> trend;
        for (const TrendPoint& point : SpeedTrend(runs, c.window)) trend.push_back(point.trend);
        // Stops the test on a wrong length, before the loop would index past the shorter list.
        ASSERT_EQ(trend.size(), c.trend.size());
        for (std::size_t i = 0; i < trend.size(); ++i) EXPECT_DOUBLE_EQ(trend[i], c.trend[i]) << "point " << i;
    }
}

TEST(HistoryStats, AccuracyOfEachRunWithKeystrokesButNoImportedOne)
{
    // startUtc numbers the runs, so the points show which were kept. Run 2 has no keystrokes and
    // run 4 is marked as imported below, which leaves 1, 3, 5 and 6; the first has 190 right of
    // 200, or 0.95.
    std::vector<history::Run> runs{At(1, "", 1, 190, 10), At(2, "", 1, 0, 0),    At(3, "", 1, 50, 50),
                                   At(4, "", 1, 100),     At(5, "", 1, 50, 444), At(6, "", 1, 0, 3)};
    runs[3].imported = true; // its misses are not known
    const std::vector<AccuracyPoint> points = Accuracy(runs);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].startUtc, 1);
    EXPECT_DOUBLE_EQ(points[0].accuracy, 0.95);
    EXPECT_EQ(points[1].startUtc, 3);
    EXPECT_DOUBLE_EQ(points[1].accuracy, 0.5);
    EXPECT_EQ(points[2].startUtc, 5);
    EXPECT_DOUBLE_EQ(points[2].accuracy, 50.0 / 494) << "444 misses over 50 keys";
    EXPECT_EQ(points[3].startUtc, 6);
    EXPECT_DOUBLE_EQ(points[3].accuracy, 0.0) << "only misses";
}

TEST(HistoryStats, DailyTotalsFollowTheLocalDateAndTotalsSumEverything)
{
    // 23:59 and 00:01 in Tokyo fall on one UTC day but on two local ones.
    const std::vector<history::Run> runs{
        At(100, "2026-12-22T23:59:00+09:00", 1, 300),
        At(220, "2026-12-23T00:01:00+09:00", 1, 200),
        At(900, "2026-12-23T08:00:00+09:00", 1, 100),
        At(50, "2026-12-20T12:00:00+09:00", 1, 10),
    };
    // The earliest day stands last in the input, so the order checked below comes from DailyTotals
    // and not from the runs.
    const std::vector<DayTotal> days = DailyTotals(runs);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].date, "2026-12-20");
    EXPECT_EQ(days[1].date, "2026-12-22");
    EXPECT_EQ(days[1].runs, 1);
    EXPECT_EQ(days[2].date, "2026-12-23");
    EXPECT_EQ(days[2].runs, 2);
    EXPECT_DOUBLE_EQ(days[2].seconds, 120);
    EXPECT_EQ(days[2].characters, 300);

    // Four runs of 60 seconds make 240, and 300 + 200 + 100 + 10 characters make 610.
    const Totals totals = SumTotals(runs);
    EXPECT_EQ(totals.runs, 4);
    EXPECT_DOUBLE_EQ(totals.seconds, 240);
    EXPECT_EQ(totals.characters, 610);
    EXPECT_EQ(SumTotals({}).runs, 0);
}

TEST(HistoryStats, KeyBetterOrWorseThanTheSpanBefore)
{
    struct Case {
        const char* what;
        KeyTally now;
        std::vector<KeyTally> before;
        Change change;
    };
    // 2/102 against 10/110 is about 0.07 lower and so better; 11/211 against 10/210 is less than
    // 0.005 higher, inside the band of 0.01. The next two cases miss kMinKeyTrials by one trial on
    // one side, so they get no verdict although their ratios lie far apart.
    const Case cases[] = {
        {"fewer misses", {70, "F", 100, 2}, {{70, "F", 100, 10}}, Change::Better},
        {"more misses", {70, "F", 100, 10}, {{70, "F", 50, 1}}, Change::Worse},
        {"within the band", {70, "F", 200, 11}, {{70, "F", 200, 10}}, Change::Same},
        {"too few trials now", {70, "F", kMinKeyTrials - 1, 0}, {{70, "F", 100, 50}}, Change::NoComparison},
        {"too few trials before", {70, "F", 100, 0}, {{70, "F", kMinKeyTrials - 1, 10}}, Change::NoComparison},
        {"not struck before", {70, "F", 100, 0}, {{71, "G", 100, 50}}, Change::NoComparison},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hands over tallies directly, so the summing over runs plays no part here.
        const std::vector<KeyMissRatio> ratios = KeyMissRatios(std::vector<KeyTally>{c.now}, c.before);
        ASSERT_EQ(ratios.size(), 1u);
        EXPECT_EQ(ratios[0].key, 70);
        // Worked out here instead of calling MissRatio, so that the function is not checked
        // against itself.
        EXPECT_DOUBLE_EQ(ratios[0].ratio, static_cast<double>(c.now.misses) / (c.now.trials + c.now.misses));
        EXPECT_EQ(ratios[0].change, c.change);
    }
}

TEST(HistoryStats, KeyTalliesAreSummedOverRuns)
{
    // F has 15 trials in each run, below the least of 20, and passes it only with the sum of 30. J
    // stays at 10 and has no tally before.
    const std::vector<history::Run> span{WithKeys({{70, "F", 15, 3}, {74, "J", 10, 0}}), WithKeys({{70, "F", 15, 0}})};
    const std::vector<history::Run> before{WithKeys({{70, "F", 30, 9}})};
    EXPECT_EQ(SumKeyTallies(span), (std::vector<KeyTally>{{70, "F", 30, 3}, {74, "J", 10, 0}}));

    const std::vector<KeyMissRatio> ratios = KeyMissRatios(span, before);
    ASSERT_EQ(ratios.size(), 2u);
    EXPECT_EQ(ratios[0].change, Change::Better) << "30 trials each only when summed over both runs";
    // 3 misses beside 30 trials make 33 keystrokes, as a trial counts the right one only.
    EXPECT_DOUBLE_EQ(ratios[0].ratio, 3.0 / 33);
    EXPECT_DOUBLE_EQ(ratios[0].previousRatio, 9.0 / 39);
    EXPECT_EQ(ratios[1].change, Change::NoComparison);
}

TEST(HistoryStats, OneKeysMissRatioPerDay)
{
    std::vector<history::Run> runs{WithKeys({{70, "F", 10, 1}, {74, "J", 5, 5}}), WithKeys({{70, "F", 6, 3}}),
                                   WithKeys({{70, "F", 0, 0}}), WithKeys({{70, "F", 1, 1}})};
    runs[2].startLocal = "2026-12-24T10:00:00+09:00"; // no trials of F: no point that day
    runs[3].startLocal = "2026-12-25T10:00:00+09:00";
    // The first two runs share a day: 16 trials and 4 misses give 4 / 20 = 0.2, where the mean of
    // the two runs' ratios would be about 0.21.
    EXPECT_EQ(KeyMissRatioByDay(runs, 70), (std::vector<KeyDay>{{"2026-12-22", 16, 4, 0.2}, {"2026-12-25", 1, 1, 0.5}}))
        << "one miss and one hit is half";
    EXPECT_EQ(KeyMissRatioByDay(runs, 74), (std::vector<KeyDay>{{"2026-12-22", 5, 5, 0.5}}));
    EXPECT_TRUE(KeyMissRatioByDay(runs, 99).empty());
}

TEST(HistoryStats, TenMostFrequentConfusionsWithStableTies)
{
    history::Run first;
    history::Run second;
    for (int i = 0; i < 12; ++i) {
        const std::string expected(1, static_cast<char>('L' - i)); // written in reverse order
        first.confusions.push_back({expected, "x", i < 3 ? 5 : 1});
    }
    second.confusions = {{"A", "x", 1}, {"B", "y", 2}};
    const std::vector<Confusion> top = TopConfusions({first, second});
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (Confusion{"J", "x", 5}));
    EXPECT_EQ(top[1], (Confusion{"K", "x", 5}));
    EXPECT_EQ(top[2], (Confusion{"L", "x", 5}));
    EXPECT_EQ(top[3], (Confusion{"A", "x", 2})) << "summed over both runs";
    EXPECT_EQ(top[4], (Confusion{"B", "y", 2}));
    EXPECT_EQ(top[5], (Confusion{"B", "x", 1}));
    EXPECT_EQ(top[9], (Confusion{"F", "x", 1}));
    EXPECT_EQ(TopConfusions({first}, 2).size(), 2u);
}

// Runs as a hand-made file may give them: the sums saturate and no figure is below zero or no number.
TEST(HistoryStats, HostileFiguresNeitherOverflowNorGoNegative)
{
    std::vector<history::Run> runs;
    // 300 runs are enough to saturate an int: each adds the bound of 10,000,000, and 3,000,000,000
    // is beyond the int maximum of 2,147,483,647.
    for (int i = 0; i < 300; ++i) {
        history::Run run = WithKeys({{65, "A", 2'000'000'000, -5}});
        // Odd runs are infinite and count as a full day, even ones are no number and count as 0,
        // hence the 150 days expected below.
        run.seconds = i % 2 ? std::numeric_limits<double>::infinity() : std::nan("");
        run.characters = i % 2 ? 2'000'000'000 : -2'000'000'000;
        run.misses = 2'000'000'000;
        run.speed = i % 2 ? -std::numeric_limits<double>::infinity() : 1e300;
        run.confusions = {{"A", "S", 2'000'000'000}, {"A", "D", -3}};
        runs.push_back(std::move(run));
    }
    const Totals totals = SumTotals(runs);
    EXPECT_EQ(totals.runs, 300);
    EXPECT_EQ(totals.seconds, 150 * kMaxRunSeconds);
    // Only the 150 odd runs add characters, as the negative counts read as 0; the sum is a long
    // long and does not saturate.
    EXPECT_EQ(totals.characters, 150LL * kMaxCount);
    EXPECT_EQ(RoundedMinutes(totals.seconds), 150 * 24 * 60);
    for (const double seconds : {std::nan(""), -1.0, -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(RoundedMinutes(seconds), 0);
    EXPECT_GT(RoundedMinutes(std::numeric_limits<double>::infinity()), 0);

    const std::vector<DayTotal> days = DailyTotals(runs);
    // All the runs share one date, so the single day must equal the totals.
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].seconds, totals.seconds);
    EXPECT_EQ(days[0].characters, totals.characters);

    constexpr int kMost = std::numeric_limits<int>::max();
    // The trials saturate, and the -5 misses of each run add nothing.
    EXPECT_EQ(SumKeyTallies(runs), (std::vector<KeyTally>{{65, "A", kMost, 0}}));
    EXPECT_EQ(KeyMissRatioByDay(runs, 65), (std::vector<KeyDay>{{"2026-12-22", kMost, 0, 0.0}}));
    // The pair with the count of -3 gets no entry at all, not one of 0.
    EXPECT_EQ(TopConfusions(runs), (std::vector<Confusion>{{"A", "S", kMost}}));
    for (const TrendPoint& point : SpeedTrend(runs)) {
        EXPECT_GE(point.speed, 0);
        EXPECT_LE(point.trend, kMaxSpeed);
    }
    for (const AccuracyPoint& point : Accuracy(runs)) {
        EXPECT_GE(point.accuracy, 0.0);
        EXPECT_LE(point.accuracy, 1.0);
    }
    // Half of the runs have no right keystrokes once bounded, but their misses alone are enough
    // for a point.
    EXPECT_EQ(Accuracy(runs).size(), runs.size()) << "every run has its bounded misses";
}

} // namespace
} // namespace history
