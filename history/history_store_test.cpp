#include "history/history_schema.h"
#include "history/history_stats.h"
#include "history/history_store.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace history {

void PrintTo(const Run& run, std::ostream* out)
{
    *out << run.startLocal << " " << ProgramText(run.program) << " " << run.name << " keys " << run.keys.size()
         << " confusions " << run.confusions.size();
}

namespace {

namespace fs = std::filesystem;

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
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~OtherConnection() { sqlite3_close(db); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    std::string Text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    }
    sqlite3* db = nullptr;
};

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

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
    auto digits = [&](std::size_t from, std::size_t count) {
        if (stamp.size() < from + count) return false;
        return std::all_of(stamp.begin() + from, stamp.begin() + from + count,
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(0, 8) || stamp[8] != '-' || !digits(9, 6)) return false;
    return stamp.size() == 15 || (stamp[15] == '-' && stamp.size() > 16 && digits(16, stamp.size() - 16));
}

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

TEST(HistoryStore, NewDatabaseHasTheCurrentSchemaInWalMode)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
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
    EXPECT_EQ(other.Text("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = 'table' "
                         "ORDER BY name)"),
              "day_confusions day_keys days run_confusions run_keys runs");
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
    for (const history::Run* run : {&later, &typed, &text}) {
        const WriteResult written = store.Add(*run);
        ASSERT_TRUE(written.ok()) << written.reason;
        EXPECT_GT(written.id, 0);
    }

    std::vector<history::Run> korvex = store.Runs(Program::Korvex, 0, kAllTime, true);
    ASSERT_EQ(korvex.size(), 2u);
    typed.id = korvex[0].id;
    later.id = korvex[1].id;
    EXPECT_EQ(korvex[0], typed); // oldest first, whatever the order of writing
    EXPECT_EQ(korvex[1], later);

    std::vector<history::Run> zekutext = store.Runs(Program::Zekutext, 0, kAllTime, true);
    ASSERT_EQ(zekutext.size(), 1u);
    text.id = zekutext[0].id;
    EXPECT_EQ(zekutext[0], text);

    std::vector<history::Run> plain = store.Runs(Program::Korvex, 1000, 2000, false);
    ASSERT_EQ(plain.size(), 1u) << "from is inclusive, to exclusive";
    EXPECT_EQ(plain[0].startUtc, 1000);
    EXPECT_TRUE(plain[0].keys.empty());
    EXPECT_TRUE(plain[0].confusions.empty());

    // The sums SQLite makes agree with the ones over the runs.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kAllTime), SumKeyTallies(korvex));
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, kAllTime), (std::vector<KeyTally>{{65, "A", 2, 0}, {83, "S", 6, 3}}));
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kAllTime), TopConfusions(korvex));
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 0, kAllTime, 1), (std::vector<Confusion>{{"S", "D", 2}}));
    EXPECT_EQ(store.KeyDays(Program::Korvex, 83, 0, kAllTime), KeyMissRatioByDay(korvex, 83));
    EXPECT_TRUE(store.KeyTotals(Program::Korvex, 3000, kAllTime).empty());
    // A span that cuts the day of both runs takes only the run inside it.
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 1001, 3000), (std::vector<KeyTally>{{83, "S", 4, 2}}));
    EXPECT_EQ(store.KeyTotals(Program::Korvex, 0, 2000), (std::vector<KeyTally>{{65, "A", 2, 0}, {83, "S", 2, 1}}));
    EXPECT_EQ(store.TopConfusions(Program::Korvex, 1001, 3000), (std::vector<Confusion>{{"S", "A", 1}, {"S", "D", 1}}));
    EXPECT_EQ(store.TopConfusions(Program::Zekutext, 0, kAllTime), (std::vector<Confusion>{{"あ", "い", 2}}));
}

TEST(HistoryStore, VersionOneDatabaseIsUpgradedInPlace)
{
    trainer_testing::TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        OtherConnection old(path);
        ASSERT_EQ(old.Exec(kSchemaVersion1), SQLITE_OK);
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

    ASSERT_TRUE(opened.store->Add(KorvexRun(2000, {{70, "F", 5, 1}}, {{"F", "G", 3}})).ok());
    EXPECT_EQ(opened.store->KeyTotals(Program::Korvex, 0, kAllTime), (std::vector<KeyTally>{{70, "F", 15, 3}}))
        << "the old run's keys are in the day sums";
    EXPECT_EQ(opened.store->TopConfusions(Program::Korvex, 0, kAllTime), (std::vector<Confusion>{{"F", "G", 3}}));
    EXPECT_EQ(OtherConnection(path).Text("PRAGMA user_version"), std::to_string(kSchemaVersion));
}

// A file that is no database, and a database whose table pages were overwritten.
TEST(HistoryStore, DamagedFileIsMovedAsideWithItsDateAndNeverOverwritten)
{
    for (const bool wasDatabase : {false, true}) {
        SCOPED_TRACE(wasDatabase ? "corrupt database" : "not a database");
        trainer_testing::TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        std::vector<std::string> damagedContents;
        for (int round = 0; round < 2; ++round) {
            if (wasDatabase) {
                {
                    OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
                    ASSERT_TRUE(made.store);
                    for (int i = 0; i < 40; ++i) ASSERT_TRUE(made.store->Add(KorvexRun(i, {{65, "A", 1, 0}})).ok());
                }
                std::string bytes = ReadFile(path);
                ASSERT_GT(bytes.size(), 3 * 4096u);
                std::fill(bytes.begin() + 4096 + 16, bytes.begin() + 3 * 4096, '\x5A');
                WriteFile(path, bytes);
            } else {
                WriteFile(path, "zekutext.sei? no: round " + std::to_string(round) + std::string(2000, 'x'));
            }
            damagedContents.push_back(ReadFile(path));

            OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
            EXPECT_EQ(opened.problem, Problem::Damaged);
            ASSERT_TRUE(opened.store) << "a new database takes its place";
            EXPECT_TRUE(opened.created);
            EXPECT_EQ(opened.file, path);
            EXPECT_FALSE(opened.reason.empty());
            EXPECT_TRUE(IsAsideName(fs::path(opened.movedAside).filename().string())) << opened.movedAside;
            EXPECT_TRUE(opened.store->Add(KorvexRun(5000, {})).ok());
            EXPECT_EQ(opened.store->Runs(Program::Korvex).size(), 1u);
        }
        const std::vector<std::string> aside = AsideFiles(folder.path());
        std::vector<std::string> mains;
        for (const std::string& name : aside) {
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) mains.push_back(name);
        }
        ASSERT_EQ(mains.size(), 2u) << "the second damaged file does not replace the first";
        std::vector<std::string> contents{ReadFile(folder.File(mains[0])), ReadFile(folder.File(mains[1]))};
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

    OtherConnection writer(path);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE; INSERT INTO runs(start_utc, start_local, program, kind, name, seconds, "
                          "characters, misses, speed, aborted) VALUES(1, '', 'korvex', 'text', 'x', 0, 0, 0, 0, 0)"),
              SQLITE_OK);

    const WriteResult written = opened.store->Add(KorvexRun(2000, {}));
    EXPECT_EQ(written.problem, Problem::Locked);
    EXPECT_EQ(written.file, path);
    EXPECT_FALSE(written.reason.empty());

    OpenResult second = HistoryStore::Open(path, OpenMode::ReadWrite);
    EXPECT_EQ(second.problem, Problem::Locked);
    EXPECT_FALSE(second.store);
    EXPECT_EQ(second.file, path);

    // The progress window still reads what was committed.
    OpenResult reader = HistoryStore::Open(path, OpenMode::ReadOnly);
    ASSERT_TRUE(reader.store) << reader.reason;
    EXPECT_EQ(reader.store->Runs(Program::Korvex).size(), 1u);

    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    ASSERT_EQ(writer.Exec("ROLLBACK"), SQLITE_OK);
    EXPECT_TRUE(opened.store->Add(KorvexRun(3000, {})).ok()) << "the store goes on once the lock is gone";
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
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const Case cases[] = {
        {"folder is a file", notAFolder + "/" + kHistoryFileName, false},
        {"read-only folder", (readOnly / kHistoryFileName).string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && geteuid() == 0) continue; // permissions do not stop the administrator
        OpenResult opened = HistoryStore::Open(c.path, OpenMode::ReadWrite);
        EXPECT_EQ(opened.problem, Problem::Unwritable);
        EXPECT_FALSE(opened.store);
        EXPECT_EQ(opened.file, c.path);
        EXPECT_FALSE(opened.reason.empty());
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
    EXPECT_FALSE(fs::exists(path));

    {
        OpenResult made = HistoryStore::Open(path, OpenMode::ReadWrite);
        ASSERT_TRUE(made.store);
        ASSERT_TRUE(made.store->Add(KorvexRun(1000, {{65, "A", 3, 1}})).ok());
    }
    {
        OpenResult reader = HistoryStore::Open(path, OpenMode::ReadOnly);
        ASSERT_TRUE(reader.store) << reader.reason << ": no trainer has the database open";
        EXPECT_EQ(reader.store->Runs(Program::Korvex, 0, kAllTime, true).at(0).keys.size(), 1u);
        EXPECT_FALSE(reader.store->Add(KorvexRun(2000, {})).ok());
    }
    EXPECT_EQ(HistoryStore::Open(path, OpenMode::ReadWrite).store->Runs(Program::Korvex).size(), 1u);

    fs::remove(path);
    WriteFile(path, std::string(3000, 'x'));
    OpenResult damaged = HistoryStore::Open(path, OpenMode::ReadOnly);
    EXPECT_EQ(damaged.problem, Problem::Damaged);
    EXPECT_FALSE(damaged.store);
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    EXPECT_EQ(ReadFile(path), std::string(3000, 'x'));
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
    alarm(60); // a wait ends the test
    for (const Case& c : cases) {
        for (const bool withRuns : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (withRuns ? ", history with runs" : ", no history yet"));
            trainer_testing::TempFolder folder;
            fs::create_directory(folder.path() / "real");
            const std::string real = (folder.path() / "real" / kHistoryFileName).string();
            const std::string path = c.linked ? folder.File(kHistoryFileName) : real;
            if (c.linked) fs::create_symlink(real, path);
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
                EXPECT_EQ(opened.problem, mode == OpenMode::ReadWrite ? Problem::Unwritable : Problem::Failed);
                EXPECT_EQ(opened.file, path);
                EXPECT_NE(opened.reason.find(std::string(kHistoryFileName) + c.odd), std::string::npos)
                    << opened.reason;
            }
            EXPECT_EQ(fs::status(odd).type(), c.fifo ? fs::file_type::fifo : fs::file_type::directory);
            EXPECT_TRUE(AsideFiles(folder.path() / "real").empty());
            fs::remove(odd);
            if (withRuns && *c.odd != '\0') {
                EXPECT_EQ(HistoryStore::Open(path, OpenMode::ReadOnly).store->Runs(Program::Korvex).size(), 1u);
            }
        }
    }
    alarm(0);
}

} // namespace
} // namespace history
