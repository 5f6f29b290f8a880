/*
 * Tests of the history store against real SQLite files in a temporary folder per case. Runs made
 * by the helpers go in through HistoryStore and come back as runs, key and confusion sums, days
 * and texts, which are compared with figures worked out by hand or by the statistics functions. A
 * second, plain SQLite connection plays the other program: it writes files of older schema
 * versions, holds locks, renames columns and plants absurd rows. Because SQLite writes its WAL
 * back into the main file when the last connection closes, many tests close a store or connection
 * in an inner block before they read, damage or reopen the file. The second half generates random
 * histories and checks that stored summaries agree with the runs they sum.
 */
#include "history/history_schema.h"
#include "history/history_stats.h"
#include "history/history_store.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace history {

// GoogleTest finds this by argument lookup when a comparison of runs fails, so it has to stand in
// the namespace of Run and outside the unnamed one. It prints how many keys and confusions there
// are, not their figures, so two runs that differ in a tally alone print the same.
void PrintTo(const Run& run, std::ostream* out)
{
    *out << run.startLocal << " " << ProgramText(run.program) << " " << run.name << " keys " << run.keys.size()
         << " confusions " << run.confusions.size();
}

namespace {

namespace fs = std::filesystem;

// The local time is derived from the start, which decides the day a run is summed under. The other
// figures are fixed, and tests rely on them: the clamping test expects 42.5, 50, 3 and 1.25 back
// and names "Lesson1.txt" in its SQL. The 3 misses are not derived from the tallies passed in.
history::Run KorvexRun(std::int64_t startUtc, std::vector<KeyTally> keys, std::vector<Confusion> confusions = {})
{
    history::Run run;
    run.startUtc = startUtc;
    run.startLocal = LocalTimeText(startUtc);
    run.program = Program::Korvex;
    run.kind = RunKind::Lesson;
    run.name = "Lesson1.txt";
    run.seconds = 42.5;
    run.characters = 50;
    run.misses = 3;
    run.speed = 1.25;
    run.keys = std::move(keys);
    run.confusions = std::move(confusions);
    return run;
}

// Fills what KorvexRun leaves at its default, a title and the aborted flag, and uses text outside
// ASCII in the title and the confusion, so that reading it back also checks those columns and
// their encoding.
history::Run ZekutextRun(std::int64_t startUtc)
{
    history::Run run;
    run.startUtc = startUtc;
    run.startLocal = LocalTimeText(startUtc);
    run.program = Program::Zekutext;
    run.kind = RunKind::ZekutextText;
    run.name = "zeku001.zkt";
    run.title = "春の海";
    run.seconds = 120;
    run.characters = 450;
    run.misses = 7;
    run.speed = 225.0;
    run.aborted = true;
    run.confusions = {{"あ", "い", 2}};
    return run;
}

// A second connection of another program, as a trainer beside the progress window would be.
struct OtherConnection {
    // sqlite3_open creates a missing database, which the tests that build files of older versions
    // rely on. Used as a temporary, the connection lasts to the end of its full expression, so
    // OtherConnection(path).Exec(...) has closed the file again before the next statement runs.
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Gives the first column of the first row. A statement that does not compile leaves the
    // pointer null, stepping it is no row, and the result is an empty string, so a wrong query
    // shows up as a failed comparison.
    std::string Text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Finalizing frees the memory the column text pointed into, so the text is copied into the
        // string first. A statement left open would also make sqlite3_close in the destructor
        // refuse to close the connection, and its locks would outlast the object.
        sqlite3_finalize(statement);
        return text;
    }
    // Open to the tests, which pass the handle to UpgradeSchemaTo and sqlite3_errmsg; the object
    // keeps ownership.
    sqlite3* db = nullptr;
};

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line can open the file with its full contents.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "history.sqlite3.damaged-YYYYMMDD-HHMMSS", perhaps with "-N" after it.
bool IsAsideName(const std::string& name)
{
    const std::string prefix = "history.sqlite3.damaged-";
    if (!name.starts_with(prefix)) return false;
    const std::string stamp = name.substr(prefix.size());
    // Checks the length before it looks at a character, so a name cut short is refused instead of
    // read past its end.
    auto digits = [&](std::size_t from, std::size_t count) {
        if (stamp.size() < from + count) return false;
        return std::all_of(stamp.begin() + from, stamp.begin() + from + count,
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    // The first check proves no more than 8 characters. Reading stamp[8] of a stamp of exactly 8
    // is still defined, since a string gives its terminating zero there, which is not '-', so the
    // check fails as it should.
    if (!digits(0, 8) || stamp[8] != '-' || !digits(9, 6)) return false;
    // YYYYMMDD-HHMMSS is 8 + 1 + 6 = 15 characters. With "-2" after it the stamp has 17, and the
    // one character from index 16 on must be a digit; a bare "-" makes 16 and is refused.
    return stamp.size() == 15 || (stamp[15] == '-' && stamp.size() > 16 && digits(16, stamp.size() - 16));
}

// Searches inside the name rather than matching its whole form, so WAL files moved along with a
// database are listed too and a file moved by mistake is noticed. Sorted, because a directory is
// listed in no fixed order.
std::vector<std::string> AsideFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A reason the learner can act on: SQLite's or the system's words for this failure, not a stale or
// empty message.
void ExpectRealReason(const std::string& reason)
{
    EXPECT_FALSE(reason.empty());
    // "not an error" is what SQLite says for SQLITE_OK: finding it means the message was fetched
    // after a later call had already replaced the error.
    EXPECT_EQ(reason.find("not an error"), std::string::npos) << reason;
}

std::vector<std::string> FolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file the release before wrote of these runs, row by row as it wrote them (no press times, no
// day summaries, the day's confusions of all texts together).
void WriteAsVersionTwo(const std::string& path, const std::vector<history::Run>& runs)
{
    OtherConnection old(path);
    // Run on a file that does not exist yet, this builds the tables as they stood at version 2 and
    // stops there, so that a later opening by the store has the remaining upgrade steps to do.
    ASSERT_EQ(UpgradeSchemaTo(old.db, 2), SQLITE_OK);
    // One transaction for the whole list: 400 runs would otherwise be several commits each, every
    // one waiting for the disk.
    ASSERT_EQ(old.Exec("BEGIN"), SQLITE_OK);
    sqlite3_stmt* run = nullptr;
    sqlite3_prepare_v2(old.db,
                       "INSERT INTO runs(start_utc, start_local, program, kind, name, title, seconds, characters, "
                       "misses, speed, aborted, imported) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &run, nullptr);
    // The length is passed along because a string_view need not end in a zero. SQLITE_TRANSIENT
    // makes SQLite take its own copy, so the value does not have to live until the statement is
    // stepped.
    auto text = [](sqlite3_stmt* statement, int index, std::string_view value) {
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    for (const history::Run& r : runs) {
        sqlite3_bind_int64(run, 1, r.startUtc);
        text(run, 2, r.startLocal);
        text(run, 3, ProgramText(r.program));
        text(run, 4, RunKindText(r.kind));
        text(run, 5, r.name);
        text(run, 6, r.title);
        sqlite3_bind_double(run, 7, r.seconds);
        sqlite3_bind_int(run, 8, r.characters);
        sqlite3_bind_int(run, 9, r.misses);
        sqlite3_bind_double(run, 10, r.speed);
        sqlite3_bind_int(run, 11, r.aborted);
        sqlite3_bind_int(run, 12, r.imported);
        // An ASSERT here ends this helper and not the test that called it; the test goes on, with
        // the failure recorded.
        ASSERT_EQ(sqlite3_step(run), SQLITE_DONE);
        // A stepped statement must be reset before it can be bound again. The old bindings survive
        // the reset, which does no harm as all twelve are set anew for each run.
        sqlite3_reset(run);
        // Has to be read before the inserts below, since they go through the same connection and
        // may change its last row id. The key and confusion rows hang on this id.
        const std::string id = std::to_string(sqlite3_last_insert_rowid(old.db));
        const std::string day = "'" + std::string(LocalDateOf(r.startLocal)) + "'";
        const std::string program = "'" + std::string(ProgramText(r.program)) + "'";
        // The first run of a day makes its row and later ones widen it, whatever their order: runs
        // at 1000, 1002 and 1001 leave first_utc 1000 and last_utc 1002. The upgrade and the
        // choice between whole and cut days depend on such bounds.
        std::string sql = "INSERT INTO days VALUES(" + program + ", " + day + ", " + std::to_string(r.startUtc) + ", " +
                          std::to_string(r.startUtc) +
                          ") ON CONFLICT DO UPDATE SET first_utc = min(first_utc, excluded.first_utc), "
                          "last_utc = max(last_utc, excluded.last_utc);";
        // Each tally goes in twice, as the run's own row and added to the day's. Three runs with
        // 10 trials and 2 misses of one key leave three rows in run_keys and one of 30 and 6 in
        // day_keys. The names are pasted into the SQL as they are, so test data must not contain
        // an apostrophe.
        for (const KeyTally& key : r.keys) {
            const std::string values = std::to_string(key.key) + ", '" + key.name + "', " + std::to_string(key.trials) +
                                       ", " + std::to_string(key.misses);
            sql += "INSERT INTO run_keys VALUES(" + id + ", " + values + ");";
            sql += "INSERT INTO day_keys VALUES(" + program + ", " + day + ", " + values +
                   ") ON CONFLICT DO UPDATE SET trials = trials + excluded.trials, misses = misses + excluded.misses;";
        }
        // The day's row has no column for the text here, so the same confusion from two texts of a
        // day falls into one count. Splitting it by text again is possible from run_confusions
        // alone.
        for (const Confusion& c : r.confusions) {
            const std::string values = "'" + c.expected + "', '" + c.typed + "', " + std::to_string(c.count);
            sql += "INSERT INTO run_confusions VALUES(" + id + ", " + values + ");";
            sql += "INSERT INTO day_confusions VALUES(" + program + ", " + day + ", " + values +
                   ") ON CONFLICT DO UPDATE SET count = count + excluded.count;";
        }
        // sqlite3_exec works through the statements joined above one after the other and stops at
        // the first that fails, whose message is then printed.
        ASSERT_EQ(old.Exec(sql.c_str()), SQLITE_OK) << sqlite3_errmsg(old.db);
    }
    sqlite3_finalize(run);
    ASSERT_EQ(old.Exec("COMMIT"), SQLITE_OK);
}

TEST(HistoryStore, NewDatabaseHasTheCurrentSchemaInWalMode)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        // The inner block closes the store again, so the second opening meets a finished file on
        // disk and must report it as not created.
        OpenResult first = HistoryStore::Open(path, OpenMode::ReadWrite);
        ASSERT_TRUE(first.store) << first.reason;
        EXPECT_EQ(first.problem, Problem::None);
        EXPECT_TRUE(first.created);
    }
    OpenResult again = HistoryStore::Open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(again.store);
    EXPECT_FALSE(again.created);

    OtherConnection other(path);
    EXPECT_EQ(other.Text("PRAGMA user_version"), std::to_string(kSchemaVersion));
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
    // Compares the complete list, so a table added to the schema has to be added here as well. The
    // inner query sorts the names before they are joined. SQLite's own sqlite_sequence would turn
    // up too if a table used AUTOINCREMENT.
    EXPECT_EQ(
        other.Text("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = 'table' "
                   "ORDER BY name)"),
        "confusion_totals day_confusions day_keys day_runs day_runs_all days key_totals run_confusions run_keys runs "
        "text_confusions texts");
}

TEST(HistoryStore, RunsAreReadBackWithTheirKeysAndConfusionsPerProgramAndSpan)
{
    trainer_testing::TempFolder folder;
    OpenResult opened = HistoryStore::Open(folder.File(kHistoryFileName), OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store) << opened.reason;
    HistoryStore& store = *opened.store;

    // A typed run: "a" struck right twice, "s" once right and once as "d".
    history::Run typed = KorvexRun(1000, {{65, "A", 2, 0}, {83, "S", 2, 1}}, {{"S", "D", 1}});
    history::Run later = KorvexRun(2000, {{83, "S", 4, 2}}, {{"S", "A", 1}, {"S", "D", 1}});
    history::Run text = ZekutextRun(1500);
    // The later run is written first, so its id is the lower one and an order by id alone would
    // fail the checks below.
    for (const history::Run* run : {&later, &typed, &text}) {
        const WriteResult written = store.Add(*run);
        ASSERT_TRUE(written.ok()) << written.reason;
        EXPECT_GT(written.id, 0);
    }

    std::vector<history::Run> korvex = store.Runs(Program::Korvex, 0, kAllTime, true);
    ASSERT_EQ(korvex.size(), 2u);
    // The store hands out the ids and ignores the one in the run, so the id read back is copied
    // into the expected run before the two are compared whole.
    typed.id = korvex[0].id;
    later.id = korvex[1].id;
    EXPECT_EQ(korvex[0], typed); // oldest first, whatever the order of writing
    EXPECT_EQ(korvex[1], later);

    std::vector<history::Run> zekutext = store.Runs(Program::Zekutext, 0, kAllTime, true);
    ASSERT_EQ(zekutext.size(), 1u);
    text.id = zekutext[0].id;
    EXPECT_EQ(zekutext[0], text);

    // The span ends exactly at the start of the second run. Without details the tallies stay empty
    // although the run has some in the database.
    std::vector<history::Run> plain = store.Runs(Program::Korvex, 1000, 2000, false);
    ASSERT_EQ(plain.size(), 1u) << "from is inclusive, to exclusive";
    EXPECT_EQ(plain[0].startUtc, 1000);
    EXPECT_TRUE(plain[0].keys.empty());
    EXPECT_TRUE(plain[0].confusions.empty());

    // The sums SQLite makes agree with the ones over the runs.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kAllTime), SumKeyTallies(korvex));
    // Key 65 is in the first run alone; for key 83 the trials are 2 + 4 = 6 and the misses 1 + 2 =
    // 3.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kAllTime), (std::vector<KeyTally>{{65, "A", 2, 0}, {83, "S", 6, 3}}));
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kAllTime), TopConfusions(korvex));
    // S typed as D happened once in each run and S typed as A once in the second, so the limit of
    // one must cut after the summing, not before it.
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kAllTime, 1), (std::vector<Confusion>{{"S", "D", 2}}));
    EXPECT_EQ(store.KeyDays(Program::Korvex, 83, 0, kAllTime), KeyMissRatioByDay(korvex, 83));
    EXPECT_TRUE(store.KeyTotals(Program::Korvex, 3000, kAllTime).empty());
    // A span that cuts the day of both runs takes only the run inside it.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 1001, 3000), (std::vector<KeyTally>{{83, "S", 4, 2}}));
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, 2000), (std::vector<KeyTally>{{65, "A", 2, 0}, {83, "S", 2, 1}}));
    // Both confusions count 1 and expect the same key, so the typed key decides the order, A
    // before D.
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 1001, 3000), (std::vector<Confusion>{{"S", "A", 1}, {"S", "D", 1}}));
    EXPECT_EQ(store.TopConfusions(Program::Zekutext, 0, kAllTime), (std::vector<Confusion>{{"あ", "い", 2}}));
}

// A run handed over with a key or a confusion named twice keeps their sum, in the run's rows and in
// its day's, rather than the last one named.
TEST(HistoryStore, AKeyOrConfusionNamedTwiceInARunIsSummed)
{
    trainer_testing::TempFolder folder;
    OpenResult opened = HistoryStore::Open(folder.File(kHistoryFileName), OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store) << opened.reason;
    HistoryStore& store = *opened.store;
    // Trials 4 + 3 = 7, misses 1 + 2 = 3, and the confusion 2 + 3 = 5. The sums have to be made on
    // the way in, since the rows of a run and those of its day are read by different queries that
    // must agree.
    ASSERT_TRUE(store.Add(KorvexRun(1000, {{65, "A", 4, 1}, {65, "A", 3, 2}}, {{"A", "S", 2}, {"A", "S", 3}})).ok());

    const std::vector<history::Run> runs = store.Runs(Program::Korvex, 0, kAllTime, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].keys, (std::vector<KeyTally>{{65, "A", 7, 3}}));
    EXPECT_EQ(runs[0].confusions, (std::vector<Confusion>{{"A", "S", 5}}));
    const std::vector<Confusion> summed = {{"A", "S", 5}};
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kAllTime), summed) << "from the day's sums";
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 1000, 1001), summed) << "from the run's rows";
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kAllTime), (std::vector<KeyTally>{{65, "A", 7, 3}}));
}

TEST(HistoryStore, VersionOneDatabaseIsUpgradedInPlace)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        OtherConnection old(path);
        ASSERT_EQ(old.Exec(kSchemaVersion1), SQLITE_OK);
        // The eleven values follow the oldest table, which ends at the aborted flag. It has no
        // title and no imported column, so those fields can only come from the upgrade, as an
        // empty title and false below.
        ASSERT_EQ(old.Exec("INSERT INTO runs VALUES(1, 1000, '1970-01-01T09:16:40+09:00', 'korvex', 'text', "
                           "'Lesson2.txt', 30.0, 60, 2, 2.0, 0);"
                           "INSERT INTO run_keys VALUES(1, 70, 'F', 10, 2);"),
                  SQLITE_OK);
    }
    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store) << opened.reason;
    EXPECT_EQ(opened.problem, Problem::None);
    EXPECT_FALSE(opened.created);

    std::vector<history::Run> runs = opened.store->Runs(Program::Korvex, 0, kAllTime, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "Lesson2.txt");
    EXPECT_EQ(runs[0].kind, RunKind::TextRun);
    EXPECT_EQ(runs[0].title, "");
    EXPECT_FALSE(runs[0].imported);
    EXPECT_EQ(runs[0].keys, (std::vector<KeyTally>{{70, "F", 10, 2}}));

    // The new run falls on the day of the old one and strikes the same key. The expected 10 + 5 =
    // 15 trials and 2 + 1 = 3 misses come out only if the upgrade summed the old run and the write
    // then added to that sum.
    ASSERT_TRUE(opened.store->Add(KorvexRun(2000, {{70, "F", 5, 1}}, {{"F", "G", 3}})).ok());
    EXPECT_EQ(opened.store->KeyTotals(Program::Korvex, 0, kAllTime), (std::vector<KeyTally>{{70, "F", 15, 3}}))
        << "the old run's keys are in the day sums";
    EXPECT_EQ(opened.store->TopConfusions(Program::Korvex, 0, kAllTime), (std::vector<Confusion>{{"F", "G", 3}}));
    EXPECT_EQ(OtherConnection(path).Text("PRAGMA user_version"), std::to_string(kSchemaVersion));
}

// The release before kept no press times: its file is upgraded where it lies, every run kept, and the
// press times of new runs are summed from the day rows and from the rows of a run on a cut day alike.
TEST(HistoryStore, VersionTwoDatabaseIsUpgradedInPlaceAndSumsPressTimes)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    std::vector<history::Run> old;
    // Three runs one second apart on one day, together 30 trials and 6 misses of key 70 and no
    // press times.
    for (int i = 0; i < 3; ++i) old.push_back(KorvexRun(1000 + i, {{70, "F", 10, 2}}));
    WriteAsVersionTwo(path, old);
    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store) << opened.reason;
    EXPECT_EQ(opened.problem, Problem::None);
    EXPECT_TRUE(opened.movedAside.empty());
    EXPECT_EQ(opened.store->Runs(Program::Korvex, 0, kAllTime, true).size(), 3u);

    // The fifth figure of a tally is the press time in milliseconds; the old runs contribute 0 to
    // it. For key 70 that gives 30 + 4 + 1 = 35 trials, 6 + 1 + 0 = 7 misses and 2500 + 500 = 3000
    // ms.
    std::vector<KeyTally> pressed = {{70, "F", 4, 1, 2500}, {74, "J", 2, 0, 900}};
    ASSERT_TRUE(opened.store->Add(KorvexRun(2000, pressed)).ok());
    ASSERT_TRUE(opened.store->Add(KorvexRun(2001, {{70, "F", 1, 0, 500}})).ok());
    EXPECT_EQ(opened.store->KeyTotals(Program::Korvex, 0, kAllTime),
              (std::vector<KeyTally>{{70, "F", 35, 7, 3000}, {74, "J", 2, 0, 900}}));
    // The span from 2000 to before 2001 holds one run of a day that began at 1000, so the sums of
    // that day would give too much and must not be used.
    EXPECT_EQ(opened.store->KeyTotals(Program::Korvex, 2000, 2001),
              (std::vector<KeyTally>{{70, "F", 4, 1, 2500}, {74, "J", 2, 0, 900}}))
        << "a span that cuts the day reads the run's rows";
    EXPECT_EQ(opened.store->Runs(Program::Korvex, 2000, 2001, true).at(0).keys, pressed);
    EXPECT_EQ(OtherConnection(path).Text("PRAGMA user_version"), std::to_string(kSchemaVersion));
}

// The day indexes that find a span's days by their times, in a new history and in one of each older
// version upgraded: a span's days are looked up, never all days read.
TEST(HistoryStore, EveryHistoryFindsASpansDaysThroughTheDayIndexes)
{
    trainer_testing::TempFolder folder;
    const std::vector<history::Run> runs = {KorvexRun(1000, {{70, "F", 10, 2}}, {{"F", "G", 1}})};
    // The starting points: no file at all, a version 2 file with one run, and a version 3 file
    // with empty tables. After opening, each must have the same version and answer through the
    // same indexes.
    const std::function<void(const std::string&)> olderFiles[] = {
        [](const std::string&) {},
        [&](const std::string& path) { WriteAsVersionTwo(path, runs); },
        [](const std::string& path) { ASSERT_EQ(UpgradeSchemaTo(OtherConnection(path).db, 3), SQLITE_OK); },
    };
    for (std::size_t i = 0; i < std::size(olderFiles); ++i) {
        SCOPED_TRACE("history " + std::to_string(i));
        const std::string path = folder.File(std::to_string(i) + ".sqlite3");
        olderFiles[i](path);
        ASSERT_TRUE(HistoryStore::Open(path, OpenMode::ReadWrite).store);
        OtherConnection other(path);
        EXPECT_EQ(other.Text("PRAGMA user_version"), std::to_string(kSchemaVersion));
        // Column 3 of EXPLAIN QUERY PLAN holds the readable step. The expected fragments are
        // SQLite's own wording, so a change of that wording fails this test without any change in
        // the indexes.
        auto plan = [&](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(other.db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &statement, nullptr);
            std::string steps;
            while (sqlite3_step(statement) == SQLITE_ROW)
                steps += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)) + std::string("; ");
            sqlite3_finalize(statement);
            return steps;
        };
        // The unary plus keeps SQLite from using an index for that column, which leaves the bound
        // on the other one to choose by. Reaching days by their first time therefore needs
        // days_by_first, and the mirrored query below needs days_by_last.
        EXPECT_NE(plan("SELECT day FROM days WHERE program = 'korvex' AND first_utc >= 5 AND +last_utc < 9")
                      .find("days_by_first (program=? AND first_utc>?)"),
                  std::string::npos);
        EXPECT_NE(plan("SELECT day FROM days WHERE program = 'korvex' AND last_utc >= 5 AND +first_utc < 9")
                      .find("days_by_last (program=? AND last_utc>?)"),
                  std::string::npos);
    }
}

// A file that is no database, found at opening, and a database whose table pages were overwritten,
// which opens (only its header and schema are read) and is found by the first write.
TEST(HistoryStore, DamagedFileIsMovedAsideWithItsDateAndNeverOverwritten)
{
    for (const bool wasDatabase : {false, true}) {
        SCOPED_TRACE(wasDatabase ? "corrupt database" : "not a database");
        trainer_testing::TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        std::vector<std::string> damagedContents;
        // The second round damages the new database that replaced the first, in the same folder
        // and possibly within the same second, so the name for the moved file must not depend on
        // the time alone.
        for (int round = 0; round < 2; ++round) {
            if (wasDatabase) {
                {
                    // Closing the store brings the 40 runs from the WAL into the main file.
                    // Otherwise the bytes read next would lack them, and the WAL could cover the
                    // damaged pages with good ones.
                    OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
                    ASSERT_TRUE(made.store);
                    for (int i = 0; i < 40; ++i) ASSERT_TRUE(made.store->Add(KorvexRun(i, {{65, "A", 1, 0}})).ok());
                }
                std::string bytes = ReadFile(path);
                ASSERT_GT(bytes.size(), 3 * 4096u);
                // Overwrites bytes 4112 to 12287 and leaves the first 4096, with the database
                // header, as they were; that is why the file still opens. The size check before it
                // keeps the fill inside the string.
                std::fill(bytes.begin() + 4096 + 16, bytes.begin() + 3 * 4096, '\x5A');
                WriteFile(path, bytes);
            } else {
                // The round number makes the two damaged files differ, so the comparison at the
                // end would notice if one had replaced the other.
                WriteFile(path, "zekutext.sei? no: round " + std::to_string(round) + std::string(2000, 'x'));
            }
            // Taken before the store sees the file: the opening, and for a damaged database the
            // failed write too, must leave these bytes as they are in the file moved aside.
            damagedContents.push_back(ReadFile(path));

            OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
            if (wasDatabase) {
                ASSERT_TRUE(opened.store) << opened.reason;
                EXPECT_EQ(opened.problem, Problem::None);
                const WriteResult written = opened.store->Add(KorvexRun(4000, {{65, "A", 1, 0}}));
                EXPECT_EQ(written.problem, Problem::Damaged);
                ExpectRealReason(written.reason);
                // BeginAnew needs the database closed by its caller, so the store goes first. The
                // result then takes the place of the one from Open, and the checks below serve
                // both kinds of damage.
                opened.store.reset();
                opened = HistoryStore::BeginAnew(path, written.reason);
            }
            EXPECT_EQ(opened.problem, Problem::Damaged);
            ASSERT_TRUE(opened.store) << "a new database takes its place";
            EXPECT_TRUE(opened.created);
            EXPECT_EQ(opened.file, path);
            ExpectRealReason(opened.reason);
            EXPECT_TRUE(IsAsideName(fs::path(opened.movedAside).filename().string())) << opened.movedAside;
            EXPECT_TRUE(opened.store->Add(KorvexRun(5000, {})).ok());
            // The one run just written is all there is: nothing of the damaged file is carried
            // over.
            EXPECT_EQ(opened.store->Runs(Program::Korvex).size(), 1u);
        }
        const std::vector<std::string> aside = AsideFiles(folder.path());
        std::vector<std::string> mains;
        // WAL files moved along with a database have aside names as well, so they are left out
        // before the databases are counted.
        for (const std::string& name : aside) {
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) mains.push_back(name);
        }
        ASSERT_EQ(mains.size(), 2u) << "the second damaged file does not replace the first";
        std::vector<std::string> contents{ReadFile(folder.File(mains[0])), ReadFile(folder.File(mains[1]))};
        // Names sort by time and number, which need not be the order of the rounds, so both lists
        // are sorted and compared as sets of contents.
        std::sort(contents.begin(), contents.end());
        std::sort(damagedContents.begin(), damagedContents.end());
        EXPECT_EQ(contents, damagedContents);
    }
}

TEST(HistoryStore, LockedDatabaseGivesAnErrorAndMovesNothing)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store);
    ASSERT_TRUE(opened.store->Add(KorvexRun(1000, {})).ok());

    // BEGIN IMMEDIATE takes the write lock at once, and the insert stays uncommitted until the
    // rollback further down, so the lock is held through all the checks between.
    OtherConnection writer(path);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE; INSERT INTO runs(start_utc, start_local, program, kind, name, seconds, "
                          "characters, misses, speed, aborted) VALUES(1, '', 'korvex', 'text', 'x', 0, 0, 0, 0, 0)"),
              SQLITE_OK);

    // The write gives up after kBusyTimeoutMs. It must come back as Locked and not as damage,
    // since damage would lead a caller to move a good file aside.
    const WriteResult written = opened.store->Add(KorvexRun(2000, {}));
    EXPECT_EQ(written.problem, Problem::Locked);
    EXPECT_EQ(written.file, path);
    ExpectRealReason(written.reason);

    // Opening for writing fails under the lock too, even though this file already has the current
    // schema, and no store comes back.
    OpenResult second = HistoryStore::Open(path, OpenMode::ReadWrite);
    EXPECT_EQ(second.problem, Problem::Locked);
    EXPECT_FALSE(second.store);
    EXPECT_EQ(second.file, path);
    ExpectRealReason(second.reason);

    // The progress window still reads what was committed.
    OpenResult reader = HistoryStore::Open(path, OpenMode::ReadOnly);
    // In WAL mode a writer does not block readers, and a reader sees the last committed state: one
    // run, without the row of the open transaction.
    ASSERT_TRUE(reader.store) << reader.reason;
    EXPECT_EQ(reader.store->Runs(Program::Korvex).size(), 1u);

    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    ASSERT_EQ(writer.Exec("ROLLBACK"), SQLITE_OK);
    EXPECT_TRUE(opened.store->Add(KorvexRun(3000, {})).ok()) << "the store goes on once the lock is gone";
    // The runs at 1000 and 3000. The one at 2000 was refused and is not kept back for later, and
    // the other program's row went with the rollback.
    EXPECT_EQ(opened.store->Runs(Program::Korvex).size(), 2u);
}

TEST(HistoryStore, UnwritablePlaceGivesAnErrorNamingTheFile)
{
    trainer_testing::TempFolder folder;
    const std::string notAFolder = folder.File("plain-file");
    WriteFile(notAFolder, "x");
    struct Case {
        const char* what;
        std::string path;
        bool needsPermissions;
    };
    const fs::path readOnly = folder.path() / "read-only";
    fs::create_directory(readOnly);
    // Reading and entering are allowed, creating a file is not, so SQLite can look into the folder
    // but cannot make the database there.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const Case cases[] = {
        {"folder is a file", notAFolder + "/" + kHistoryFileName, false},
        {"read-only folder", (readOnly / kHistoryFileName).string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The superuser may write regardless of the permission bits, so the case would fail for a
        // reason that has nothing to do with the store.
        if (c.needsPermissions && geteuid() == 0) continue; // permissions do not stop the administrator
        OpenResult opened = HistoryStore::Open(c.path, OpenMode::ReadWrite);
        EXPECT_EQ(opened.problem, Problem::Unwritable);
        EXPECT_FALSE(opened.store);
        EXPECT_EQ(opened.file, c.path);
        ExpectRealReason(opened.reason);
    }
    EXPECT_EQ(ReadFile(notAFolder), "x");
}

TEST(HistoryStore, ReadOnlyOpeningChangesNothing)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    OpenResult missing = HistoryStore::Open(path, OpenMode::ReadOnly);
    EXPECT_EQ(missing.problem, Problem::Missing);
    EXPECT_FALSE(missing.store);
    // SQLite would by default create an empty database when it opens a name that does not exist; a
    // reader has to prevent that.
    EXPECT_FALSE(fs::exists(path));

    {
        OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
        ASSERT_TRUE(made.store);
        ASSERT_TRUE(made.store->Add(KorvexRun(1000, {{65, "A", 3, 1}})).ok());
    }
    {
        // The last writer to close took its WAL files with it, so this reader finds the database
        // alone, with no other connection that keeps them in place.
        OpenResult reader = HistoryStore::Open(path, OpenMode::ReadOnly);
        ASSERT_TRUE(reader.store) << reader.reason << ": no trainer has the database open";
        EXPECT_EQ(reader.store->Runs(Program::Korvex, 0, kAllTime, true).at(0).keys.size(), 1u);
        EXPECT_FALSE(reader.store->Add(KorvexRun(2000, {})).ok());
    }
    // Read through a fresh connection, to show that the write refused above left nothing in the
    // file.
    EXPECT_EQ(HistoryStore::Open(path, OpenMode::ReadWrite).store->Runs(Program::Korvex).size(), 1u);

    fs::remove(path);
    WriteFile(path, std::string(3000, 'x'));
    // The same contents that a writer would move aside. A reader reports Damaged, returns no store
    // and leaves the file with its name and its bytes.
    OpenResult damaged = HistoryStore::Open(path, OpenMode::ReadOnly);
    EXPECT_EQ(damaged.problem, Problem::Damaged);
    EXPECT_FALSE(damaged.store);
    ExpectRealReason(damaged.reason);
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    EXPECT_EQ(ReadFile(path), std::string(3000, 'x'));
}

// What a later version of the program may do to the file: a higher schema version, with a column
// renamed or not. Neither mode may change a byte of it or move it.
TEST(HistoryStore, NewerHistoryIsToldAndLeftAsItIs)
{
    struct Case {
        const char* what;
        const char* change;
    };
    // Both 99 and 9 lie above kSchemaVersion. The renamed column matters for the order of the
    // checks: a version that was not looked at first would make this file seem damaged, and a
    // writer would move it aside.
    const Case cases[] = {
        {"higher version", "PRAGMA user_version = 99"},
        {"higher version, renamed column", "ALTER TABLE runs RENAME COLUMN title TO heading; PRAGMA user_version = 9"},
        {"higher version, new table", "CREATE TABLE later(x); PRAGMA user_version = 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trainer_testing::TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        {
            OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
            ASSERT_TRUE(made.store);
            ASSERT_TRUE(made.store->Add(KorvexRun(1000, {{65, "A", 3, 1}})).ok());
        }
        // The temporary connection is the last one on the file, so closing it brings the change
        // into the main file before its bytes are taken as the reference.
        ASSERT_EQ(OtherConnection(path).Exec(c.change), SQLITE_OK);
        const std::string bytes = ReadFile(path);
        const std::vector<std::string> names = FolderNames(folder.path());
        // The reader leaves a WAL beside the file, as it does for any history; the writer then asks again.
        for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly, OpenMode::ReadWrite}) {
            OpenResult opened = HistoryStore::Open(path, mode);
            EXPECT_EQ(opened.problem, Problem::Newer);
            EXPECT_FALSE(opened.store);
            EXPECT_TRUE(opened.movedAside.empty());
            EXPECT_FALSE(opened.created);
            ExpectRealReason(opened.reason);
            // Names are compared only while the folder holds a single file. Once the reader has
            // left its WAL files, the list is longer for a reason that is allowed; the bytes of
            // the database are compared in every round.
            if (mode == OpenMode::ReadWrite && FolderNames(folder.path()).size() == 1) {
                EXPECT_EQ(FolderNames(folder.path()), names) << "no journal left, nothing moved aside";
            }
            EXPECT_EQ(ReadFile(path), bytes);
        }
        EXPECT_TRUE(AsideFiles(folder.path()).empty());
    }
}

// A file of this version that lacks what this version always makes was changed by hand or damaged.
TEST(HistoryStore, ThisVersionWithAMissingColumnIsDamaged)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
        ASSERT_TRUE(made.store);
        ASSERT_TRUE(made.store->Add(KorvexRun(1000, {})).ok());
    }
    ASSERT_EQ(OtherConnection(path).Exec("ALTER TABLE run_keys RENAME COLUMN trials TO tries"), SQLITE_OK);

    OpenResult reader = HistoryStore::Open(path, OpenMode::ReadOnly);
    EXPECT_EQ(reader.problem, Problem::Damaged);
    EXPECT_FALSE(reader.store);
    EXPECT_NE(reader.reason.find("trials"), std::string::npos) << reader.reason;
    EXPECT_TRUE(AsideFiles(folder.path()).empty());

    // The same finding has two outcomes: the reader above left the file in place without a store,
    // whereas the writer moves it aside and goes on with a new one. The write at the end needs the
    // trials column, so it proves the new tables are complete.
    OpenResult writer = HistoryStore::Open(path, OpenMode::ReadWrite);
    EXPECT_EQ(writer.problem, Problem::Damaged);
    ASSERT_TRUE(writer.store);
    EXPECT_FALSE(writer.movedAside.empty());
    EXPECT_NE(writer.reason.find("trials"), std::string::npos) << writer.reason;
    EXPECT_TRUE(writer.store->Add(KorvexRun(2000, {{65, "A", 1, 0}})).ok());
}

// Another program changed the table under an open store: the write names what it missed.
TEST(HistoryStore, AWriteIntoAChangedTableNamesWhatIsMissing)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store);
    // The store checked the columns when it opened, before this rename, so the mismatch can come
    // to light no sooner than the write. Which Problem it gives is left open here; the reason has
    // to name the missing column.
    ASSERT_EQ(OtherConnection(path).Exec("ALTER TABLE runs RENAME COLUMN title TO heading"), SQLITE_OK);
    const WriteResult written = opened.store->Add(KorvexRun(1000, {}));
    EXPECT_FALSE(written.ok());
    ExpectRealReason(written.reason);
    EXPECT_NE(written.reason.find("title"), std::string::npos) << written.reason;
}

// Rows as a hand-made or damaged file may hold them, of any type in any column.
TEST(HistoryStore, HostileFiguresAreClampedAndSumsDoNotOverflow)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
        ASSERT_TRUE(made.store);
        ASSERT_TRUE(made.store->Add(KorvexRun(1000, {{65, "A", 10, 1}}, {{"A", "S", 1}})).ok());
    }
    // SQLite columns take values of any type. In the rows below 9e999 is read as infinity and
    // x'..' is a blob. 4294967396 is 2^32 + 100 and would pass as 100 if cut to 32 bits; the key
    // 4294967361 is 2^32 + 65 and would pass as key 65. Run 1 comes from the store itself, so the
    // sum tables have rows for the updates to spoil.
    OtherConnection other(path);
    // All on the day of the first run, which the day sums of its key and confusion take in as well.
    ASSERT_EQ(other.Exec(R"(
        INSERT INTO runs(id, start_utc, start_local, program, kind, name, seconds, characters, misses, speed, aborted)
        SELECT 10 + n, 1001 + n, (SELECT start_local FROM runs WHERE id = 1), 'korvex', 'text', name, seconds,
               characters, misses, speed, 0
        FROM (SELECT 0 AS n, 'a' AS name, 9e999 AS seconds, 9223372036854775807 AS characters,
                     -9223372036854775808 AS misses, 9e999 AS speed
              UNION ALL SELECT 1, 'b', -5, -1, 'many', -9e999
              UNION ALL SELECT 2, 'c', 'long', x'00ff', 1e300, 'fast'
              UNION ALL SELECT 3, 'd', x'', 4294967396, 3.7, '');
        UPDATE days SET last_utc = 1003;
        INSERT INTO run_keys VALUES (10, 65, 'A', 9223372036854775807, 9223372036854775807, 9223372036854775807),
                                    (11, 65, 'A', 9223372036854775807, -1, -1),
                                    (12, 65, 'A', 'x', x'01', 'x'),
                                    (13, 4294967361, 'A?', 5, 5, 5),
                                    (13, 'B', 'B?', 5, 5, 5);
        INSERT INTO run_confusions VALUES (10, 'A', 'S', 9223372036854775807), (11, 'A', 'S', 9223372036854775807),
                                          (12, 'A', 'D', -7), (13, 'A', 'F', 'often');
        UPDATE day_keys SET trials = 9223372036854775807, misses = -1, press_ms = 9223372036854775807;
        INSERT INTO day_keys SELECT program, day, 66, 'B', 'x', 9e999, x'00' FROM days;
        UPDATE day_confusions SET count = 9223372036854775807;
        INSERT INTO day_confusions SELECT program, day, 'Lesson1.txt', 'A', 'D', -7 FROM days;
        UPDATE key_totals SET trials = 9223372036854775807, misses = -1, press_ms = 9223372036854775807;
        INSERT INTO key_totals VALUES ('korvex', 66, 'B', 'x', 9e999, x'00');
        UPDATE text_confusions SET count = 9223372036854775807;
        INSERT INTO text_confusions VALUES ('korvex', 'Lesson1.txt', 'A', 'D', -7);
        UPDATE confusion_totals SET count = 9223372036854775807;
        INSERT INTO confusion_totals VALUES ('korvex', 'A', 'D', -7);
        UPDATE day_runs SET seconds = 9e999, characters = 'many', speed_sum = -1, speed_max = 9e999, misses = x'01';
        UPDATE day_runs_all SET seconds = 9e999, characters = 'many', speed_sum = -1, speed_max = 9e999, misses = x'01';
        -- A day far ahead, so that a span can hold the first day whole without the whole history.
        INSERT INTO days VALUES ('korvex', '2100-01-01', 4102444800, 4102444800);
    )"),
              SQLITE_OK)
        << sqlite3_errmsg(other.db);

    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(opened.store) << opened.reason;
    const HistoryStore& store = *opened.store;
    const std::vector<history::Run> runs = store.Runs(Program::Korvex, 0, kAllTime, true);
    ASSERT_EQ(runs.size(), 5u);
    struct Figures {
        double seconds;
        int characters;
        int misses;
        double speed;
    };
    // One line per run, in order of start. Figures above the bound, infinity among them, become
    // the bound; negative ones, text and blobs become 0. In the last run 4294967396 characters
    // become kMaxCount instead of 100, and 3.7 misses become 3.
    const Figures expected[] = {{42.5, 50, 3, 1.25},
                                {kMaxRunSeconds, kMaxCount, 0, kMaxSpeed},
                                {0, 0, 0, 0},
                                {0, 0, kMaxCount, 0},
                                {0, kMaxCount, 3, 0}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].name);
        EXPECT_EQ(runs[i].seconds, expected[i].seconds);
        EXPECT_EQ(runs[i].characters, expected[i].characters);
        EXPECT_EQ(runs[i].misses, expected[i].misses);
        EXPECT_EQ(runs[i].speed, expected[i].speed);
    }
    EXPECT_EQ(runs[1].keys, (std::vector<KeyTally>{{65, "A", kMaxCount, kMaxCount, kMaxPressMs}}));
    EXPECT_EQ(runs[3].keys, (std::vector<KeyTally>{{65, "A", 0, 0}}));
    EXPECT_TRUE(runs[4].keys.empty()) << "a key index no int holds, or no number at all, is no key";
    // The run with id 11. Its count is far beyond an int and is cut to the bound before it is
    // handed out.
    EXPECT_EQ(runs[2].confusions, (std::vector<Confusion>{{"A", "S", kMaxCount}}));

    // The whole history from the sums of all runs, within what 64 bits sum of a day's press times.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kAllTime),
              (std::vector<KeyTally>{{65, "A", kMaxCount, 0, 9'000'000'000'000'000}, {66, "B", 0, kMaxCount}}));
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kAllTime), (std::vector<Confusion>{{"A", "S", kMaxCount}}));
    // The whole day from its day sums; a span that cuts the day from the runs' own rows.
    constexpr std::int64_t kBeforeTheDayAhead = 4'000'000'000;
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kBeforeTheDayAhead),
              (std::vector<KeyTally>{{65, "A", kMaxCount, 0, kMaxPressMs}, {66, "B", 0, kMaxCount}}));
    // The span starts one second after the first run and so cuts the day. Runs 10 and 11 each give
    // kMaxCount trials after clamping, hence twice the bound; the misses are kMaxCount from run 10
    // and 0 for the -1 of run 11. Clamping after the summing would give another result, and adding
    // the raw 64-bit figures would overflow.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 1001, kAllTime),
              (std::vector<KeyTally>{{65, "A", 2 * kMaxCount, kMaxCount, kMaxPressMs}}));
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kBeforeTheDayAhead),
              (std::vector<Confusion>{{"A", "S", kMaxCount}}))
        << "counts below one are no confusion";
    // Again runs 10 and 11 with kMaxCount each. The -7 for D and the text "often" for F fall below
    // one and are left out.
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 1001, kAllTime),
              (std::vector<Confusion>{{"A", "S", 2 * kMaxCount}}));
    // The day's summary read back within what its runs could add up to.
    const std::vector<DaySummary> summaries = store.Days(Program::Korvex, 0, kBeforeTheDayAhead);
    ASSERT_EQ(summaries.size(), 1u);
    // The spoiled row still says one run, so its sums are held to what one run may have: infinite
    // seconds come back as kMaxRunSeconds, and the negative speed sum as 0.
    EXPECT_EQ(summaries[0].runs, 1);
    EXPECT_EQ(summaries[0].seconds, kMaxRunSeconds);
    EXPECT_EQ(summaries[0].characters, 0);
    EXPECT_EQ(summaries[0].misses, 0);
    EXPECT_EQ(summaries[0].speedSum, 0);
    EXPECT_EQ(summaries[0].speedMax, kMaxSpeed);
    // One key's days alike: the whole day from its day sums, a cut one from the runs' rows.
    const std::vector<KeyDay> days = store.KeyDays(Program::Korvex, 65, 0, kBeforeTheDayAhead);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].trials, kMaxCount);
    EXPECT_EQ(days[0].misses, 0);
    const std::vector<KeyDay> cut = store.KeyDays(Program::Korvex, 65, 1001, kAllTime);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].trials, 2 * kMaxCount);
    EXPECT_EQ(cut[0].misses, kMaxCount);
    // The ratio is divided from clamped figures; an infinity or a division by zero from the raw
    // rows would reach the window's chart from here.
    EXPECT_TRUE(std::isfinite(cut[0].ratio));
    const Totals totals = SumTotals(runs);
    EXPECT_EQ(totals.runs, 5);
    EXPECT_EQ(totals.seconds, 42.5 + kMaxRunSeconds);
    // The first run has 50 characters, two have kMaxCount and two have 0. The LL makes the
    // expected value in 64 bits, as the total may be larger than a single run's bound.
    EXPECT_EQ(totals.characters, 50 + 2LL * kMaxCount);
}

// A FIFO, a device or a folder at the database's name or at one of the names SQLite opens beside
// it is told about and left where it is, whether the history is new or already holds runs; SQLite
// never gets to wait on it.
TEST(HistoryStore, NoRegularFileAtAnyOfItsNamesIsAnErrorAndStaysThere)
{
    struct Case {
        const char* what;
        const char* odd; // the name beside the database in the folder "real"
        bool fifo;       // else a folder
        bool linked;     // the history's name is a link to the database in "real"
    };
    const Case cases[] = {
        {"FIFO as the database", "", true, false},   {"FIFO as its WAL", "-wal", true, false},
        {"FIFO as its shm", "-shm", true, false},    {"FIFO as its journal", "-journal", true, false},
        {"folder as its WAL", "-wal", false, false}, {"FIFO beside the linked file", "-wal", true, true},
    };
    // Opening a FIFO blocks until something opens its other end, which nobody does here. A store
    // that let SQLite open one would hang for good; the signal ends the whole test program
    // instead.
    alarm(60); // a wait ends the test
    for (const Case& c : cases) {
        for (const bool withRuns : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (withRuns ? ", history with runs" : ", no history yet"));
            trainer_testing::TempFolder folder;
            fs::create_directory(folder.path() / "real");
            const std::string real = (folder.path() / "real" / kHistoryFileName).string();
            // SQLite follows the link and looks for its WAL beside the real file. The FIFO
            // therefore lies in "real", where a check of the names beside the link would miss it.
            const std::string path = c.linked ? folder.File(kHistoryFileName) : real;
            if (c.linked) fs::create_symlink(real, path);
            // With an empty suffix the database itself is the FIFO, so there is no place for runs
            // to be written beforehand, and both passes of that case start without a history.
            if (withRuns && *c.odd != '\0') {
                ASSERT_TRUE(HistoryStore::Open(path, OpenMode::ReadWrite).store->Add(KorvexRun(1000, {})).ok());
            }
            const std::string odd = real + c.odd;
            if (c.fifo)
                ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
            else
                fs::create_directory(odd);
            for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
                OpenResult opened = HistoryStore::Open(path, mode);
                EXPECT_FALSE(opened.store);
                // The two modes report the same obstacle differently: a writer cannot use the
                // place, while for a reader it is a plain failure and not Missing, even when there
                // is no history yet.
                EXPECT_EQ(opened.problem, mode == OpenMode::ReadWrite ? Problem::Unwritable : Problem::Failed);
                EXPECT_EQ(opened.file, path);
                // The reason must name the very file in the way, for instance history.sqlite3-wal,
                // not just the database.
                EXPECT_NE(opened.reason.find(std::string(kHistoryFileName) + c.odd), std::string::npos)
                    << opened.reason;
            }
            EXPECT_EQ(fs::status(odd).type(), c.fifo ? fs::file_type::fifo : fs::file_type::directory);
            EXPECT_TRUE(AsideFiles(folder.path() / "real").empty());
            // With the obstacle gone the run written before must still be readable, so neither
            // refused opening may have touched the database.
            fs::remove(odd);
            if (withRuns && *c.odd != '\0') {
                EXPECT_EQ(HistoryStore::Open(path, OpenMode::ReadOnly).store->Runs(Program::Korvex).size(), 1u);
            }
        }
    }
    // Takes back the alarm; still pending, it would end a later test in the same process.
    alarm(0);
}

} // namespace
} // namespace history

namespace history {
namespace {

// A generated history of both programs over ten days: several texts, titles given and not, imported
// bests, aborted runs and runs without characters, at any hour of the day.
std::vector<history::Run> GeneratedRuns(int count, std::int64_t firstUtc, unsigned seed)
{
    // The same seed gives the same history on every system: the standard fixes the numbers of
    // mt19937, and remainders are taken directly because the results of the library's
    // distributions may differ between implementations.
    std::mt19937 random(seed);
    const char* const names[] = {"zeku001.zkt", "zeku002.zkt", "Lesson1.txt"};
    const char* const titles[] = {"春の海", "", "川の話"};
    std::vector<history::Run> runs;
    for (int i = 0; i < count; ++i) {
        history::Run run = random() % 2 ? ZekutextRun(0) : KorvexRun(0, {});
        // 10 * 24 * 3600 = 864000 seconds from firstUtc on. The local time has to be derived anew
        // after this, since the helper made it for a start of 0.
        run.startUtc = firstUtc + static_cast<std::int64_t>(random() % (10 * 24 * 3600));
        run.startLocal = LocalTimeText(run.startUtc);
        const std::size_t text = random() % 3;
        run.name = names[text];
        // Gives a text one of two neighbouring titles, so its title changes over time: text 0 is
        // called by titles[0] or by the empty titles[1]. Empty titles after real ones are what the
        // check of the last known title needs. Korvex runs have none.
        run.title = run.program == Program::Zekutext && random() % 3 ? titles[(text + random() % 2) % 3] : "";
        run.imported = run.program == Program::Zekutext && random() % 7 == 0;
        run.aborted = random() % 5 == 0;
        // Runs of 0 characters, some of them with 0 misses as well, are there because an accuracy
        // cannot be divided out of them and the day counts must leave them out.
        run.characters = random() % 9 == 0 ? 0 : 10 + static_cast<int>(random() % 500);
        run.misses = run.imported ? 0 : static_cast<int>(random() % 40);
        run.seconds = 5 + random() % 300;
        // Dividing by 7 gives speeds that binary fractions cannot hold exactly, so sums made in
        // different orders really differ in the last digits.
        run.speed = static_cast<double>(random() % 4000) / 7;
        run.confusions = {
            {std::string(1, static_cast<char>('a' + random() % 3)), "x", 1 + static_cast<int>(random() % 3)}};
        // Starts at key 65, 66 or 67 and runs to 68, so a run has four, three or two keys, and
        // days and spans differ in which keys they hold.
        if (run.program == Program::Korvex)
            for (int key = 65 + static_cast<int>(random() % 3); key < 69; ++key)
                run.keys.push_back({key, std::string(1, static_cast<char>(key)), 1 + static_cast<int>(random() % 9),
                                    static_cast<int>(random() % 3), static_cast<std::int64_t>(random() % 5000)});
        runs.push_back(std::move(run));
    }
    return runs;
}

// What a span's days must hold, computed from its runs with the statistics the window used before.
void ExpectDaysOfTheRuns(const std::vector<DaySummary>& days, const std::vector<history::Run>& runs)
{
    // Holds pointers into the caller's list, which must not change meanwhile. The dates are
    // written year first, so the order of the map is the order of the days.
    std::map<std::string, std::vector<const history::Run*>> byDate;
    for (const history::Run& run : runs) byDate[std::string(LocalDateOf(run.startLocal))].push_back(&run);
    ASSERT_EQ(days.size(), byDate.size());
    const std::vector<DayTotal> totals = DailyTotals(runs);
    for (std::size_t d = 0; d < days.size(); ++d) {
        const DaySummary& day = days[d];
        SCOPED_TRACE(day.date);
        // Asserted before the date is looked up, because operator[] would quietly add an empty day
        // for a date the runs do not have.
        ASSERT_EQ(day.date, totals[d].date);
        EXPECT_EQ(day.runs, totals[d].runs);
        EXPECT_NEAR(day.seconds, totals[d].seconds, 1e-6);
        EXPECT_EQ(day.characters, totals[d].characters);
        const std::vector<const history::Run*>& of = byDate[day.date];
        std::vector<history::Run> dayRuns;
        for (const history::Run* run : of) dayRuns.push_back(*run);
        const std::vector<TrendPoint> speeds = SpeedTrend(dayRuns);
        EXPECT_EQ(day.finished, static_cast<int>(speeds.size()));
        if (!speeds.empty()) {
            const auto [slowest, fastest] = std::minmax_element(
                speeds.begin(), speeds.end(), [](const auto& a, const auto& b) { return a.speed < b.speed; });
            // The slowest and fastest speeds are values taken over from single runs, so they must
            // match exactly. Means and sums get a tolerance, as their last digits depend on the
            // order of adding.
            EXPECT_EQ(day.speedMin, slowest->speed);
            EXPECT_EQ(day.speedMax, fastest->speed);
            double sum = 0;
            for (const TrendPoint& point : speeds) sum += point.speed;
            EXPECT_NEAR(MeanSpeed(day), sum / static_cast<double>(speeds.size()), 1e-9);
        }
        const std::vector<AccuracyPoint> accuracy = Accuracy(dayRuns);
        EXPECT_EQ(day.judged, static_cast<int>(accuracy.size()));
        if (!accuracy.empty()) {
            const auto [worst, best] = std::minmax_element(
                accuracy.begin(), accuracy.end(), [](const auto& a, const auto& b) { return a.accuracy < b.accuracy; });
            EXPECT_NEAR(WorstAccuracy(day), worst->accuracy, 1e-12);
            EXPECT_NEAR(BestAccuracy(day), best->accuracy, 1e-12);
            // A day's accuracy is the ratio of its sums, not the mean of its runs. A run of 100
            // characters without a miss and one of 0 characters with 10 misses give 100 / 110,
            // about 0.91, where the mean would be 0.5. Imported runs are left out, as they carry
            // no counted misses.
            long long characters = 0, misses = 0;
            for (const history::Run& run : dayRuns)
                if (run.characters + run.misses > 0 && !run.imported) {
                    characters += run.characters;
                    misses += run.misses;
                }
            EXPECT_NEAR(DayAccuracy(day), static_cast<double>(characters) / static_cast<double>(characters + misses),
                        1e-12);
        }
    }
}

// A release-two file of 400 runs upgraded, then 60 runs more written: every figure the window reads
// from the day summaries, the texts and the day confusions equals what the runs themselves give, for
// spans that take whole days and spans that cut them, for every text and for all.
TEST(HistoryStoreDays, TheUpgradeAndEveryRunWrittenKeepTheSummariesEqualToTheRuns)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    constexpr std::int64_t kFirst = 1'797'000'000;
    // Version 2 lacks the summaries by text, so for these 400 runs they are the work of the
    // upgrade. The 60 runs below fall in the same ten days and must be added to the rows the
    // upgrade made.
    WriteAsVersionTwo(path, GeneratedRuns(400, kFirst, 5));
    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store) << opened.reason;
    HistoryStore& store = *opened.store;
    const std::vector<history::Run> later = GeneratedRuns(60, kFirst, 6);
    for (const history::Run& run : later) ASSERT_TRUE(store.Add(run).ok());

    constexpr std::int64_t kDay = 24 * 3600;
    // In order: the whole history; a span that starts and ends inside a day with whole days
    // between; one a second short at either end; ten minutes within a day; and a time after the
    // last run, where nothing may come back.
    const Span spans[] = {{0, kAllTime},
                          {kFirst + 3 * kDay + 7 * 3600, kFirst + 7 * kDay + 13 * 3600},
                          {kFirst + 1, kFirst + 10 * kDay - 1},
                          {kFirst + 4 * kDay, kFirst + 4 * kDay + 600},
                          {kFirst + 20 * kDay, kFirst + 30 * kDay}};
    for (const Program program : {Program::Korvex, Program::Zekutext}) {
        for (const Span& span : spans) {
            for (const std::string name : {"", "zeku001.zkt", "zeku002.zkt", "Lesson1.txt"}) {
                SCOPED_TRACE(std::string(ProgramText(program)) + " " + std::to_string(span.fromUtc) + " " + name);
                std::vector<history::Run> runs = store.Runs(program, span.fromUtc, span.toUtc, true);
                // The expected side reads the runs of all texts and filters them here, so a
                // mistake in the store's own choice by name cannot hide on both sides.
                if (!name.empty()) std::erase_if(runs, [&](const history::Run& run) { return run.name != name; });
                ExpectDaysOfTheRuns(store.Days(program, span.fromUtc, span.toUtc, name), runs);
                EXPECT_EQ(store.TopConfusions(program, span.fromUtc, span.toUtc, 10, name), TopConfusions(runs));
                if (name.empty()) {
                    EXPECT_EQ(store.KeyTotals(program, span.fromUtc, span.toUtc), SumKeyTallies(runs));
                }
            }
        }
        // Each text with the last title it was typed under, by start and then by the order written.
        std::map<std::string, std::string> titles;
        for (const history::Run& run : store.Runs(program)) {
            // Looking the name up creates its entry even if no title ever follows, so a text
            // without one is still expected, with an empty title. Runs come oldest first, hence a
            // later title replaces an earlier one and an empty one replaces nothing.
            std::string& title = titles[run.name];
            if (!run.title.empty()) title = run.title;
        }
        std::vector<TextSummary> expected;
        for (const auto& [name, title] : titles) expected.push_back({name, title, 0});
        std::vector<TextSummary> texts = store.Texts(program);
        // The last start is set to 0 on both sides and so is not compared here; names, titles and
        // their order are.
        for (TextSummary& text : texts) text.lastUtc = 0;
        EXPECT_EQ(texts, expected);
    }
}

// The progress window opened before the trainer has run since the update: the older file is
// upgraded where it lies, every run kept; held by a trainer's write, it is read from a copy.
TEST(HistoryStoreDays, AReaderUpgradesAnOlderHistoryInPlaceOrInACopy)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    constexpr std::int64_t kFirst = 1'797'000'000;
    const std::vector<history::Run> runs = GeneratedRuns(50, kFirst, 9);
    std::size_t korvexRuns = 0;
    for (const history::Run& run : runs) korvexRuns += run.program == Program::Korvex;
    WriteAsVersionTwo(path, runs);
    {
        OtherConnection trainer(path);
        // Holds the write lock, so the reader cannot upgrade the file and has to work from a copy.
        // The counts below show that the copy has both the runs and the day summaries that version
        // 2 did not have.
        ASSERT_EQ(trainer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        OpenResult copy = HistoryStore::Open(path, OpenMode::ReadOnly);
        ASSERT_TRUE(copy.store) << copy.reason;
        EXPECT_EQ(copy.store->Runs(Program::Korvex).size(), korvexRuns);
        int days = 0;
        for (const DaySummary& day : copy.store->Days(Program::Korvex, 0, kAllTime)) days += day.runs;
        EXPECT_EQ(days, static_cast<int>(korvexRuns));
        ASSERT_EQ(trainer.Exec("COMMIT"), SQLITE_OK);
        // The version is still 2 after the lock is gone: the upgrade done for the copy did not
        // reach the file, and the next opening has it to do.
        EXPECT_EQ(trainer.Text("PRAGMA user_version"), "2") << "the file waits for a writer";
    }
    OpenResult reader = HistoryStore::Open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(reader.store) << reader.reason;
    EXPECT_EQ(OtherConnection(path).Text("PRAGMA user_version"), std::to_string(kSchemaVersion));
    EXPECT_EQ(reader.store->Runs(Program::Korvex).size(), korvexRuns);
    int days = 0;
    for (const DaySummary& day : reader.store->Days(Program::Korvex, 0, kAllTime)) days += day.runs;
    EXPECT_EQ(days, static_cast<int>(korvexRuns));
    // Upgrading the file needed write access, but that does not carry over to the store handed
    // out, which must refuse a run like any other reader.
    EXPECT_FALSE(reader.store->Add(runs.front()).ok()) << "still a reader";
}

} // namespace
} // namespace history
