#include "day_noons.h"
#include "trainer_testing/zone_scope.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace korvex {
namespace {

using trainer_testing::ZoneScope;

std::int64_t QtNoonOf(const QDate& day) { return day.startOfDay().toSecsSinceEpoch() + 12 * 3600; }

// Zones whose clocks change at night, at midnight (a skipped or a repeated midnight), by half an
// hour, across a skipped calendar day, and not at all; as rules and, where the system has them,
// as zone files.
const char* const kZones[] = {
    "UTC0",
    "JST-9",
    "CET-1CEST,M3.5.0,M10.5.0/3",
    "<-04>4<-03>,M9.1.6/24,M4.1.6/24", // forward at midnight: the day starts at 01:00
    "XST3XDT,M3.2.0/0,M11.1.0/1",      // forward at midnight, back to midnight at 01:00
    "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
    "Europe/Berlin",
    "America/Santiago",
    "America/Havana",
    "Asia/Tehran",
    "Australia/Lord_Howe",
    "Pacific/Apia", // skipped 2011-12-30
};

// Day after day, as a span's days come, and with the gaps of a learner who pauses for weeks.
TEST(DayNoons, EveryDayIsWhereTheChartPutItBeforeInEveryZone)
{
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const ZoneScope scope(zone);
        for (const int step : {1, 17, 190}) {
            SCOPED_TRACE(step);
            DayNoons noons;
            for (QDate day(2005, 1, 1); day < QDate(2028, 1, 1); day = day.addDays(step)) {
                const std::optional<std::int64_t> noon = noons.NoonOf(day.toString(Qt::ISODate).toStdString());
                ASSERT_TRUE(noon.has_value());
                ASSERT_EQ(*noon, QtNoonOf(day)) << day.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

// Out of order, and after the learner's zone changed under the same conversions.
TEST(DayNoons, DaysOutOfOrderAndAZoneChangedBetweenSeries)
{
    std::vector<QDate> days;
    for (QDate day(2011, 12, 25); day < QDate(2012, 1, 5); day = day.addDays(1)) days.push_back(day);
    for (QDate day(2026, 3, 20); day < QDate(2026, 4, 10); day = day.addDays(1)) days.insert(days.begin(), day);
    // From a winter day straight to the day whose midnight comes twice.
    days.push_back(QDate(2026, 1, 15));
    days.push_back(QDate(2026, 11, 1));
    for (const char* zone : {"Pacific/Apia", "CET-1CEST,M3.5.0,M10.5.0/3", "XST3XDT,M3.2.0/0,M11.1.0/1", "JST-9"}) {
        SCOPED_TRACE(zone);
        const ZoneScope scope(zone);
        DayNoons noons;
        for (const QDate& day : days)
            ASSERT_EQ(noons.NoonOf(day.toString(Qt::ISODate).toStdString()), QtNoonOf(day))
                << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(DayNoons, ADamagedDateIsNoDay)
{
    DayNoons noons;
    ASSERT_TRUE(noons.NoonOf("2026-12-22").has_value());
    for (const char* date : {"", "2026-13-01", "2026-02-30", "yesterday", "2026-12-2"})
        EXPECT_FALSE(noons.NoonOf(date).has_value()) << date;
    EXPECT_EQ(noons.NoonOf("2026-12-23"), QtNoonOf(QDate(2026, 12, 23)));
}

} // namespace
} // namespace korvex
