/*
 * Picks round marks for chart axes and writes the text that goes with them. Each kind of axis has
 * its steps ordered from fine to coarse, and the first step that fits the number of ticks asked
 * for is taken: 1, 2 or 5 times a power of ten for plain numbers, a table of clock steps for
 * durations, a table of calendar steps for dates. Durations too long for their table fall back on
 * the plain number ticks, counted in hours. Nothing is kept between calls, so the functions may be
 * called in any order.
 */
#include "chart_ticks.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace progress {

std::vector<double> ValueTicks(double low, double high, int maxTicks)
{
    // The negated test also catches a `high` that is NaN. A flat range such as 5 to 5 is widened
    // to 5 to 6, which gives 5, 5.5 and 6 when four ticks are asked for.
    if (!(high > low)) high = low + 1;
    maxTicks = std::max(maxTicks, 2);
    const double rough = (high - low) / (maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Used when even 5 times the power is too fine: 0 to 312 in 5 ticks needs a step of at least
    // 78, so 10, 20 and 50 fail and 100 is left.
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        // The slack accepts a step that equals `rough` but for floating point rounding, instead of
        // jumping to the next coarser one.
        if (power * factor >= rough * (1 - 1e-9)) {
            step = power * factor;
            break;
        }
    }
    // Rounding down to a multiple of the step (83.5 becomes 80 at steps of 5) can cost one tick
    // more than `maxTicks`. The small addend keeps a `low` already on a multiple from slipping a
    // whole step down.
    const double first = std::floor(low / step + 1e-9) * step;
    std::vector<double> ticks;
    // The condition looks at the previous tick, so the last one pushed is the first at or above
    // `high`. Multiplying from `first` keeps rounding errors from adding up.
    for (int i = 0; first + (i - 1) * step < high - 1e-9 * step; ++i) ticks.push_back(first + i * step);
    return ticks;
}

QString TickText(double value, double step)
{
    // Finds the fewest decimals, two at most, that show the step exactly: 0.25 scales to 2.5 and
    // is not whole, so it needs two.
    int decimals = 0;
    while (decimals < 2) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6) break;
        ++decimals;
    }
    if (std::abs(value) < step * 1e-6) value = 0;
    return QString::number(value, 'f', decimals);
}

namespace {

struct ClockStep {
    double seconds;
    int unit; // index into kDurationUnits
};

struct DurationUnit {
    const char* name;
    double seconds;
};

constexpr DurationUnit kDurationUnits[] = {{"秒", 1}, {"分", 60}, {"時間", 3600}};

// Must stay sorted from fine to coarse, because DurationTicksFor takes the first step that fits.
constexpr ClockStep kClockSteps[] = {
    {1, 0},   {2, 0},   {5, 0},    {10, 0},   {15, 0},   {20, 0},   {30, 0},    {60, 1},    {120, 1},   {300, 1},
    {600, 1}, {900, 1}, {1200, 1}, {1800, 1}, {3600, 2}, {7200, 2}, {10800, 2}, {21600, 2}, {43200, 2}, {86400, 2},
};

} // namespace

DurationTicks DurationTicksFor(double highSeconds, int maxTicks)
{
    maxTicks = std::max(maxTicks, 2);
    if (!(highSeconds > 0)) highSeconds = 1;
    DurationTicks result;
    for (const ClockStep& step : kClockSteps) {
        // Counts intervals, so one more tick is needed for the zero: 42 seconds in 5 ticks fails
        // at 10 (5 intervals, 6 ticks) and fits at 15 (3 intervals, 4 ticks).
        const double count = std::ceil(highSeconds / step.seconds - 1e-9);
        if (count + 1 > maxTicks) continue;
        const DurationUnit& unit = kDurationUnits[step.unit];
        result.unit = QString::fromUtf8(unit.name);
        result.unitSeconds = unit.seconds;
        for (int i = 0; i <= static_cast<int>(count); ++i) result.ticks.push_back(i * step.seconds / unit.seconds);
        return result;
    }
    // Beyond a day of practice: round numbers of hours.
    const DurationUnit& hours = kDurationUnits[2];
    result.unit = QString::fromUtf8(hours.name);
    result.unitSeconds = hours.seconds;
    result.ticks = ValueTicks(0, highSeconds / hours.seconds, maxTicks);
    return result;
}

QString DurationText(double seconds)
{
    constexpr double kMostSeconds = 1e15; // far beyond any history, far inside what llround gives
    seconds = seconds > 0 ? std::min(seconds, kMostSeconds) : 0;
    const long long whole = std::llround(seconds);
    if (whole < 60 * 60) return QStringLiteral("%1分%2秒").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    // Rounded from the unrounded seconds, not from `whole`: 3629.6 seconds is 60.49 minutes and
    // gives 60, while 3630 would round up to 61.
    const long long minutes = std::llround(seconds / 60);
    return QStringLiteral("%1時間%2分").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

enum class Unit { Minute, Hour, Day, Week, Month, Year };

struct TimeStep {
    Unit unit;
    int count;
};

// Sorted from fine to coarse for TimeTicks. Minute counts divide 60, hour counts 24 and month
// counts 12, so FirstBoundary can round down within the hour, day or year.
constexpr TimeStep kTimeSteps[] = {
    {Unit::Minute, 5}, {Unit::Minute, 15}, {Unit::Minute, 30}, {Unit::Hour, 1},  {Unit::Hour, 3},
    {Unit::Hour, 6},   {Unit::Hour, 12},   {Unit::Day, 1},     {Unit::Day, 2},   {Unit::Week, 1},
    {Unit::Week, 2},   {Unit::Month, 1},   {Unit::Month, 2},   {Unit::Month, 3}, {Unit::Month, 6},
    {Unit::Year, 1},   {Unit::Year, 2},    {Unit::Year, 5},    {Unit::Year, 10}, {Unit::Year, 100},
};

// Steps go by the calendar, not by seconds, so that a mark stays on midnight across a change of the
// clocks.
QDateTime Advance(const QDateTime& at, TimeStep step)
{
    switch (step.unit) {
    case Unit::Minute: return at.addSecs(60LL * step.count);
    case Unit::Hour: return at.addSecs(3600LL * step.count);
    case Unit::Day: return QDateTime(at.date().addDays(step.count), QTime(0, 0));
    case Unit::Week: return QDateTime(at.date().addDays(7LL * step.count), QTime(0, 0));
    case Unit::Month: return QDateTime(at.date().addMonths(step.count), QTime(0, 0));
    case Unit::Year: return QDateTime(at.date().addYears(step.count), QTime(0, 0));
    }
    return at;
}

// The first boundary of the step at or after `from`, in local time.
QDateTime FirstBoundary(const QDateTime& from, TimeStep step)
{
    // Rounds down to a boundary, then steps forward until it is not before `from`. With
    // three-month steps, 10 May goes back to 1 April and on to 1 July; a `from` on a boundary is
    // kept.
    const QDate day = from.date();
    QDateTime first;
    switch (step.unit) {
    case Unit::Minute:
        first = QDateTime(day, QTime(from.time().hour(), from.time().minute() / step.count * step.count));
        break;
    case Unit::Hour: first = QDateTime(day, QTime(from.time().hour() / step.count * step.count, 0)); break;
    case Unit::Day: first = QDateTime(day, QTime(0, 0)); break;
    case Unit::Week: first = QDateTime(day.addDays(1 - day.dayOfWeek()), QTime(0, 0)); break; // Mondays
    case Unit::Month:
        first = QDateTime(QDate(day.year(), (day.month() - 1) / step.count * step.count + 1, 1), QTime(0, 0));
        break;
    case Unit::Year: first = QDateTime(QDate(day.year() / step.count * step.count, 1, 1), QTime(0, 0)); break;
    }
    while (first < from) first = Advance(first, step);
    return first;
}

QString Caption(const QDateTime& at, TimeStep step, bool crossesYears)
{
    switch (step.unit) {
    case Unit::Minute:
    // Midnight shows the date instead of 0:00, so the change of day can be read off the axis.
    case Unit::Hour: return at.toString(at.time() == QTime(0, 0) ? QStringLiteral("M/d") : QStringLiteral("H:mm"));
    case Unit::Day:
    case Unit::Week: return at.toString(crossesYears ? QStringLiteral("yyyy/M/d") : QStringLiteral("M/d"));
    case Unit::Month: return at.toString(QStringLiteral("yyyy/M"));
    case Unit::Year: return at.toString(QStringLiteral("yyyy"));
    }
    return {};
}

// A rough length of the step, only to skip steps that are clearly too fine.
std::int64_t RoughSeconds(TimeStep step)
{
    constexpr std::int64_t kHour = 3600, kDay = 24 * kHour;
    switch (step.unit) {
    case Unit::Minute: return 60 * step.count;
    case Unit::Hour: return kHour * step.count;
    case Unit::Day: return kDay * step.count;
    case Unit::Week: return 7 * kDay * step.count;
    case Unit::Month: return 28 * kDay * step.count;
    case Unit::Year: return 365 * kDay * step.count;
    }
    return kDay;
}

} // namespace

std::vector<TimeTick> TimeTicks(std::int64_t fromUtc, std::int64_t toUtc, int maxTicks)
{
    std::vector<TimeTick> ticks;
    if (toUtc <= fromUtc || maxTicks < 1) return ticks;
    const QDateTime from = QDateTime::fromSecsSinceEpoch(fromUtc);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(toUtc);
    const bool crossesYears = from.date().year() != to.date().year();
    for (const TimeStep step : kTimeSteps) {
        // The factor two leaves room for the rough lengths; only steps far too fine are skipped
        // without walking through their marks.
        if ((toUtc - fromUtc) / RoughSeconds(step) > 2 * maxTicks) continue;
        ticks.clear();
        for (QDateTime at = FirstBoundary(from, step); at <= to; at = Advance(at, step)) {
            if (static_cast<int>(ticks.size()) == maxTicks) break;
            ticks.push_back({at.toSecsSinceEpoch(), Caption(at, step, crossesYears)});
        }
        // A full list is accepted only if the next mark would lie past the end; otherwise it was
        // cut short and a coarser step is tried. `back()` is reached only with `maxTicks` entries,
        // at least one.
        if (static_cast<int>(ticks.size()) < maxTicks ||
            Advance(QDateTime::fromSecsSinceEpoch(ticks.back().utc), step) > to)
            return ticks;
    }
    return ticks;
}

} // namespace progress
