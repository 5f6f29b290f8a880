#pragma once

#include "history/best_log_import.h"
#include "history/history_keeper.h"
#include "history/history_run.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>

namespace zekutext {

// What one practice run leaves in the learner's history: the run itself and, for each miss, the
// character of the text where the wrong one landed and the wrong one. The history database is
// "history.sqlite3" of the practice folder; the dated bests of the best log come in as imported
// points when the program starts on a folder without one, or else with zekutext's first run there. Counting a miss is a
// short walk over its line; the history is written only when the run has ended, after the record file.
class RunHistory {
public:
    RunHistory() = default;
    ~RunHistory() { WaitForImport(); }
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    // Keeps the runs in the database at `path`, importing the best log at `bestLogPath` into a new
    // one. Without it nothing is kept.
    void KeepIn(const std::string& path, const std::string& bestLogPath);
    bool keeps() const { return keeper_.keeps(); }

    // At the program's start: brings the bests of the best log that started before `beforeUtc` into
    // a folder that has no history yet, on a thread of its own, so that the window waits on nothing
    // and shows them before the first run. A history that is there already is not read; one whose
    // import did not end (the program was ended) gets it at the next start, or with the first run when
    // that comes first. `onStep` (tests) is told each step of the import on that thread.
    void ImportBestsAtStart(std::int64_t beforeUtc, std::function<void(history::ImportStep)> onStep = {});
    // Returns once the import begun at start has ended; the number of bests it brought.
    std::size_t WaitForImport();

    // Told once, in Japanese (UTF-8), when the history cannot be kept.
    std::function<void(const std::string& message)> onProblem;

    // Forgets the misses of the previous run; the history is opened meanwhile, off this thread.
    void BeginRun();
    // A wrong character `typed` put into cell `cell` of the current line (Shift-JIS). A character
    // that is the one due there (typed on after an earlier wrong one) confuses nothing.
    void CountMiss(const char* line, int cell, int typed);

    // Hands the ended run to the history. `fileName` and `title` are Shift-JIS.
    void EndRun(history::Run run, const char* fileName, const char* title);

private:
    std::unordered_map<std::uint32_t, int> confusions_; // expected (one or two bytes, 0: line end) << 8 | typed
    history::HistoryKeeper keeper_;
    std::string path_;
    std::string bestLogPath_;
    std::thread import_;
    std::size_t imported_ = 0; // written by the import's thread, read once it has been joined
};

} // namespace zekutext
