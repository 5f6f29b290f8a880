/*
 * Holds the history database's schema as a chain of SQL steps and runs those a database still
 * lacks. UpgradeSchemaTo reads user_version and executes kUpgradeSteps from that index on, and
 * each pass leaves the stored version one higher. The step to version 3 is in two halves: its
 * fixed SQL changes the tables, then FinishVersion3 fills them with statements put together from
 * the clamping bounds. The first error ends the upgrade and is returned; no transaction is opened
 * or rolled back here, so that stays with the caller.
 */
#include "history/history_schema.h"
#include "history/clamped_sql.h"
#include "history/day_summary_table.h"
#include "history/history_store.h"
#include "history/sqlite_statement.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace history {

// Also the first entry of kUpgradeSteps, so a change here alters what a new database starts from,
// not just what the upgrade test builds. SQLite obeys ON DELETE CASCADE only on a connection with
// foreign keys switched on.
const char* const kSchemaVersion1 = R"(
CREATE TABLE runs(
    id INTEGER PRIMARY KEY,
    start_utc INTEGER NOT NULL,
    start_local TEXT NOT NULL,
    program TEXT NOT NULL,
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    seconds REAL NOT NULL,
    characters INTEGER NOT NULL,
    misses INTEGER NOT NULL,
    speed REAL NOT NULL,
    aborted INTEGER NOT NULL);
CREATE INDEX runs_by_program_time ON runs(program, start_utc);
CREATE TABLE run_keys(
    run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    trials INTEGER NOT NULL,
    misses INTEGER NOT NULL,
    PRIMARY KEY(run_id, key)) WITHOUT ROWID;
PRAGMA user_version = 1;
)";

namespace {

// Step N takes a database of version N to version N + 1.
const char* const kUpgradeSteps[] = {
    kSchemaVersion1,
    R"(
ALTER TABLE runs ADD COLUMN title TEXT NOT NULL DEFAULT '';
ALTER TABLE runs ADD COLUMN imported INTEGER NOT NULL DEFAULT 0;
CREATE TABLE run_confusions(
    run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    expected TEXT NOT NULL,
    typed TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(run_id, expected, typed)) WITHOUT ROWID;
-- Each day's key tallies and confusions, so that a long span sums days instead of every run's rows.
CREATE TABLE days(
    program TEXT NOT NULL,
    day TEXT NOT NULL,
    first_utc INTEGER NOT NULL,
    last_utc INTEGER NOT NULL,
    PRIMARY KEY(program, day)) WITHOUT ROWID;
CREATE TABLE day_keys(
    program TEXT NOT NULL,
    day TEXT NOT NULL,
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    trials INTEGER NOT NULL,
    misses INTEGER NOT NULL,
    PRIMARY KEY(program, day, key)) WITHOUT ROWID;
CREATE TABLE day_confusions(
    program TEXT NOT NULL,
    day TEXT NOT NULL,
    expected TEXT NOT NULL,
    typed TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(program, day, expected, typed)) WITHOUT ROWID;
INSERT INTO days SELECT program, substr(start_local, 1, 10), min(start_utc), max(start_utc) FROM runs GROUP BY 1, 2;
INSERT INTO day_keys SELECT r.program, substr(r.start_local, 1, 10), d.key, max(d.name), sum(d.trials), sum(d.misses)
    FROM runs r JOIN run_keys d ON d.run_id = r.id GROUP BY 1, 2, 3;
PRAGMA user_version = 2;
)",
    R"(
ALTER TABLE run_keys ADD COLUMN press_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE day_keys ADD COLUMN press_ms INTEGER NOT NULL DEFAULT 0;
-- The confusions of a day by text too, so that one text's are summed by day.
DROP TABLE day_confusions;
CREATE TABLE day_confusions(
    program TEXT NOT NULL,
    day TEXT NOT NULL,
    name TEXT NOT NULL,
    expected TEXT NOT NULL,
    typed TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(program, day, name, expected, typed)) WITHOUT ROWID;
)",
    R"(
-- The days a span holds or cuts, and the first and last day of all, found by their times instead of
-- reading every day of the history.
CREATE INDEX days_by_first ON days(program, first_utc, last_utc);
CREATE INDEX days_by_last ON days(program, last_utc, first_utc);
PRAGMA user_version = 4;
)",
    R"(
-- The confusions of all runs of a program over all its texts, so that the most frequent of the
-- whole history are read without summing every text's.
CREATE TABLE confusion_totals(
    program TEXT NOT NULL,
    expected TEXT NOT NULL,
    typed TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(program, expected, typed)) WITHOUT ROWID;
INSERT INTO confusion_totals SELECT program, expected, typed, sum(count) FROM text_confusions GROUP BY 1, 2, 3;
PRAGMA user_version = 5;
)",
};
// Ties the number of steps to the version: adding a step without raising kSchemaVersion does not
// compile, and the loop in UpgradeSchemaTo cannot index past the array.
static_assert(std::size(kUpgradeSteps) == kSchemaVersion);

// The rest of the step to version 3: the day summaries and the texts, filled from the runs as
// HistoryStore::Insert keeps them, the confusions of each day and text, and the sums of all runs.
int FinishVersion3(sqlite3* db)
{
    // None of the upgrade steps creates text_confusions or key_totals, which are filled below, so
    // this has to run first.
    int rc = sqlite3_exec(db, kDaySummaryTables, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // Each run's count is clamped before it is summed, so one damaged row adds at most
        // kMaxCount. The grouping matches the table's primary key, which gives one row per key and
        // no conflict.
        const std::string confusions = "INSERT INTO day_confusions SELECT r.program, substr(r.start_local, 1, 10), "
                                       "r.name, c.expected, c.typed, sum(" +
                                       Clamped("c.count", kMaxCount) +
                                       ") FROM runs r JOIN run_confusions c ON c.run_id = r.id GROUP BY 1, 2, 3, 4, 5";
        rc = sqlite3_exec(db, confusions.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // Reads day_confusions, so it must follow the insert above, and takes over the clamping
        // done there: 3 on one day and 4 on another become 7 for the text. max(d.name) settles on
        // one caption where runs name the same key differently.
        const std::string totals =
            "INSERT INTO text_confusions SELECT program, name, expected, typed, sum(count) FROM day_confusions "
            "GROUP BY 1, 2, 3, 4; INSERT INTO key_totals SELECT r.program, d.key, max(d.name), sum(" +
            Clamped("d.trials", kMaxCount) + "), sum(" + Clamped("d.misses", kMaxCount) + "), sum(" +
            Clamped("d.press_ms", kMaxPressMs) + ") FROM runs r JOIN run_keys d ON d.run_id = r.id WHERE " + kSaneKey +
            " GROUP BY 1, 2";
        rc = sqlite3_exec(db, totals.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = FillDaySummaries(db);
    // Comes last, so that the version reads 3 only after every fill has succeeded.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version = 3", nullptr, nullptr, nullptr);
    return rc;
}

} // namespace

int UpgradeSchema(sqlite3* db) { return UpgradeSchemaTo(db, kSchemaVersion); }

int UpgradeSchemaTo(sqlite3* db, int target)
{
    int current = 0;
    {
        // The block ends the statement's life before the steps run; a SELECT still pending on the
        // connection can make DROP TABLE fail with SQLITE_LOCKED.
        Statement version(db, "PRAGMA user_version");
        const int rc = version.Step();
        if (rc != SQLITE_ROW) return rc;
        current = version.Int(0);
    }
    // A new database reads 0 and runs every step up to the target; one of version 2 with target 5
    // runs indexes 2, 3 and 4. A negative version counts as 0, and one at or past the target skips
    // the loop and returns SQLITE_OK.
    for (int from = current < 0 ? 0 : current; from < std::min(target, kSchemaVersion); ++from) {
        int rc = sqlite3_exec(db, kUpgradeSteps[from], nullptr, nullptr, nullptr);
        // Must be done before the next steps, as the one to version 5 reads text_confusions.
        if (rc == SQLITE_OK && from + 1 == 3) rc = FinishVersion3(db);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

} // namespace history
