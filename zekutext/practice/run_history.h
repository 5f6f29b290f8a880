#pragma once

#include "history/history_keeper.h"
#include "history/history_run.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace zekutext {

// What one practice run leaves in the learner's history: the run itself and, for each miss, the
// character of the text where the wrong one landed and the wrong one. The history database is
// "history.sqlite3" of the practice folder; with zekutext's first run there, the dated bests of
// the best log come in as imported points. Counting a miss is a short walk over its line; the history is
// written only when the run has ended, after the record file.
class RunHistory {
public:
    // Keeps the runs in the database at `path`, importing the best log at `bestLogPath` into a new
    // one. Without it nothing is kept.
    void KeepIn(const std::string& path, const std::string& bestLogPath);
    bool keeps() const { return keeper_.keeps(); }

    // Told once, in Japanese (UTF-8), when the history cannot be kept.
    std::function<void(const std::string& message)> onProblem;

    // Forgets the misses of the previous run.
    void BeginRun();
    // A wrong character `typed` put into cell `cell` of the current line (Shift-JIS). A character
    // that is the one due there (typed on after an earlier wrong one) confuses nothing.
    void CountMiss(const char* line, int cell, int typed);

    // Hands the ended run to the history. `fileName` and `title` are Shift-JIS.
    void EndRun(history::Run run, const char* fileName, const char* title);

private:
    std::unordered_map<std::uint32_t, int> confusions_; // expected (one or two bytes, 0: line end) << 8 | typed
    history::HistoryKeeper keeper_;
};

} // namespace zekutext
