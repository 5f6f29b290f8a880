#pragma once

#include "history/history_run.h"

#include <cstdint>
#include <string>
#include <vector>

// Histories for the benchmarks, made as the trainers make them: evenings of runs a few minutes
// apart, Korvex's text runs and lessons with their key tallies and confusions, zekutext's six texts
// with their titles and, years before, the bests imported from its old log.
namespace history::bench {

// The sizes the benchmarks measure: a new learner, three years and many years of practice.
constexpr int kHistorySizes[] = {100, 20'000, 200'000};

// The runs of a history of `count` runs of `program` whose last run starts before `endUtc`, oldest
// first; the same for the same arguments.
std::vector<Run> PracticeHistory(Program program, int count, std::int64_t endUtc);

// The end of the benchmarks' histories: the start of the current UTC day, so that "the last 7 days"
// holds a week of practice and a history made once serves the whole day.
std::int64_t HistoryEnd();

// Makes `folder`/history.sqlite3 hold PracticeHistory(program, count, HistoryEnd()): a copy of the
// file kept in `cacheFolder` from an earlier run of the same day, or written anew (and kept there)
// in big transactions. The path of the file, or empty when it could not be made.
std::string MakeHistoryFile(const std::string& folder, Program program, int count, const std::string& cacheFolder);

} // namespace history::bench
