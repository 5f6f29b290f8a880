#pragma once

#include "history/history_run.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// zekutext's older results: each line of "zekutext.spd" records a new best, as
// "01/03/09 22:56:30 zeku001.zkt  450字 236.4字( 47.3ﾜｰﾄﾞ)/分   0時間12分 5秒 12回" in CP932.
namespace history {

// How many bests an import takes at most: the newest ones. A learner's log of many years has a few
// hundred; a log grown without bound costs no more than this many.
constexpr std::size_t kNewestBests = 10'000;

// The runs of the best lines of a best log's bytes (CP932 or UTF-8), marked imported, oldest first:
// of the bests that started before `beforeUtc`, the newest `limit` (by start, ties by place in the
// log). A line that does not parse is skipped. Dates are local time, YY 70–99 in the 1900s.
std::vector<Run> ParseBestLog(std::string_view bytes, std::int64_t beforeUtc = std::numeric_limits<std::int64_t>::max(),
                              std::size_t limit = static_cast<std::size_t>(-1));

// The same read from the file at `path` piece by piece, in memory that `limit` bounds whatever the
// file's size. A missing file, or a FIFO, device or folder in its place, gives none.
std::vector<Run> ReadBestLog(const std::string& path, std::int64_t beforeUtc, std::size_t limit = kNewestBests);

class HistoryStore;

// The steps of the import into a new history, for a test to end the program at one of them.
enum class ImportStep {
    Made = 1, // the history under its import name, with the schema
    Written,  // the bests written there, in one transaction
    InPlace,  // the history put at its own name
};

// Brings the bests of the best log at `bestLogPath` that started before `beforeUtc` (the newest
// kNewestBests) into a history at `historyPath` when there is none there yet, and answers how many
// came in. The history is made and written under another name beside it and put at its own name in
// one step, so that a program that ends in between leaves no history and the next start imports
// again; a history that appears there meanwhile (the first run's, or the other trainer's) is left as
// it is, and that run brings the bests. Without bests no history is made.
std::size_t ImportIntoNewHistory(const std::string& historyPath, const std::string& bestLogPath, std::int64_t beforeUtc,
                                 const std::function<void(ImportStep)>& onStep = {});

// What zekutext brings into `store` with its first run there: the bests of the best log at `path`
// that started before that run (`beforeUtc`), while the history holds none of zekutext's runs yet.
// Once the import and the run are written together, it is never due again.
std::vector<Run> BestsToImport(const HistoryStore& store, const std::string& path, std::int64_t beforeUtc);

} // namespace history
