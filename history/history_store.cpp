#include "history/history_store.h"
#include "history/clamped_sql.h"
#include "history/day_summary_table.h"
#include "history/history_schema.h"
#include "history/run_rows.h"
#include "history/sqlite_statement.h"

#include "common/open_regular.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace history {
namespace {

namespace fs = std::filesystem;

Problem ProblemOf(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_OK: return Problem::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Problem::Locked;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR: return Problem::Unwritable;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Problem::Damaged;
    default: return Problem::Failed;
    }
}

// SQLite's words for the failure `rc` of the call just made on `db`, with the system's error when that
// call had one. Taken at once: the next call on `db`, or closing it, replaces them, and a message of
// a call that succeeded would read "not an error".
std::string ReasonOf(sqlite3* db, int rc)
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_ERROR;
    const bool fromDb = db && sqlite3_errcode(db) != SQLITE_OK;
    std::string reason = fromDb ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int error = fromDb ? sqlite3_system_errno(db) : 0;
    if (error != 0) reason += std::string(" (") + std::strerror(error) + ")";
    return reason;
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* Release() { return std::exchange(db, nullptr); }
};

// Several reads that see one state of the database; ends with the scope.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db)
    {
        open_ = sqlite3_get_autocommit(db_) && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadTransaction()
    {
        if (open_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool open_ = false;
};

struct Attempt {
    int rc = SQLITE_OK;
    std::string reason;
    bool newer = false; // the schema version is above ours
    bool older = false; // below ours: a reader upgrades it first
};

Attempt Failure(sqlite3* db, int rc) { return {rc == SQLITE_OK ? SQLITE_ERROR : rc, ReasonOf(db, rc)}; }

Problem ProblemOf(const Attempt& attempt) { return attempt.newer ? Problem::Newer : ProblemOf(attempt.rc); }

// The first result of a statement as text.
Attempt QueryText(sqlite3* db, const char* sql, std::string& text)
{
    Statement statement(db, sql);
    const int rc = statement.Step();
    if (rc == SQLITE_DONE) return {SQLITE_ERROR, std::string(sql) + " gave no result"};
    if (rc != SQLITE_ROW) return Failure(db, rc);
    text = statement.Text(0);
    return {};
}

// Newer when the schema version is above ours, an error when it cannot be read.
Attempt CheckVersion(sqlite3* db, int& version)
{
    Statement statement(db, "PRAGMA user_version");
    const int rc = statement.Step();
    if (rc != SQLITE_ROW) return Failure(db, rc);
    version = statement.Int(0);
    if (version <= kSchemaVersion) return {};
    Attempt newer{SQLITE_ERROR, "schema version " + std::to_string(version) + " is newer than this program's " +
                                    std::to_string(kSchemaVersion)};
    newer.newer = true;
    return newer;
}

// Every table and column the store reads and writes, as the schema of kSchemaVersion has them.
constexpr const char* kTablesAndColumns[][2] = {
    {"runs", "id, start_utc, start_local, program, kind, name, title, seconds, characters, misses, speed, aborted, "
             "imported"},
    {"run_keys", "run_id, key, name, trials, misses, press_ms"},
    {"run_confusions", "run_id, expected, typed, count"},
    {"days", "program, day, first_utc, last_utc"},
    {"day_keys", "program, day, key, name, trials, misses, press_ms"},
    {"day_confusions", "program, day, name, expected, typed, count"},
    {"day_runs", "program, day, name, runs, finished, seconds, characters, judged, judged_characters, misses, "
                 "speed_sum, speed_min, speed_max, worst_characters, worst_misses, best_characters, best_misses, "
                 "first_utc, last_utc"},
    {"day_runs_all", "program, day, name, runs, finished, seconds, characters, judged, judged_characters, misses, "
                     "speed_sum, speed_min, speed_max, worst_characters, worst_misses, best_characters, best_misses, "
                     "first_utc, last_utc"},
    {"texts", "program, name, title, title_utc, last_utc"},
    {"text_confusions", "program, name, expected, typed, count"},
    {"key_totals", "program, key, name, trials, misses, press_ms"},
    {"confusion_totals", "program, expected, typed, count"},
};

// A database of this version lacks nothing this version made: damaged (SQLITE_CORRUPT) if it does,
// with SQLite's words naming what is missing.
Attempt CheckColumns(sqlite3* db)
{
    for (const auto& [table, columns] : kTablesAndColumns) {
        const std::string sql = std::string("SELECT ") + columns + " FROM " + table + " LIMIT 0";
        Statement statement(db, sql.c_str());
        if (!statement.Prepared()) return {SQLITE_CORRUPT, statement.PrepareError()};
    }
    return {};
}

// "…damaged-20261222-104100", with "-2", "-3" … when that name (or its -wal/-shm) is taken.
std::string AsideName(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::error_code error;
    auto taken = [&](const std::string& name) {
        return fs::exists(name, error) || fs::exists(name + "-wal", error) || fs::exists(name + "-shm", error);
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the damaged database and its WAL files aside; never removes anything.
bool MoveAside(const std::string& path, std::string& aside, std::string& reason)
{
    aside = AsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        reason = error.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, aside + suffix, error);
    }
    return true;
}

// SQLite opens the database and, beside the file a link there points to (if only a link to a file
// yet to be made), its WAL, shared memory and rollback journal, and would wait for ever on a FIFO
// at any of those names. The first name that holds no regular file, or empty.
std::string NoRegularFileAmong(const std::string& path)
{
    fs::path target = path;
    std::error_code error;
    for (int links = 0; links < 40 && fs::is_symlink(target, error); ++links) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const std::string base = target.string();
    for (const std::string& name : {path, base + "-wal", base + "-shm", base + "-journal"}) {
        if (trainers::HoldsNoRegularFile(name.c_str())) return name;
    }
    return {};
}

constexpr int kWalCheckpointPages = 1000; // SQLite's own

// After the first commit of a connection that made the WAL file itself. That commit wrote the WAL's
// header without a flush: a new file holds no older frames that a torn header could bring back, and
// the commit is as durable as any under synchronous = NORMAL, once the next checkpoint has flushed the
// WAL before copying it. From here on the connection flushes as NORMAL does, and checkpoints again.
int AfterFirstCommit(void*, sqlite3* db, const char*, int frames)
{
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_wal_autocheckpoint(db, kWalCheckpointPages); // takes this hook's place
    if (frames >= kWalCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// Brings the schema of the open database up to date in one write transaction, checked as the
// trainers' opening checks it.
Attempt Upgrade(sqlite3* db)
{
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    Attempt done;
    rc = UpgradeSchema(db);
    if (rc != SQLITE_OK) done = Failure(db, rc);
    if (rc == SQLITE_OK) done = CheckColumns(db);
    if (done.rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) done = Failure(db, rc);
    }
    if (done.rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return done;
}

// Opens the file read-write, sets WAL and brings the schema up to date. Reads the header and the
// schema only, never the whole file, so that a history of years opens as fast as a new one: a file
// that is no database fails here, damage deeper inside when a statement meets it (SQLITE_CORRUPT).
Attempt OpenReadWrite(const std::string& path, Connection& connection)
{
    // No other program has the history open, and the WAL this connection makes is new: its first
    // commit needs no flush (AfterFirstCommit), so that the first run costs what a later one does.
    std::error_code error;
    const bool newWal = !fs::exists(path + "-wal", error) && !error;
    int rc = sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(connection.db, rc);
    sqlite3* db = connection.db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string text;
    // Before anything is written: a newer program's file is left as it is.
    int version = 0;
    if (Attempt checked = CheckVersion(db, version); checked.rc != SQLITE_OK) return checked;
    if (Attempt set = QueryText(db, "PRAGMA journal_mode = WAL", text); set.rc != SQLITE_OK) return set;
    if (newWal) sqlite3_wal_hook(db, AfterFirstCommit, nullptr);
    rc = sqlite3_exec(db,
                      newWal ? "PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON"
                             : "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc);
    return Upgrade(db);
}

// A reader's connection is only ever used by the thread that holds its store, one statement after
// another: without SQLite's lock around every call, reading the columns of years of day sums costs
// a fraction of the time.
constexpr int kReaderFlags = SQLITE_OPEN_NOMUTEX;

Attempt OpenReadOnly(const std::string& path, Connection& connection)
{
    int rc = sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_READONLY | kReaderFlags, nullptr);
    if (rc != SQLITE_OK) return Failure(connection.db, rc);
    sqlite3* db = connection.db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // No quick_check: it reads the whole file, and a reader could not repair what it found. A file
    // that is no database fails here already; damage deeper inside shows as fewer runs.
    std::string text;
    if (Attempt read = QueryText(db, "SELECT count(*) FROM sqlite_schema", text); read.rc != SQLITE_OK) return read;
    int version = 0;
    if (Attempt checked = CheckVersion(db, version); checked.rc != SQLITE_OK) return checked;
    if (version < kSchemaVersion) {
        Attempt older{SQLITE_ERROR,
                      "schema version " + std::to_string(version) + " is older than " + std::to_string(kSchemaVersion)};
        older.older = true;
        return older;
    }
    return CheckColumns(db);
}

// The history of an older version as a reader finds it when the trainer has not run since the
// program was updated: upgraded where it lies (every run kept, as the trainer would upgrade it) in
// one short write, then opened read-only again.
Attempt UpgradeInPlaceAndReopen(const std::string& path, Connection& connection)
{
    {
        Connection writer;
        int rc = sqlite3_open_v2(path.c_str(), &writer.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) return Failure(writer.db, rc);
        sqlite3_extended_result_codes(writer.db, 1);
        sqlite3_busy_timeout(writer.db, kBusyTimeoutMs);
        int version = 0;
        if (Attempt checked = CheckVersion(writer.db, version); checked.rc != SQLITE_OK) return checked;
        if (Attempt upgraded = Upgrade(writer.db); upgraded.rc != SQLITE_OK) return upgraded;
    }
    sqlite3_close_v2(connection.Release());
    return OpenReadOnly(path, connection);
}

// When the file cannot be written (a read-only folder, a trainer holding it): the reader's own copy
// in memory, upgraded there; the file stays as it is.
Attempt UpgradedCopyInMemory(Connection& connection)
{
    Connection copy;
    int rc = sqlite3_open_v2(":memory:", &copy.db, SQLITE_OPEN_READWRITE | kReaderFlags, nullptr);
    if (rc != SQLITE_OK) return Failure(copy.db, rc);
    sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", connection.db, "main");
    if (!backup) return Failure(copy.db, sqlite3_errcode(copy.db));
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return Failure(copy.db, rc);
    if (Attempt upgraded = Upgrade(copy.db); upgraded.rc != SQLITE_OK) return upgraded;
    sqlite3_close_v2(connection.Release());
    connection.db = copy.Release();
    return {};
}

// Whether the file at `path` is a newer program's history, when a WAL beside it may hold what that
// program committed last: asked over a read-only connection then, since the read-write one would copy
// those pages into the file as it closes. Without a WAL the read-write open asks, which leaves no
// files behind.
Attempt CheckNotNewer(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(path + "-wal", error)) return {};
    Connection probe;
    Attempt attempt = OpenReadOnly(path, probe);
    return attempt.newer ? attempt : Attempt{};
}

void BindSpan(Statement& statement, int first, Program program, std::int64_t fromUtc, std::int64_t toUtc)
{
    statement.Bind(first, ProgramText(program));
    statement.Bind(first + 1, fromUtc);
    statement.Bind(first + 2, toUtc);
}

// The condition on the days (alias y) of program ?1 wholly inside the span ?2 <= t < ?3, and on
// the runs (alias r) of the days the span cuts: at most its two ends, unless the learner's time
// zone changed. Each finds its days through the index on the span's start (days_by_first, days_by_last):
// the unary + keeps SQLite from taking the other bound's index, which would read every day up to now.
constexpr const char* kWholeDays = " WHERE y.program = ?1 AND y.first_utc >= ?2 AND +y.last_utc < ?3";
constexpr const char* kRunsOfCutDays =
    " FROM days y CROSS JOIN runs r ON r.program = y.program AND substr(r.start_local, 1, 10) = y.day"
    " AND r.start_utc >= y.first_utc AND r.start_utc <= y.last_utc";
constexpr const char* kCutDays =
    " WHERE y.program = ?1 AND y.last_utc >= ?2 AND +y.first_utc < ?3 AND (y.first_utc < ?2 OR y.last_utc >= ?3)"
    " AND r.start_utc >= ?2 AND r.start_utc < ?3";

// The rows of `dayTable` (alias s) for the days wholly inside the span, and the rows of `runTable`
// (alias s) of the runs on the days the span cuts, each only where `dayCondition` or `runCondition`
// holds (" AND …"). CROSS JOIN keeps the few days first.
std::string SpanRows(const std::string& columns, const char* dayTable, const char* runTable,
                     const std::string& dayCondition = {}, const std::string& runCondition = {})
{
    return "SELECT " + columns + " FROM days y CROSS JOIN " + dayTable +
           " s ON s.program = y.program AND s.day = y.day" + kWholeDays + dayCondition + " UNION ALL SELECT " +
           columns + kRunsOfCutDays + " CROSS JOIN " + runTable + " s ON s.run_id = r.id" + kCutDays + runCondition;
}

// A figure of a run as the store writes it into a day's sums: 0 … bound.
int Sane(int value) { return std::clamp(value, 0, kMaxCount); }

} // namespace

OpenResult HistoryStore::Open(const std::string& path, OpenMode mode)
{
    OpenResult result;
    result.file = path;
    if (const std::string odd = NoRegularFileAmong(path); !odd.empty()) {
        // Never moved aside nor removed: the learner is told and decides.
        result.problem = mode == OpenMode::ReadOnly ? Problem::Failed : Problem::Unwritable;
        result.reason = odd + " is no regular file";
        return result;
    }
    std::error_code error;
    const bool existed = fs::exists(path, error) && fs::file_size(path, error) > 0 && !error;
    Connection connection;
    if (mode == OpenMode::ReadOnly) {
        if (!existed) {
            result.problem = Problem::Missing;
            result.reason = "no history yet";
            return result;
        }
        Attempt attempt = OpenReadOnly(path, connection);
        if (attempt.older) {
            attempt = UpgradeInPlaceAndReopen(path, connection);
            if (attempt.rc != SQLITE_OK && !attempt.newer && connection.db) attempt = UpgradedCopyInMemory(connection);
        }
        if (attempt.rc != SQLITE_OK) {
            result.problem = ProblemOf(attempt) == Problem::Unwritable ? Problem::Failed : ProblemOf(attempt);
            result.reason = attempt.reason;
            return result;
        }
        result.store.reset(new HistoryStore(connection.Release(), path));
        return result;
    }

    Attempt attempt = existed ? CheckNotNewer(path) : Attempt{};
    if (attempt.rc == SQLITE_OK) attempt = OpenReadWrite(path, connection);
    result.created = !existed;
    if (ProblemOf(attempt) == Problem::Damaged && mode == OpenMode::ReadWrite) {
        sqlite3_close_v2(connection.Release());
        return BeginAnew(path, attempt.reason);
    }
    if (attempt.rc != SQLITE_OK) {
        result.problem = ProblemOf(attempt);
        result.reason = attempt.reason;
        return result;
    }
    result.store.reset(new HistoryStore(connection.Release(), path));
    return result;
}

OpenResult HistoryStore::BeginAnew(const std::string& path, const std::string& reason)
{
    OpenResult result;
    result.file = path;
    result.problem = Problem::Damaged;
    result.reason = reason;
    std::string moveError;
    if (!MoveAside(path, result.movedAside, moveError)) {
        result.problem = Problem::Failed;
        result.reason += "; the file could not be moved aside: " + moveError;
        result.movedAside.clear();
        return result;
    }
    result.created = true;
    Connection connection;
    const Attempt attempt = OpenReadWrite(path, connection);
    if (attempt.rc != SQLITE_OK) {
        result.problem = ProblemOf(attempt);
        result.reason = attempt.reason;
        return result;
    }
    result.store.reset(new HistoryStore(connection.Release(), path));
    return result;
}

HistoryStore::HistoryStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

HistoryStore::~HistoryStore()
{
    writes_.reset(); // its statements before the connection
    sqlite3_close_v2(db_);
}

WriteResult HistoryStore::Add(const Run& run) { return Insert({run}); }

WriteResult HistoryStore::AddAll(const std::vector<Run>& runs) { return Insert(runs); }

// The statements of a write, prepared once for the store's life: preparing them took as long as
// writing a run.
struct HistoryStore::Writes {
    explicit Writes(sqlite3* db)
        : insertRun(db, "INSERT INTO runs(start_utc, start_local, program, kind, name, title, seconds, "
                        "characters, misses, speed, aborted, imported) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"),
          insertKey(db, "INSERT INTO run_keys(run_id, key, name, trials, misses, press_ms) VALUES(?,?,?,?,?,?) "
                        "ON CONFLICT DO UPDATE SET trials = trials + excluded.trials, "
                        "misses = misses + excluded.misses, press_ms = press_ms + excluded.press_ms"),
          insertConfusion(db, "INSERT INTO run_confusions(run_id, expected, typed, count) VALUES(?,?,?,?) "
                              "ON CONFLICT DO UPDATE SET count = count + excluded.count"),
          insertDay(db, "INSERT INTO days(program, day, first_utc, last_utc) VALUES(?1, ?2, ?3, ?3) "
                        "ON CONFLICT DO UPDATE SET first_utc = min(first_utc, excluded.first_utc), "
                        "last_utc = max(last_utc, excluded.last_utc)"),
          insertDayKey(db, "INSERT INTO day_keys(program, day, key, name, trials, misses, press_ms) "
                           "VALUES(?,?,?,?,?,?,?) "
                           "ON CONFLICT DO UPDATE SET name = excluded.name, trials = trials + excluded.trials, "
                           "misses = misses + excluded.misses, press_ms = press_ms + excluded.press_ms"),
          insertDayConfusion(db, "INSERT INTO day_confusions(program, day, name, expected, typed, count) "
                                 "VALUES(?,?,?,?,?,?) ON CONFLICT DO UPDATE SET count = count + excluded.count"),
          insertTextConfusion(db, "INSERT INTO text_confusions(program, name, expected, typed, count) "
                                  "VALUES(?,?,?,?,?) ON CONFLICT DO UPDATE SET count = count + excluded.count"),
          insertConfusionTotal(db, "INSERT INTO confusion_totals(program, expected, typed, count) VALUES(?,?,?,?) "
                                   "ON CONFLICT DO UPDATE SET count = count + excluded.count"),
          insertKeyTotal(db, "INSERT INTO key_totals(program, key, name, trials, misses, press_ms) "
                             "VALUES(?,?,?,?,?,?) "
                             "ON CONFLICT DO UPDATE SET name = excluded.name, trials = trials + excluded.trials, "
                             "misses = misses + excluded.misses, press_ms = press_ms + excluded.press_ms"),
          summaries(db)
    {
    }

    // SQLITE_OK, or the first statement's that could not be prepared, with SQLite's words.
    int PrepareCode(std::string& error) const
    {
        for (const Statement* statement :
             {&insertRun, &insertKey, &insertConfusion, &insertDay, &insertDayKey, &insertDayConfusion,
              &insertTextConfusion, &insertConfusionTotal, &insertKeyTotal}) {
            if (!statement->Prepared()) {
                error = statement->PrepareError();
                return statement->PrepareCode();
            }
        }
        error = summaries.PrepareError();
        return summaries.PrepareCode();
    }

    Statement insertRun;
    Statement insertKey;
    Statement insertConfusion;
    Statement insertDay;
    Statement insertDayKey;
    Statement insertDayConfusion;
    Statement insertTextConfusion;
    Statement insertConfusionTotal;
    Statement insertKeyTotal;
    DaySummaryWriter summaries;
};

void HistoryStore::PrepareWrites()
{
    if (!writes_) writes_ = std::make_unique<Writes>(db_);
}

WriteResult HistoryStore::Insert(const std::vector<Run>& runs)
{
    WriteResult result;
    result.file = path_;
    auto fail = [&](int rc, std::string reason = {}) {
        result.problem = ProblemOf(rc);
        result.reason = reason.empty() ? ReasonOf(db_, rc) : std::move(reason);
        if (result.problem == Problem::None) result.problem = Problem::Failed;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    };
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    PrepareWrites();
    std::string prepareError;
    if (const int prepared = writes_->PrepareCode(prepareError); prepared != SQLITE_OK) {
        writes_.reset(); // prepared again at the next write, once the schema is whole again
        return fail(prepared, prepareError);
    }
    Statement& insertRun = writes_->insertRun;
    Statement& insertKey = writes_->insertKey;
    Statement& insertConfusion = writes_->insertConfusion;
    Statement& insertDay = writes_->insertDay;
    Statement& insertDayKey = writes_->insertDayKey;
    Statement& insertDayConfusion = writes_->insertDayConfusion;
    Statement& insertTextConfusion = writes_->insertTextConfusion;
    Statement& insertConfusionTotal = writes_->insertConfusionTotal;
    Statement& insertKeyTotal = writes_->insertKeyTotal;
    DaySummaryWriter& summaries = writes_->summaries;
    for (const Run& run : runs) {
        insertRun.Bind(1, run.startUtc);
        insertRun.Bind(2, run.startLocal);
        insertRun.Bind(3, ProgramText(run.program));
        insertRun.Bind(4, RunKindText(run.kind));
        insertRun.Bind(5, run.name);
        insertRun.Bind(6, run.title);
        insertRun.Bind(7, run.seconds);
        insertRun.Bind(8, run.characters);
        insertRun.Bind(9, run.misses);
        insertRun.Bind(10, run.speed);
        insertRun.Bind(11, run.aborted ? 1 : 0);
        insertRun.Bind(12, run.imported ? 1 : 0);
        if (rc = insertRun.Execute(); rc != SQLITE_DONE) return fail(rc);
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        const std::string_view day = LocalDateOf(run.startLocal);
        insertDay.Bind(1, ProgramText(run.program));
        insertDay.Bind(2, day);
        insertDay.Bind(3, run.startUtc);
        if (rc = insertDay.Execute(); rc != SQLITE_DONE) return fail(rc);
        if (rc = summaries.Add(run); rc != SQLITE_DONE) return fail(rc);
        for (const KeyTally& key : run.keys) {
            insertKey.Bind(1, id);
            insertKey.Bind(2, key.key);
            insertKey.Bind(3, key.name);
            insertKey.Bind(4, key.trials);
            insertKey.Bind(5, key.misses);
            insertKey.Bind(6, key.pressMs);
            if (rc = insertKey.Execute(); rc != SQLITE_DONE) return fail(rc);
            insertDayKey.Bind(1, ProgramText(run.program));
            insertDayKey.Bind(2, day);
            insertDayKey.Bind(3, key.key);
            insertDayKey.Bind(4, key.name);
            insertDayKey.Bind(5, key.trials);
            insertDayKey.Bind(6, key.misses);
            insertDayKey.Bind(7, key.pressMs);
            if (rc = insertDayKey.Execute(); rc != SQLITE_DONE) return fail(rc);
            insertKeyTotal.Bind(1, ProgramText(run.program));
            insertKeyTotal.Bind(2, key.key);
            insertKeyTotal.Bind(3, key.name);
            insertKeyTotal.Bind(4, Sane(key.trials));
            insertKeyTotal.Bind(5, Sane(key.misses));
            insertKeyTotal.Bind(6, std::clamp<std::int64_t>(key.pressMs, 0, kMaxPressMs));
            if (rc = insertKeyTotal.Execute(); rc != SQLITE_DONE) return fail(rc);
        }
        for (const Confusion& confusion : run.confusions) {
            insertConfusion.Bind(1, id);
            insertConfusion.Bind(2, confusion.expected);
            insertConfusion.Bind(3, confusion.typed);
            insertConfusion.Bind(4, confusion.count);
            if (rc = insertConfusion.Execute(); rc != SQLITE_DONE) return fail(rc);
            insertDayConfusion.Bind(1, ProgramText(run.program));
            insertDayConfusion.Bind(2, day);
            insertDayConfusion.Bind(3, run.name);
            insertDayConfusion.Bind(4, confusion.expected);
            insertDayConfusion.Bind(5, confusion.typed);
            insertDayConfusion.Bind(6, Sane(confusion.count));
            if (rc = insertDayConfusion.Execute(); rc != SQLITE_DONE) return fail(rc);
            insertTextConfusion.Bind(1, ProgramText(run.program));
            insertTextConfusion.Bind(2, run.name);
            insertTextConfusion.Bind(3, confusion.expected);
            insertTextConfusion.Bind(4, confusion.typed);
            insertTextConfusion.Bind(5, Sane(confusion.count));
            if (rc = insertTextConfusion.Execute(); rc != SQLITE_DONE) return fail(rc);
            insertConfusionTotal.Bind(1, ProgramText(run.program));
            insertConfusionTotal.Bind(2, confusion.expected);
            insertConfusionTotal.Bind(3, confusion.typed);
            insertConfusionTotal.Bind(4, Sane(confusion.count));
            if (rc = insertConfusionTotal.Execute(); rc != SQLITE_DONE) return fail(rc);
        }
        result.id = id;
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return result;
}

std::vector<Run> HistoryStore::Runs(Program program, std::int64_t fromUtc, std::int64_t toUtc, bool withDetails) const
{
    std::vector<Run> runs;
    ReadTransaction snapshot(db_); // a trainer may write between the queries
    const std::string where = " FROM runs r WHERE r.program = ? AND r.start_utc >= ? AND r.start_utc < ?";
    Statement select(db_, ("SELECT " + RunColumns() + where + " ORDER BY r.start_utc, r.id").c_str());
    BindSpan(select, 1, program, fromUtc, toUtc);
    while (select.Step() == SQLITE_ROW) runs.push_back(RunFrom(select));
    if (!withDetails || runs.empty()) return runs;

    std::unordered_map<std::int64_t, std::size_t> byId;
    for (std::size_t i = 0; i < runs.size(); ++i) byId.emplace(runs[i].id, i);
    const std::string ids = " AND d.run_id IN (SELECT r.id" + where + ")";
    Statement keys(db_, ("SELECT d.run_id, d.key, d.name, " + Clamped("d.trials", kMaxCount) + ", " +
                         Clamped("d.misses", kMaxCount) + ", " + Clamped("d.press_ms", kMaxPressMs) +
                         " FROM run_keys d WHERE " + kSaneKey + ids + " ORDER BY d.run_id, d.key")
                            .c_str());
    BindSpan(keys, 1, program, fromUtc, toUtc);
    while (keys.Step() == SQLITE_ROW) {
        const auto run = byId.find(keys.Int64(0));
        if (run != byId.end() && IsSaneKey(keys.Int64(1)))
            runs[run->second].keys.push_back({keys.Int(1), keys.Text(2), keys.Int(3), keys.Int(4), keys.Int64(5)});
    }
    Statement confusions(db_, ("SELECT d.run_id, d.expected, d.typed, " + Clamped("d.count", kMaxCount) +
                               " FROM run_confusions d WHERE 1" + ids + " ORDER BY d.run_id, d.expected, d.typed")
                                  .c_str());
    BindSpan(confusions, 1, program, fromUtc, toUtc);
    while (confusions.Step() == SQLITE_ROW) {
        const auto run = byId.find(confusions.Int64(0));
        if (run != byId.end())
            runs[run->second].confusions.push_back({confusions.Text(1), confusions.Text(2), confusions.Int(3)});
    }
    return runs;
}

bool HistoryStore::HoldsWholeHistory(Program program, std::int64_t fromUtc, std::int64_t toUtc) const
{
    // Two lookups in the day indexes: min() and max() together would read every day.
    Statement select(db_, "SELECT (SELECT min(first_utc) FROM days WHERE program = ?1) >= ?2 AND "
                          "(SELECT max(last_utc) FROM days WHERE program = ?1) < ?3");
    BindSpan(select, 1, program, fromUtc, toUtc);
    return select.Step() == SQLITE_ROW && select.Int(0) != 0;
}

std::vector<KeyTally> HistoryStore::KeyTotals(Program program, std::int64_t fromUtc, std::int64_t toUtc) const
{
    std::vector<KeyTally> totals;
    ReadTransaction snapshot(db_);
    if (HoldsWholeHistory(program, fromUtc, toUtc)) {
        Statement all(db_, ("SELECT key, name, " + Clamped("trials", kMaxCount) + ", " + Clamped("misses", kMaxCount) +
                            ", " + Clamped("press_ms", 9.0e15) + " FROM key_totals WHERE program = ? AND " + kSaneKey +
                            " ORDER BY key")
                               .c_str());
        all.Bind(1, ProgramText(program));
        while (all.Step() == SQLITE_ROW)
            if (IsSaneKey(all.Int64(0)))
                totals.push_back({all.Int(0), all.Text(1), all.Int(2), all.Int(3), all.Int64(4)});
        return totals;
    }
    // Each row's press time is at most a day's, so the sum of a million rows still fits 64 bits.
    Statement select(
        db_,
        ("SELECT key, max(name), " + SumOf("trials") + ", " + SumOf("misses") + ", sum(press_ms) FROM (" +
         SpanRows("s.key, s.name, " + Clamped("s.trials", kMaxCount) + " AS trials, " + Clamped("s.misses", kMaxCount) +
                      " AS misses, " + Clamped("s.press_ms", kMaxPressMs) + " AS press_ms",
                  "day_keys", "run_keys") +
         ") WHERE " + kSaneKey + " GROUP BY key ORDER BY key")
            .c_str());
    BindSpan(select, 1, program, fromUtc, toUtc);
    while (select.Step() == SQLITE_ROW)
        if (IsSaneKey(select.Int64(0)))
            totals.push_back({select.Int(0), select.Text(1), select.Int(2), select.Int(3), select.Int64(4)});
    return totals;
}

std::vector<Confusion> HistoryStore::TopConfusions(Program program, std::int64_t fromUtc, std::int64_t toUtc, int count,
                                                   const std::string& name) const
{
    std::vector<Confusion> top;
    ReadTransaction snapshot(db_);
    if (HoldsWholeHistory(program, fromUtc, toUtc)) {
        // Of all texts from their sums over the texts, of one text from its own.
        Statement all(db_, (name.empty() ? "SELECT expected, typed, " + Clamped("count", kMaxCount) +
                                               " AS n FROM confusion_totals WHERE program = ?1"
                                               " AND n > 0 ORDER BY n DESC, expected, typed LIMIT ?2"
                                         : "SELECT expected, typed, " + Clamped("count", kMaxCount) +
                                               " AS n FROM text_confusions WHERE program = ?1 AND name = ?3"
                                               " AND n > 0 ORDER BY n DESC, expected, typed LIMIT ?2")
                               .c_str());
        all.Bind(1, ProgramText(program));
        all.Bind(2, count);
        if (!name.empty()) all.Bind(3, name);
        while (all.Step() == SQLITE_ROW) top.push_back({all.Text(0), all.Text(1), all.Int(2)});
        return top;
    }
    Statement select(db_,
                     ("SELECT expected, typed, " + SumOf("count") + " AS n FROM (" +
                      SpanRows("s.expected, s.typed, " + Clamped("s.count", kMaxCount) + " AS count", "day_confusions",
                               "run_confusions", " AND (?5 = '' OR s.name = ?5)", " AND (?5 = '' OR r.name = ?5)") +
                      ") GROUP BY expected, typed HAVING n > 0 ORDER BY n DESC, expected, typed LIMIT ?4")
                         .c_str());
    BindSpan(select, 1, program, fromUtc, toUtc);
    select.Bind(4, count);
    select.Bind(5, name);
    while (select.Step() == SQLITE_ROW) top.push_back({select.Text(0), select.Text(1), select.Int(2)});
    return top;
}

std::vector<KeyDay> HistoryStore::KeyDays(Program program, int key, std::int64_t fromUtc, std::int64_t toUtc) const
{
    std::vector<KeyDay> days;
    Statement select(db_, ("SELECT day, " + SumOf("trials") + " AS day_trials, " + SumOf("misses") + " FROM (" +
                           SpanRows("y.day AS day, " + Clamped("s.trials", kMaxCount) + " AS trials, " +
                                        Clamped("s.misses", kMaxCount) + " AS misses",
                                    "day_keys", "run_keys", " AND s.key = ?4", " AND s.key = ?4") +
                           ") GROUP BY day HAVING day_trials > 0 ORDER BY day")
                              .c_str());
    BindSpan(select, 1, program, fromUtc, toUtc);
    select.Bind(4, key);
    while (select.Step() == SQLITE_ROW) {
        KeyDay day{select.Text(0), select.Int(1), select.Int(2), 0};
        day.ratio = MissRatio(day.trials, day.misses);
        days.push_back(std::move(day));
    }
    return days;
}

bool HistoryStore::EachRun(Program program, std::int64_t fromUtc, std::int64_t toUtc, const std::string& name,
                           const std::function<bool(const Run&)>& visit) const
{
    Statement select(db_, ("SELECT " + RunColumns() +
                           " FROM runs r WHERE r.program = ?1 AND r.start_utc >= ?2 AND r.start_utc < ?3"
                           " AND (?4 = '' OR r.name = ?4) ORDER BY r.start_utc, r.id")
                              .c_str());
    BindSpan(select, 1, program, fromUtc, toUtc);
    select.Bind(4, name);
    int rc = SQLITE_ROW;
    while ((rc = select.Step()) == SQLITE_ROW)
        if (!visit(RunFrom(select))) return true;
    return rc == SQLITE_DONE;
}

std::vector<DaySummary> HistoryStore::Days(Program program, std::int64_t fromUtc, std::int64_t toUtc,
                                           const std::string& name) const
{
    std::vector<DaySummary> days;
    // Rows come by date; two rows of one date (a text's name on a summary of all texts) make one day.
    auto add = [&days](DaySummary day) {
        if (day.runs <= 0) return;
        if (!days.empty() && days.back().date == day.date)
            AddDay(days.back(), day);
        else
            days.push_back(std::move(day));
    };
    ReadTransaction snapshot(db_); // a trainer may write between the queries
    if (HoldsWholeHistory(program, fromUtc, toUtc)) {
        // Every day is whole: the summaries in the order they are kept, without looking each day up.
        Statement all(db_, ("SELECT " + DaySummaryColumns() + " FROM " +
                            (name.empty() ? "day_runs_all s WHERE s.program = ?1"
                                          : "day_runs s WHERE s.program = ?1 AND s.name = ?2") +
                            " ORDER BY s.day")
                               .c_str());
        all.Bind(1, ProgramText(program));
        if (!name.empty()) all.Bind(2, name);
        while (all.Step() == SQLITE_ROW) add(DaySummaryFrom(all, 0));
        return days;
    }
    Statement whole(db_,
                    ("SELECT " + DaySummaryColumns() + " FROM days y CROSS JOIN " +
                     (name.empty() ? "day_runs_all" : "day_runs") + " s ON s.program = y.program AND s.day = y.day" +
                     kWholeDays + " AND (?4 = '' OR s.name = ?4) ORDER BY y.day")
                        .c_str());
    BindSpan(whole, 1, program, fromUtc, toUtc);
    whole.Bind(4, name);
    while (whole.Step() == SQLITE_ROW) add(DaySummaryFrom(whole, 0));
    // The days the span cuts (at most its two ends), from their runs, put among the whole ones.
    std::map<std::string, DaySummary> cutDays;
    Statement cut(db_,
                  ("SELECT " + RunColumns() + kRunsOfCutDays + kCutDays + " AND (?4 = '' OR r.name = ?4)").c_str());
    BindSpan(cut, 1, program, fromUtc, toUtc);
    cut.Bind(4, name);
    while (cut.Step() == SQLITE_ROW) {
        const Run run = RunFrom(cut);
        AddRun(cutDays[std::string(LocalDateOf(run.startLocal))], run);
    }
    for (auto& [date, day] : cutDays) {
        const auto at = std::lower_bound(days.begin(), days.end(), date,
                                         [](const DaySummary& d, const std::string& key) { return d.date < key; });
        if (at != days.end() && at->date == date)
            AddDay(*at, day);
        else
            days.insert(at, std::move(day));
    }
    return days;
}

std::vector<TextSummary> HistoryStore::Texts(Program program) const
{
    std::vector<TextSummary> texts;
    Statement select(db_, "SELECT name, title, last_utc FROM texts WHERE program = ? ORDER BY name");
    select.Bind(1, ProgramText(program));
    while (select.Step() == SQLITE_ROW) texts.push_back({select.Text(0), select.Text(1), select.Int64(2)});
    return texts;
}

bool HistoryStore::HasRuns(Program program) const
{
    Statement select(db_, "SELECT 1 FROM runs WHERE program = ? LIMIT 1");
    select.Bind(1, ProgramText(program));
    return select.Step() != SQLITE_DONE;
}

} // namespace history
