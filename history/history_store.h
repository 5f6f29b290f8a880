#pragma once

#include "history/day_summary.h"
#include "history/history_run.h"
#include "history/history_stats.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

// The history database of one practice folder ("history.sqlite3"): one row per run in table `runs`,
// Korvex's key tallies in `run_keys` and the confusions in `run_confusions`, both keyed by the run's
// id; beside them the sums of each local day (`days`, `day_keys`, `day_confusions`, `day_runs`) and
// one row per text (`texts`), kept with every run written, so that a span of years is read a day at
// a time. WAL mode; the schema version is PRAGMA user_version and an older schema is upgraded on
// opening.
// Nothing here throws: every failure comes back as a result naming the file and the reason, and the
// caller tells the learner once and goes on.
namespace history {

constexpr const char* kHistoryFileName = "history.sqlite3";
constexpr int kSchemaVersion = 5;
constexpr int kBusyTimeoutMs = 250;

enum class OpenMode {
    ReadWrite,        // the trainers: creates the file, upgrades it, moves a damaged file aside
    ReadWriteAsFound, // the same, opening ahead of a run's end: a damaged file is Damaged without a store, not moved
    // The progress window beside a running trainer: checks only the header and changes nothing on
    // disk, except that the history of an older version is upgraded in place first (every run kept),
    // or read from an upgraded copy in memory when it cannot be written.
    ReadOnly,
};

enum class Problem {
    None,
    Damaged,    // not a database or corrupt: ReadWrite moved it aside (movedAside) and made a new one
    Locked,     // another program held the database beyond kBusyTimeoutMs; nothing was moved
    Unwritable, // the file or its folder cannot be written (or created); nothing was moved
    Missing,    // ReadOnly only: there is no history yet
    Newer,      // written by a newer version of the program (a higher schema version); left as it is
    Failed,     // anything else (e.g. a damaged file that could not be moved aside)
};

class HistoryStore;

struct OpenResult {
    std::unique_ptr<HistoryStore> store; // null unless the history can be used
    Problem problem = Problem::None;     // a Damaged file comes with a usable new store
    std::string file;                    // the database's path
    std::string reason;                  // SQLite's or the system's message, for the learner's message
    std::string movedAside;              // Damaged: where the old file went
    bool created = false;                // the database was made new now
};

// A text of a program's history: its name, the last title it was typed under (empty when none is
// known, as for a text only imported) and its last run's start.
struct TextSummary {
    std::string name;
    std::string title;
    std::int64_t lastUtc = 0;

    bool operator==(const TextSummary&) const = default;
};

struct WriteResult {
    Problem problem = Problem::None; // None, Locked, Unwritable, Damaged (not moved) or Failed
    std::string file;
    std::string reason;
    std::int64_t id = 0; // the new run's id

    bool ok() const { return problem == Problem::None; }
};

constexpr std::int64_t kAllTime = std::numeric_limits<std::int64_t>::max();

class HistoryStore {
public:
    // Opens (ReadWrite: creates and upgrades) the database at `path`; never throws. Reads the header and
    // the schema, whatever the file's size: a file that is no database is Damaged here, damage deeper
    // inside comes back as Damaged from the write that meets it. A database of a newer schema version is
    // Newer in both modes and nothing is written into it; one of this version that lacks a table or column
    // it has always had is Damaged.
    static OpenResult Open(const std::string& path, OpenMode mode);
    // Moves the damaged database at `path` (closed by the caller) aside with its WAL files, never removing
    // anything, and begins a new one there: Damaged with the new store and `movedAside`, Failed when the
    // file could not be moved. `reason` says what was found.
    static OpenResult BeginAnew(const std::string& path, const std::string& reason);

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Writes the run with its keys and confusions in one transaction; the run's own id is ignored.
    WriteResult Add(const Run& run);
    // Writes many runs in one transaction (the import of older records).
    WriteResult AddAll(const std::vector<Run>& runs);
    // Prepares the statements of a write ahead of the first (they are prepared at the first write
    // otherwise), so that the first run kept costs what a later one does.
    void PrepareWrites();

    // The runs of `program` with fromUtc <= startUtc < toUtc, oldest first (ties by id). Keys and
    // confusions (by key index, by expected then typed) only with `withDetails`. An empty list when the
    // database cannot be read.
    std::vector<Run> Runs(Program program, std::int64_t fromUtc = 0, std::int64_t toUtc = kAllTime,
                          bool withDetails = false) const;
    // The same runs (without details) of the text `name`, or of every text when it is empty, handed
    // to `visit` one at a time in that order, none held; stops early when `visit` says false. False
    // when the history could not be read to its end.
    bool EachRun(Program program, std::int64_t fromUtc, std::int64_t toUtc, const std::string& name,
                 const std::function<bool(const Run&)>& visit) const;

    // The runs of the span summed by local day, in date order: the days wholly inside it from their
    // summaries, the days it cuts from their runs. Only the runs of the text `name` when it is not empty.
    std::vector<DaySummary> Days(Program program, std::int64_t fromUtc, std::int64_t toUtc,
                                 const std::string& name = {}) const;
    // Every text of the program's history, by name.
    std::vector<TextSummary> Texts(Program program) const;

    // Sums over the runs of `program` in the span, done by SQLite for speed with years of history (a
    // span holding the whole history from the sums of all runs, another by day):
    // each key's trials and misses (by key index), the `count` most frequent confusions (most first,
    // ties by expected, then typed), and one key's trials and misses per local day.
    // Every figure read, here and in Runs, is clamped to 0 … its bound in history_stats.h (a row of
    // text, a blob or an absurd number counts as 0 or the bound), and the sums stop at INT_MAX.
    std::vector<KeyTally> KeyTotals(Program program, std::int64_t fromUtc, std::int64_t toUtc) const;
    // The confusions only of the text `name` when it is not empty.
    std::vector<Confusion> TopConfusions(Program program, std::int64_t fromUtc, std::int64_t toUtc, int count = 10,
                                         const std::string& name = {}) const;
    std::vector<KeyDay> KeyDays(Program program, int key, std::int64_t fromUtc, std::int64_t toUtc) const;

    // Whether the history holds any run of `program`; also yes when it cannot be read, so that
    // nothing is imported twice.
    bool HasRuns(Program program) const;

    const std::string& File() const { return path_; }

private:
    HistoryStore(sqlite3* db, std::string path);
    // Whether every day of the program's history lies inside the span: its sums of all runs answer it.
    bool HoldsWholeHistory(Program program, std::int64_t fromUtc, std::int64_t toUtc) const;
    WriteResult Insert(const std::vector<Run>& runs);

    struct Writes;
    sqlite3* db_;
    std::unique_ptr<Writes> writes_;
    std::string path_;
};

} // namespace history
