#include "day_noons.h"

#include <QDate>
#include <QDateTime>

#include <ctime>

namespace korvex {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01

// The offset from UTC at `utc`. localtime_r keeps to the zone the last full conversion read, without
// reading it again.
std::optional<long> OffsetAt(std::int64_t utc)
{
    std::tm shown{};
    const std::time_t at = static_cast<std::time_t>(utc);
    if (!localtime_r(&at, &shown)) return std::nullopt;
    return shown.tm_gmtoff;
}

// Whether the local midnight that shows at `start` at offset `offset` is the only moment that does:
// the offset holds there and a day either side, so that no change of the clocks skips or repeats
// that midnight.
bool OnlyMidnightAt(std::int64_t start, long offset)
{
    return OffsetAt(start) == offset && OffsetAt(start - kDay) == offset && OffsetAt(start + kDay) == offset;
}

} // namespace

std::optional<std::int64_t> DayNoons::NoonOf(const std::string& date)
{
    const QDate day = QDate::fromString(QString::fromStdString(date), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    if (offset_) {
        const std::int64_t start = (day.toJulianDay() - kEpochJulianDay) * kDay - *offset_;
        if (OnlyMidnightAt(start, *offset_)) return start + 12 * 3600;
    }
    const std::int64_t start = day.startOfDay().toSecsSinceEpoch();
    offset_ = OffsetAt(start);
    return start + 12 * 3600;
}

} // namespace korvex
