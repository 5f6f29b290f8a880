#pragma once

#include "history/clamped_sql.h"
#include "history/history_run.h"
#include "history/history_stats.h"
#include "history/sqlite_statement.h"

#include <string>

// How a row of `runs` (alias r) is read: its columns with every figure clamped, and the run made of them.
namespace history {

inline std::string RunColumns()
{
    return "r.id, r.start_utc, r.start_local, r.program, r.kind, r.name, r.title, " +
           Clamped("r.seconds", kMaxRunSeconds) + ", " + Clamped("r.characters", kMaxCount) + ", " +
           Clamped("r.misses", kMaxCount) + ", " + Clamped("r.speed", kMaxSpeed) + ", r.aborted, r.imported";
}

inline Program ProgramFrom(const std::string& text) { return text == "zekutext" ? Program::Zekutext : Program::Korvex; }

inline RunKind RunKindFrom(const std::string& text)
{
    if (text == "lesson") return RunKind::Lesson;
    if (text == "zekutext") return RunKind::ZekutextText;
    if (text == "weak") return RunKind::WeakLesson;
    return RunKind::TextRun;
}

// The run of a row selected with RunColumns() first.
inline Run RunFrom(const Statement& select)
{
    Run run;
    run.id = select.Int64(0);
    run.startUtc = select.Int64(1);
    run.startLocal = select.Text(2);
    run.program = ProgramFrom(select.Text(3));
    run.kind = RunKindFrom(select.Text(4));
    run.name = select.Text(5);
    run.title = select.Text(6);
    run.seconds = select.Double(7);
    run.characters = select.Int(8);
    run.misses = select.Int(9);
    run.speed = select.Double(10);
    run.aborted = select.Int(11) != 0;
    run.imported = select.Int(12) != 0;
    return run;
}

} // namespace history
