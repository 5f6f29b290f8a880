#pragma once

#include "history/day_summary.h"
#include "history/sqlite_statement.h"

#include <sqlite3.h>

#include <string>
#include <vector>

// The tables the store keeps beside the runs so that a long span reads in flat time: `day_runs`,
// one DaySummary per program, local day and text name, and `day_runs_all` of all texts together; `texts`, one row per
// program and text name with the last title it was typed under; and the sums of the whole history, `text_confusions`
// and `key_totals`.
namespace history {

// The tables as the schema's step to version 3 makes them.
extern const char* const kDaySummaryTables;

// Adds a run to its day's summary and to its text's row, inside the caller's transaction.
class DaySummaryWriter {
public:
    explicit DaySummaryWriter(sqlite3* db);

    // SQLITE_OK, or the code and SQLite's words when a statement could not be prepared.
    int PrepareCode() const;
    std::string PrepareError() const;

    // SQLITE_DONE or an error code.
    int Add(const Run& run);
    // Writes the summary of the runs of `name` on its day whole, or with `all` of all texts (whose
    // row's name is empty): SQLITE_DONE or an error code.
    int Put(const std::string& program, const std::string& name, const DaySummary& day, bool all = false);

private:
    Statement read_;
    Statement write_;
    Statement readAll_;
    Statement writeAll_;
    Statement text_;
};

// Fills both tables from every run the database holds, as the upgrade to version 3 does: SQLITE_OK
// or an error code.
int FillDaySummaries(sqlite3* db);

// The columns of a `day_runs` row (alias s) from `day` on, and the summary made of them: a figure
// that is no number counts as 0, and ClampDay keeps the sums within what the day's runs could add
// up to.
std::string DaySummaryColumns();
DaySummary DaySummaryFrom(const Statement& select, int first);

} // namespace history
