#pragma once

#include "history/history_store.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How a trainer hands its runs to the history: the database is opened as the first run begins or
// ends, never at start-up, in a time that does not grow with the file, and whatever goes wrong with it is
// said to the learner once and then only costs the history, never a record of the trainer's own. A
// damaged file is moved aside when opening or a write finds it, and the run goes into a new history.
namespace history {

// What kept the history from being written, for the learner's message.
struct KeepFailure {
    Problem problem = Problem::None;
    std::string file;
    std::string reason;
    std::string movedAside; // a damaged file that was moved aside (a new history was begun)
};

class HistoryKeeper {
public:
    // The older runs to write with `first`, the first run kept after the database was opened, in
    // its one transaction; zekutext brings its older bests so. A history left by a crash before
    // they were written gets them at the next run, because the hook asks the database whether they
    // are still due.
    using ImportHook = std::function<std::vector<Run>(const HistoryStore& store, const Run& first)>;

    HistoryKeeper() = default;
    // Keeps the runs in the database at `path`; an empty path keeps nothing.
    explicit HistoryKeeper(std::string path, ImportHook import = {});

    bool keeps() const { return !path_.empty(); }

    // Opens the database on a thread of its own, ahead of the run's end, when the file is there already
    // (Keep makes a new one); a trainer calls it as a run begins, so that keeping the first run costs
    // what keeping a later one does. Nothing once the database is open. A problem it meets is left to
    // the next Keep, which opens again (and moves a damaged file aside) unless the database could be used.
    void Prepare();

    // Writes one run in one transaction. A database that cannot be opened is tried again at the
    // next run; a run that could not be written is dropped. The first failure of this program run
    // comes back, every later one does not, so that the learner is told once.
    std::optional<KeepFailure> Keep(const Run& run);

private:
    // Takes the store just opened; a problem it came with becomes `failure`.
    void Adopt(OpenResult opened, std::optional<KeepFailure>& failure);
    // The run, with the import when it is still to be asked for, in one transaction.
    WriteResult Write(const Run& run);

    std::string path_;
    ImportHook import_;
    std::unique_ptr<HistoryStore> store_;
    std::future<OpenResult> opening_; // Prepare's
    bool importAsked_ = false;        // of the store now open, once a run has been written there
    bool told_ = false;
};

// The learner's message in Japanese (UTF-8), naming the file and the reason, and where a damaged
// file went.
std::string KeepFailureText(const KeepFailure& failure);

} // namespace history
