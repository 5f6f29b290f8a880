/*
 * Checks the axis ticks and their texts against tables of worked cases: number ranges, durations,
 * and date spans with the number of marks wanted. Sizes are asserted before elements are read, so
 * a wrong count ends the test instead of indexing past the end. Beside the exact values, the loops
 * check general rules, such as a duration axis reaching its highest value and date marks staying
 * inside their span.
 */
#include "chart_ticks.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace progress {
namespace {

TEST(ValueTicksTest, CoverTheRangeWithRoundEvenSteps)
{
    struct Case {
        double low, high;
        int maxTicks;
        std::vector<double> expected;
    };
    // The case from 83.5 starts below its range: 16.5 over 4 intervals needs a step of 4.125,
    // which becomes 5, and the start goes down to 80. The two cases up to 0.7 differ only in the
    // tick limit, which moves the step from 0.2 to 0.5.
    const Case cases[] = {
        {0, 10, 6, {0, 2, 4, 6, 8, 10}},
        {0, 9.3, 6, {0, 2, 4, 6, 8, 10}},
        {0, 312, 5, {0, 100, 200, 300, 400}},
        {83.5, 100, 5, {80, 85, 90, 95, 100}},
        {0, 0.7, 5, {0, 0.2, 0.4, 0.6, 0.8}},
        {0, 0.7, 4, {0, 0.5, 1.0}},
        {5, 5, 4, {5, 5.5, 6}}, // a flat series still gets an axis
    };
    for (const Case& c : cases) {
        const std::vector<double> ticks = ValueTicks(c.low, c.high, c.maxTicks);
        ASSERT_EQ(ticks.size(), c.expected.size()) << c.low << ".." << c.high;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.expected[i], 1e-9) << c.low << ".." << c.high;
    }
}

TEST(ValueTicksTest, TickTextShowsTheDecimalsOfTheStep)
{
    EXPECT_EQ(TickText(200, 100), "200");
    EXPECT_EQ(TickText(0.4, 0.2), "0.4");
    // A residue of 1e-17, as sums of binary fractions leave behind, has to read as zero with the
    // step's one decimal.
    EXPECT_EQ(TickText(1e-17, 0.2), "0.0");
    EXPECT_EQ(TickText(0.25, 0.05), "0.25");
}

// A duration axis steps as a clock does and counts in the unit of its step: a short span's seconds
// are no column of "0.00" minutes.
TEST(DurationTicksTest, StepsAClockReadsInTheUnitOfTheStep)
{
    struct Case {
        double highSeconds;
        int maxTicks;
        std::vector<double> ticks;
        const char* unit;
    };
    // One second past three hours already needs a fourth one-hour interval, so five ticks just
    // fit; with two ticks allowed, only the six-hour step covers it in a single interval.
    const Case cases[] = {
        {17.6, 5, {0, 5, 10, 15, 20}, "秒"},
        {0.2, 5, {0, 1}, "秒"},
        {42, 5, {0, 15, 30, 45}, "秒"},
        {100, 4, {0, 1, 2}, "分"},
        {40.5 * 60, 6, {0, 10, 20, 30, 40, 50}, "分"},
        {25 * 60, 8, {0, 5, 10, 15, 20, 25}, "分"},
        {3 * 3600 + 1, 5, {0, 1, 2, 3, 4}, "時間"},
        {3 * 3600 + 1, 2, {0, 6}, "時間"},
        {30 * 3600, 3, {0, 24, 48}, "時間"},
        {30 * 3600, 2, {0, 50}, "時間"}, // beyond a day's step: round hours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highSeconds << " s, " << c.maxTicks << " ticks");
        const DurationTicks ticks = DurationTicksFor(c.highSeconds, c.maxTicks);
        EXPECT_EQ(ticks.unit, QString::fromUtf8(c.unit));
        ASSERT_EQ(ticks.ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.ticks.size(); ++i) EXPECT_NEAR(ticks.ticks[i], c.ticks[i], 1e-9);
        // Ticks are counted in the axis unit, so the last one is turned back into seconds before
        // it is compared: 50 hours is 180000 seconds, above the 108000 asked for.
        EXPECT_GE(ticks.ticks.back() * ticks.unitSeconds, c.highSeconds);
        EXPECT_LE(static_cast<int>(ticks.ticks.size()), c.maxTicks);
    }
}

TEST(DurationTicksTest, DurationTextShowsSecondsUnderAnHour)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // The pairs around 3600 pin the switch of format to the rounded seconds: 3599.4 stays in
    // minutes and seconds, 3599.6 turns into a full hour.
    const Case cases[] = {
        {17.6, "0分18秒"},     {0, "0分00秒"},
        {-5, "0分00秒"},       {59.6, "1分00秒"},
        {605, "10分05秒"},     {3599.4, "59分59秒"},
        {3599.6, "1時間00分"}, {3629.6, "1時間00分"},
        {3900, "1時間05分"},   {100 * 3600 + 29, "100時間00分"},
    };
    for (const Case& c : cases) EXPECT_EQ(DurationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    EXPECT_EQ(DurationText(std::nan("")), "0分00秒");
}

// Builds times in the machine's local zone, the one TimeTicks uses, so the expected labels do not
// depend on where the test runs.
std::int64_t Local(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0)).toSecsSinceEpoch();
}

TEST(TimeTicksTest, FitTheSpanAtLocalCalendarBoundaries)
{
    struct Case {
        std::int64_t from, to;
        int maxTicks;
        QString firstLabel;
        int count;
    };
    // The week passes through both ways of rejecting a step: six hours gives 28 intervals, over
    // twice the limit of 10, and is skipped; twelve hours is walked but cut at 10 marks; one day
    // then gives 7.
    const Case cases[] = {
        {Local(2026, 12, 15, 19), Local(2026, 12, 22, 19), 10, "12/16", 7},          // a week: each midnight
        {Local(2026, 11, 22, 19), Local(2026, 12, 22, 19), 8, "11/23", 5},           // a month: every Monday
        {Local(2026, 12, 22, 8), Local(2026, 12, 22, 20), 8, "9:00", 4},             // a day: every three hours
        {Local(2026, 12, 22, 8) + 120, Local(2026, 12, 22, 8) + 1500, 6, "8:05", 5}, // one run: minutes
        {Local(2023, 3, 5), Local(2026, 12, 22), 5, "2024", 3},                      // years
        {Local(2026, 5, 10), Local(2026, 12, 22), 10, "2026/6", 7},                  // months
    };
    for (const Case& c : cases) {
        const std::vector<TimeTick> ticks = TimeTicks(c.from, c.to, c.maxTicks);
        ASSERT_EQ(static_cast<int>(ticks.size()), c.count) << c.firstLabel.toStdString();
        EXPECT_EQ(ticks.front().label, c.firstLabel);
        for (const TimeTick& tick : ticks) {
            EXPECT_GE(tick.utc, c.from);
            EXPECT_LE(tick.utc, c.to);
            // The finest step is five minutes, so a mark with seconds would have missed its
            // boundary.
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(tick.utc).time().second(), 0);
        }
    }
}

TEST(TimeTicksTest, NeverMoreThanAskedAndNoneForAnEmptySpan)
{
    for (int maxTicks : {2, 3, 5, 9}) {
        EXPECT_LE(static_cast<int>(TimeTicks(Local(2020, 1, 1), Local(2026, 12, 22), maxTicks).size()), maxTicks);
        EXPECT_LE(static_cast<int>(TimeTicks(Local(2026, 12, 1), Local(2026, 12, 22), maxTicks).size()), maxTicks);
    }
    // A span whose end equals its start returns no marks at all, however many are allowed.
    EXPECT_TRUE(TimeTicks(Local(2026, 12, 22), Local(2026, 12, 22), 5).empty());
}

} // namespace
} // namespace progress
