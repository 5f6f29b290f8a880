/*
 * Keeps the day summaries and text rows in step with the runs, in two ways. DaySummaryWriter::Add
 * takes one new run: it reads the stored summary, merges the run and writes the row back, first
 * for the run's text and then for all texts. FillDaySummaries goes through the whole history
 * instead, sums in memory and writes each summary once through the same Put. Both leave the
 * merging to AddRun, and reading a row back goes through DaySummaryFrom, which bounds its figures.
 */
#include "history/day_summary_table.h"

#include "history/clamped_sql.h"
#include "history/run_rows.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace history {

// day_runs and day_runs_all have the same columns, so the same SQL builders and the same reader
// serve both; a column added to one belongs in the other too. With the day second in the key, a
// program's span of days is one range of it. The functions below write day_runs, day_runs_all and
// texts, and leave text_confusions and key_totals alone.
const char* const kDaySummaryTables = R"(
CREATE TABLE day_runs(
    program TEXT NOT NULL,
    day TEXT NOT NULL,
    name TEXT NOT NULL,
    runs INTEGER NOT NULL,
    finished INTEGER NOT NULL,
    seconds REAL NOT NULL,
    characters INTEGER NOT NULL,
    judged INTEGER NOT NULL,
    judged_characters INTEGER NOT NULL,
    misses INTEGER NOT NULL,
    speed_sum REAL NOT NULL,
    speed_min REAL NOT NULL,
    speed_max REAL NOT NULL,
    worst_characters INTEGER NOT NULL,
    worst_misses INTEGER NOT NULL,
    best_characters INTEGER NOT NULL,
    best_misses INTEGER NOT NULL,
    first_utc INTEGER NOT NULL,
    last_utc INTEGER NOT NULL,
    PRIMARY KEY(program, day, name)) WITHOUT ROWID;
-- The same of all texts together (name empty), for the window's span over every text.
CREATE TABLE day_runs_all(
    program TEXT NOT NULL,
    day TEXT NOT NULL,
    name TEXT NOT NULL,
    runs INTEGER NOT NULL,
    finished INTEGER NOT NULL,
    seconds REAL NOT NULL,
    characters INTEGER NOT NULL,
    judged INTEGER NOT NULL,
    judged_characters INTEGER NOT NULL,
    misses INTEGER NOT NULL,
    speed_sum REAL NOT NULL,
    speed_min REAL NOT NULL,
    speed_max REAL NOT NULL,
    worst_characters INTEGER NOT NULL,
    worst_misses INTEGER NOT NULL,
    best_characters INTEGER NOT NULL,
    best_misses INTEGER NOT NULL,
    first_utc INTEGER NOT NULL,
    last_utc INTEGER NOT NULL,
    PRIMARY KEY(program, day, name)) WITHOUT ROWID;
CREATE TABLE texts(
    program TEXT NOT NULL,
    name TEXT NOT NULL,
    title TEXT NOT NULL,
    title_utc INTEGER NOT NULL,
    last_utc INTEGER NOT NULL,
    PRIMARY KEY(program, name)) WITHOUT ROWID;
-- The sums of every run, for the span that holds the whole history.
CREATE TABLE text_confusions(
    program TEXT NOT NULL,
    name TEXT NOT NULL,
    expected TEXT NOT NULL,
    typed TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(program, name, expected, typed)) WITHOUT ROWID;
CREATE TABLE key_totals(
    program TEXT NOT NULL,
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    trials INTEGER NOT NULL,
    misses INTEGER NOT NULL,
    press_ms INTEGER NOT NULL,
    PRIMARY KEY(program, key)) WITHOUT ROWID;
)";

namespace {

// A table name cannot be bound as a parameter, so it is built into the text. The order of the 19
// columns is the order in which Put binds its values.
std::string WriteDaySql(const char* table)
{
    return std::string("INSERT OR REPLACE INTO ") + table +
           "(program, day, name, runs, finished, seconds, characters, judged, judged_characters, misses, speed_sum, "
           "speed_min, speed_max, worst_characters, worst_misses, best_characters, best_misses, first_utc, last_utc) "
           "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
}

// The alias s is the one DaySummaryColumns puts before its columns.
std::string ReadDaySql(const char* table)
{
    return "SELECT " + DaySummaryColumns() + " FROM " + table + " s WHERE program = ? AND day = ? AND name = ?";
}

// The title of a text is the last one it was typed under; a run without one leaves it.
constexpr const char* kWriteText =
    "INSERT INTO texts(program, name, title, title_utc, last_utc) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT DO UPDATE SET "
    "title = CASE WHEN excluded.title <> '' AND excluded.title_utc >= title_utc THEN excluded.title ELSE title END, "
    "title_utc = CASE WHEN excluded.title <> '' AND excluded.title_utc >= title_utc THEN excluded.title_utc "
    "ELSE title_utc END, last_utc = max(last_utc, excluded.last_utc)";

// The title time of a text not yet typed under a title: the lowest value there is, so the first
// run with a title wins whatever its start.
constexpr std::int64_t kNoTitle = std::numeric_limits<std::int64_t>::min();

// Inserts the text's row or updates it. Runs may come in any order: after title A at 200, a run
// titled B at 100 changes neither the title nor last_utc, while one at 200 or later brings its own
// title.
int WriteText(Statement& text, const Run& run)
{
    text.Bind(1, ProgramText(run.program));
    text.Bind(2, run.name);
    text.Bind(3, run.title);
    text.Bind(4, run.title.empty() ? kNoTitle : run.startUtc);
    text.Bind(5, run.startUtc);
    return text.Execute();
}

} // namespace

// DaySummaryFrom reads these 17 columns by their position, from the day at 0 to last_utc at 16, so
// the two change together.
std::string DaySummaryColumns()
{
    return "s.day, s.runs, s.finished, s.seconds, s.characters, s.judged, s.judged_characters, s.misses, "
           "s.speed_sum, s.speed_min, s.speed_max, s.worst_characters, s.worst_misses, s.best_characters, "
           "s.best_misses, s.first_utc, s.last_utc";
}

DaySummary DaySummaryFrom(const Statement& select, int first)
{
    // As Clamped() reads a figure: a number as it is (ClampDay bounds it), anything else as 0.
    auto whole = [&](int column) -> std::int64_t {
        return select.IsNumber(first + column) ? select.Int64(first + column) : 0;
    };
    auto real = [&](int column) { return select.IsNumber(first + column) ? select.Double(first + column) : 0.0; };
    // Clamped before the cast, which would otherwise cut a large number down to a believable one:
    // 4294967297 would become 1, but gives kMaxCount here. A negative number becomes -1, which
    // ClampDay turns into 0.
    auto count = [&](int column) { return static_cast<int>(std::clamp<std::int64_t>(whole(column), -1, kMaxCount)); };
    DaySummary day;
    day.date = select.Text(first);
    day.runs = count(1);
    day.finished = count(2);
    day.seconds = real(3);
    day.characters = whole(4);
    day.judged = count(5);
    day.judgedCharacters = whole(6);
    day.misses = whole(7);
    day.speedSum = real(8);
    day.speedMin = real(9);
    day.speedMax = real(10);
    day.worstCharacters = count(11);
    day.worstMisses = count(12);
    day.bestCharacters = count(13);
    day.bestMisses = count(14);
    day.firstUtc = select.Int64(first + 15);
    day.lastUtc = select.Int64(first + 16);
    ClampDay(day);
    return day;
}

// The statements are prepared once and used again for each run. One that fails shows in
// PrepareCode, which is to be asked before Add or Put, as FillDaySummaries does.
DaySummaryWriter::DaySummaryWriter(sqlite3* db)
    : read_(db, ReadDaySql("day_runs").c_str()), write_(db, WriteDaySql("day_runs").c_str()),
      readAll_(db, ReadDaySql("day_runs_all").c_str()), writeAll_(db, WriteDaySql("day_runs_all").c_str()),
      text_(db, kWriteText)
{
}

int DaySummaryWriter::PrepareCode() const
{
    // The same order as in PrepareError, so that the code and the words are those of the same
    // statement.
    for (const Statement* statement : {&read_, &write_, &readAll_, &writeAll_, &text_})
        if (!statement->Prepared()) return statement->PrepareCode();
    return SQLITE_OK;
}

std::string DaySummaryWriter::PrepareError() const
{
    for (const Statement* statement : {&read_, &write_, &readAll_, &writeAll_, &text_})
        if (!statement->Prepared()) return statement->PrepareError();
    return {};
}

// Replaces the row, adding nothing to what it held: `day` has to contain the earlier runs already.
// `all` chooses only the table, so the caller passes the empty name along with it.
int DaySummaryWriter::Put(const std::string& program, const std::string& name, const DaySummary& day, bool all)
{
    Statement& write = all ? writeAll_ : write_;
    write.Bind(1, program);
    write.Bind(2, day.date);
    write.Bind(3, name);
    write.Bind(4, day.runs);
    write.Bind(5, day.finished);
    write.Bind(6, day.seconds);
    write.Bind(7, static_cast<std::int64_t>(day.characters));
    write.Bind(8, day.judged);
    write.Bind(9, static_cast<std::int64_t>(day.judgedCharacters));
    write.Bind(10, static_cast<std::int64_t>(day.misses));
    write.Bind(11, day.speedSum);
    write.Bind(12, day.speedMin);
    write.Bind(13, day.speedMax);
    write.Bind(14, day.worstCharacters);
    write.Bind(15, day.worstMisses);
    write.Bind(16, day.bestCharacters);
    write.Bind(17, day.bestMisses);
    write.Bind(18, day.firstUtc);
    write.Bind(19, day.lastUtc);
    return write.Execute();
}

// Each round reads, merges and writes one row. An error returns at once and leaves the rows
// already written, which is why the caller's transaction has to cover the whole call.
int DaySummaryWriter::Add(const Run& run)
{
    // The run's own text, then all texts together.
    for (const bool all : {false, true}) {
        Statement& read = all ? readAll_ : read_;
        DaySummary day;
        read.Bind(1, ProgramText(run.program));
        read.Bind(2, LocalDateOf(run.startLocal));
        read.Bind(3, all ? std::string_view("") : std::string_view(run.name));
        int rc = read.Step();
        // Without a row yet, `day` keeps its 0 runs and AddRun fills it whole, date included.
        if (rc == SQLITE_ROW) day = DaySummaryFrom(read, 0);
        // The row has been copied into `day` by now, since its values do not outlast the reset.
        // Resetting before rc is judged leaves the statement ready for the next run after an error
        // too.
        read.Reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
        AddRun(day, run);
        rc = Put(std::string(ProgramText(run.program)), all ? std::string() : run.name, day, all);
        if (rc != SQLITE_DONE) return rc;
    }
    return WriteText(text_, run);
}

// Summing in memory writes each row once, where calling Add would read and write two summaries for
// every run. The cost is one summary held for each program, day and text. An empty history writes
// nothing and gives SQLITE_OK.
int FillDaySummaries(sqlite3* db)
{
    // The order settles ties, as the earlier of two runs with equal shares of misses stays the
    // worst or best, and it keeps the rounding of the summed speeds and times the same each time.
    Statement select(db, ("SELECT " + RunColumns() +
                          " FROM runs r WHERE r.program IN ('korvex', 'zekutext') ORDER BY r.start_utc, r.id")
                             .c_str());
    DaySummaryWriter writer(db);
    if (!select.Prepared()) return select.PrepareCode();
    if (writer.PrepareCode() != SQLITE_OK) return writer.PrepareCode();
    Statement text(db, kWriteText);
    std::map<std::tuple<std::string, std::string, std::string>, DaySummary> days; // program, day, name
    std::map<std::pair<std::string, std::string>, DaySummary> allTexts;           // program, day
    int rc = SQLITE_ROW;
    while ((rc = select.Step()) == SQLITE_ROW) {
        const Run run = RunFrom(select);
        const std::string program(ProgramText(run.program)), date(LocalDateOf(run.startLocal));
        // A key seen for the first time gets an empty summary, which the merge replaces with the
        // run's own.
        AddRun(days[{program, date, run.name}], run);
        AddRun(allTexts[{program, date}], run);
        // The text's row is written for each run, since its upsert already picks the latest title.
        if (const int written = WriteText(text, run); written != SQLITE_DONE) return written;
    }
    // A read that broke off must not leave sums of only part of the runs.
    if (rc != SQLITE_DONE) return rc;
    for (const auto& [key, day] : days) {
        const auto& [program, date, name] = key;
        (void)date; // the summary's own
        if (const int written = writer.Put(program, name, day); written != SQLITE_DONE) return written;
    }
    for (const auto& [key, day] : allTexts)
        if (const int written = writer.Put(key.first, {}, day, true); written != SQLITE_DONE) return written;
    return SQLITE_OK;
}

} // namespace history
