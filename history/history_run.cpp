/*
 * Turns a run's program, kind and start time into the texts the history uses. LocalTimeText falls
 * back on UtcTimeText when localtime_r cannot convert the moment, so its result may end in Z
 * instead of an offset.
 */
#include "history/history_run.h"

#include <cstdio>
#include <ctime>

namespace history {
namespace {

// A damaged history's start can lie so far ahead that the year does not fit an int.
long long YearOf(const std::tm& time) { return time.tm_year + 1900LL; }

} // namespace

std::string_view ProgramText(Program program) { return program == Program::Korvex ? "korvex" : "zekutext"; }

std::string_view RunKindText(RunKind kind)
{
    switch (kind) {
    case RunKind::TextRun: return "text";
    case RunKind::Lesson: return "lesson";
    case RunKind::ZekutextText: return "zekutext";
    case RunKind::WeakLesson: return "weak";
    }
    // Reached only by a value outside the enum.
    return "text";
}

std::string LocalTimeText(std::int64_t utc)
{
    const std::time_t time = static_cast<std::time_t>(utc);
    std::tm local{};
    if (!localtime_r(&time, &local)) return UtcTimeText(utc);
    const long offset = local.tm_gmtoff;
    // The sign is printed apart, so the minutes come from the offset's size: -12600 seconds give
    // 210 minutes and the text -03:30.
    const int minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60 % (24 * 60));
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", YearOf(local), local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

std::string UtcTimeText(std::int64_t utc)
{
    const std::time_t time = static_cast<std::time_t>(utc);
    std::tm t{};
    gmtime_r(&time, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", YearOf(t), t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

// The result points into the caller's text, which must outlive it; a shorter text comes back
// whole.
std::string_view LocalDateOf(std::string_view startLocal) { return startLocal.substr(0, 10); }

} // namespace history
