#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvex {

// Where the key chart puts a local day's value: the day's first moment in the learner's time zone
// plus twelve hours, as QDate::startOfDay() gives it. A span of years holds thousands of days and
// each conversion through the C library reads the zone file's state again, so between two changes
// of the zone's offset a day's start is the one before plus whole days; a day near a change, and
// the first day asked, take the full conversion. Make one for each series: the first day also
// takes up a change of the learner's time zone since the last.
class DayNoons {
public:
    // A local date "2026-12-22" as that moment; none for a damaged date, which is no day.
    std::optional<std::int64_t> NoonOf(const std::string& date);

private:
    std::optional<long> offset_; // the offset from UTC of the last day's start, in seconds
};

} // namespace korvex
