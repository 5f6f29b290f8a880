#include "chart_ticks.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace progress {
namespace {

TEST(ValueTicksTest, CoverTheRangeWithRoundEvenSteps)
{
    struct Case {
        double low, high;
        int maxTicks;
        std::vector<double> expected;
    };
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
    EXPECT_EQ(TickText(1e-17, 0.2), "0.0");
    EXPECT_EQ(TickText(0.25, 0.05), "0.25");
}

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
    EXPECT_TRUE(TimeTicks(Local(2026, 12, 22), Local(2026, 12, 22), 5).empty());
}

} // namespace
} // namespace progress
