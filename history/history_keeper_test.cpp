/*
 * Runs HistoryKeeper against real SQLite files in a temporary folder. SomeRun makes runs told
 * apart by their start time, a keeper writes them, and StoredRuns reads them back through a store
 * of its own, so the checks see what reached the file. Trouble comes from outside the keeper:
 * garbage or overwritten bytes, a folder in the file's place, a lock held by a plain SQLite
 * connection, a child process that exits midway. Several tests rest on the order of opening,
 * import and write inside Keep.
 */
#include "history/history_keeper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace history {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder
// and its own path_.
class HistoryKeeperTest : public ::testing::Test {
protected:
    HistoryKeeperTest()
    {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer that ends in those
        // six characters.
        std::string pattern = (fs::temp_directory_path() / "keeper-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        path_ = (folder_ / kHistoryFileName).string();
    }
    ~HistoryKeeperTest() override { fs::remove_all(folder_); }

    // Within a class derived from ::testing::Test the bare name Run finds a member function of
    // that base, so the type is written history::Run. Being static, SomeRun can also be called
    // from lambdas that capture nothing.
    static history::Run SomeRun(std::int64_t startUtc)
    {
        history::Run run;
        run.startUtc = startUtc;
        run.startLocal = LocalTimeText(startUtc);
        run.program = Program::Korvex;
        run.name = "Lesson1.txt";
        // The numbers agree with each other: 60 characters in 20 seconds make a speed of 3, and
        // the 2 misses recur in the key and in the confusion.
        run.seconds = 20;
        run.characters = 60;
        run.misses = 2;
        run.speed = 3;
        run.keys = {{65, "A", 10, 2}};
        run.confusions = {{"A", "S", 2}};
        return run;
    }
    std::vector<history::Run> StoredRuns() const
    {
        OpenResult opened = HistoryStore::Open(path_, OpenMode::ReadOnly);
        // An empty list can also mean that the database could not be opened, so a test that
        // expects no runs has to check separately that the file exists.
        return opened.store ? opened.store->Runs(Program::Korvex, 0, kAllTime, true) : std::vector<history::Run>{};
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(HistoryKeeperTest, OpensTheDatabaseOnlyWhenTheFirstRunIsKept)
{
    HistoryKeeper keeper(path_);
    keeper.Prepare(); // as a run begins: a history that is not there is made by Keep
    // There is no race with a thread here: Prepare returns before starting one when the file does
    // not exist.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'000)), std::nullopt);
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt);
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    // Keys and confusions do not depend on the start time, so a run made with 0 serves for the
    // comparison.
    EXPECT_EQ(runs[0].keys, SomeRun(0).keys);
    EXPECT_EQ(runs[1].confusions, SomeRun(0).confusions);
}

TEST_F(HistoryKeeperTest, KeepsNothingWithoutAPath)
{
    HistoryKeeper keeper;
    EXPECT_FALSE(keeper.keeps());
    // No failure is reported although nothing is written: Keep returns on the empty path before it
    // opens anything.
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'000)), std::nullopt);
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(HistoryKeeperTest, AnUnusableFileIsToldOnceAcrossRuns)
{
    fs::create_directory(path_); // a folder where the database should be
    HistoryKeeper keeper(path_);
    const std::optional<KeepFailure> first = keeper.Keep(SomeRun(1'700'000'000));
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(first->problem, Problem::None);
    EXPECT_NE(KeepFailureText(*first).find(path_), std::string::npos);
    EXPECT_NE(KeepFailureText(*first).find("残せませんでした"), std::string::npos);
    // With no store from the first attempt, this Keep tries to open the path again and fails
    // again; told_ turns the second failure into nullopt.
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt);
    EXPECT_TRUE(fs::is_directory(path_));
}

// A file that is no database is found at opening; pages overwritten inside a database only by the
// write that meets them. Either way the file goes aside as it was, the learner is told once, and the
// run goes into the new history with the import that a new history brings.
TEST_F(HistoryKeeperTest, ADamagedFileIsMovedAsideNamedAndANewHistoryBegun)
{
    struct Case {
        const char* what;
        bool wasDatabase;
        bool prepared = false;
    };
    for (const Case& c : {Case{"not a database", false}, Case{"table pages overwritten", true},
                          Case{"not a database, opened as the run began", false, true},
                          Case{"table pages overwritten, opened as the run began", true, true}}) {
        SCOPED_TRACE(c.what);
        std::string damaged(4096, 'x');
        if (c.wasDatabase) {
            HistoryKeeper maker(path_);
            // Forty runs make the file long enough for the overwriting below. The maker goes out
            // of scope after them, which closes its database before the bytes are read.
            for (int i = 0; i < 40; ++i) ASSERT_EQ(maker.Keep(SomeRun(1'600'000'000 + i)), std::nullopt);
        }
        if (c.wasDatabase) {
            std::ifstream in(path_, std::ios::binary);
            damaged.assign(std::istreambuf_iterator<char>(in), {});
            ASSERT_GT(damaged.size(), 3 * 4096u);
            // Bytes 4112 to 12287 are overwritten. The first 4096, where SQLite keeps its file
            // header, stay whole, so opening still takes the file for a database and the damage
            // waits for the write.
            std::fill(damaged.begin() + 4096 + 16, damaged.begin() + 3 * 4096, '\x5A');
        }
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
        int imports = 0;
        // The hook counts its calls and gives an older run only while the store has none, so the
        // new history receives that run and the damaged one is not asked to take it twice.
        HistoryKeeper keeper(path_, [&](const HistoryStore& store, const history::Run&) {
            ++imports;
            return store.HasRuns(Program::Korvex) ? std::vector<history::Run>{}
                                                  : std::vector<history::Run>{SomeRun(1'500'000'000)};
        });
        if (c.prepared) keeper.Prepare();
        const std::optional<KeepFailure> failure = keeper.Keep(SomeRun(1'700'000'000));
        // A failure comes back although the run was kept: it carries the news that the old file
        // was moved.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->problem, Problem::Damaged);
        ASSERT_FALSE(failure->movedAside.empty());
        std::ifstream moved(failure->movedAside, std::ios::binary);
        // The moved file must equal the bytes written above, so neither the opening nor the failed
        // write may have changed it.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), damaged);
        const std::string text = KeepFailureText(*failure);
        EXPECT_NE(text.find(failure->movedAside), std::string::npos);
        EXPECT_EQ(text.find("残せませんでした"), std::string::npos) << "the run was kept: " << text;
        EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt) << "told once";

        std::vector<std::int64_t> starts;
        for (const history::Run& run : StoredRuns()) starts.push_back(run.startUtc);
        EXPECT_EQ(starts, (std::vector<std::int64_t>{1'500'000'000, 1'700'000'000, 1'700'000'100}));
        // With overwritten pages the hook is asked for the damaged store and again for the new
        // one, which makes 2. A file that is no database is replaced at opening, before any write,
        // which makes 1. The second Keep adds nothing, as importAsked_ is true by then.
        EXPECT_EQ(imports, c.wasDatabase ? 2 : 1) << "asked again of the new history";
        // Empties the folder so that the next case starts without a database or a moved file.
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    }
}

// The import hook is asked with the first run kept after each opening of the database, and what it
// gives goes in before that run, in the same transaction.
TEST_F(HistoryKeeperTest, TheImportGoesInWithTheFirstRun)
{
    std::vector<std::int64_t> asked;
    auto import = [&](const HistoryStore& store, const history::Run& first) {
        asked.push_back(first.startUtc);
        std::vector<history::Run> older;
        if (store.Runs(Program::Korvex).empty()) older = {SomeRun(1'600'000'000)};
        return older;
    };
    HistoryKeeper keeper(path_, import);
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'000)), std::nullopt);
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt);
    HistoryKeeper later(path_, import);
    EXPECT_EQ(later.Keep(SomeRun(1'700'000'200)), std::nullopt);

    // The run at 1'700'000'100 is missing because the same store was still open. The second keeper
    // opens its own store and so asks again, but gets nothing, as the history already has runs.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1'700'000'000, 1'700'000'200}));
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].startUtc, 1'600'000'000);
    // Write puts the import in front of the run in the list for AddAll, and the ids show that
    // order.
    EXPECT_LT(runs[0].id, runs[1].id);
}

// A program that ends between making the database and writing the import (the power goes, the
// learner kills it) leaves the import due: the next program run writes it.
TEST_F(HistoryKeeperTest, AnImportCutOffByTheEndOfTheProgramComesWithTheNextRun)
{
    auto importOnce = [](const HistoryStore& store, const history::Run&) {
        return store.Runs(Program::Korvex).empty() ? std::vector<history::Run>{SomeRun(1'600'000'000)}
                                                   : std::vector<history::Run>{};
    };
    // The keeper runs in a child process so that it can end in the middle of Keep while the test
    // goes on in the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit inside the hook stops the child after the opening and before AddAll. It runs no
        // destructors, so the store is not closed in order and the fixture's folder is left for
        // the parent.
        HistoryKeeper keeper(path_,
                             [](const HistoryStore&, const history::Run&) -> std::vector<history::Run> { ::_exit(3); });
        keeper.Keep(SomeRun(1'700'000'000));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 proves that the child ended in the hook; 0 would mean that Keep had returned.
    ASSERT_EQ(WEXITSTATUS(status), 3);
    ASSERT_TRUE(fs::exists(path_)) << "the database was made before the import";
    EXPECT_TRUE(StoredRuns().empty());

    HistoryKeeper next(path_, importOnce);
    EXPECT_EQ(next.Keep(SomeRun(1'700'000'100)), std::nullopt);
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].startUtc, 1'600'000'000);
    EXPECT_EQ(runs[1].startUtc, 1'700'000'100);
}

// A first run that cannot be written takes its import with it, and the next run brings both.
TEST_F(HistoryKeeperTest, AnImportThatCouldNotBeWrittenIsAskedForAgain)
{
    // The temporary keeper is destroyed at the end of this statement, so its database is closed
    // before the other connection opens the file.
    ASSERT_EQ(HistoryKeeper(path_).Keep(SomeRun(1'500'000'000)), std::nullopt); // the database is there
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    int asked = 0;
    HistoryKeeper keeper(path_, [&](const HistoryStore&, const history::Run&) {
        // Another program begins to write between the opening and the first run.
        if (++asked == 1) {
            // BEGIN IMMEDIATE takes SQLite's write lock at once. Write calls the hook before
            // AddAll, so the lock falls exactly between the opening and the transaction. Reading
            // stays possible, which the StoredRuns check below needs.
            EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        return std::vector<history::Run>{SomeRun(1'600'000'000)};
    });
    const std::optional<KeepFailure> failure = keeper.Keep(SomeRun(1'700'000'000));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->problem, Problem::Locked);
    EXPECT_EQ(StoredRuns().size(), 1u) << "neither the import nor the run";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Locked leaves the store open, so this Keep does not reopen it; the hook is asked again only
    // because the failed write left importAsked_ false.
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt);
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'200)), std::nullopt);
    EXPECT_EQ(asked, 2);
    std::vector<std::int64_t> starts;
    for (const history::Run& run : StoredRuns()) starts.push_back(run.startUtc);
    // This hook gives its run on every call, so finding 1'600'000'000 once shows that the first
    // attempt left nothing behind. The run at 1'700'000'000 was dropped, not saved up for later.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{1'500'000'000, 1'600'000'000, 1'700'000'100, 1'700'000'200}));
}

// A run begun and not kept (stopped before a key) moves nothing: the learner would not be told.
TEST_F(HistoryKeeperTest, ADamagedFileOpenedAheadOfARunThatIsNotKeptStaysWhereItIs)
{
    const std::string garbage(4096, 'x');
    std::ofstream(path_, std::ios::binary) << garbage;
    {
        HistoryKeeper keeper(path_);
        // Leaving the block destroys the keeper and with it the future from std::async, whose
        // destructor waits for the thread. The checks below therefore see the finished opening.
        keeper.Prepare();
    } // waits for the opening
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    // One entry means that neither a moved file nor a new database has appeared.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Opened as the run began while another program was writing: the run's end opens it again.
TEST_F(HistoryKeeperTest, ADatabaseThatCouldNotBeOpenedAheadIsOpenedAtTheRunsEnd)
{
    ASSERT_EQ(HistoryKeeper(path_).Keep(SomeRun(1'500'000'000)), std::nullopt); // the database is there
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    HistoryKeeper keeper(path_);
    keeper.Prepare();
    // The lock is held for four times the busy timeout, so that the opening on the other thread
    // fails before the COMMIT frees the database.
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * kBusyTimeoutMs)); // it gives up meanwhile
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The problem met by Prepare is not reported, since Keep drops an opening without a store and
    // then opens the database itself.
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'000)), std::nullopt);
    EXPECT_EQ(StoredRuns().size(), 2u);
}

TEST_F(HistoryKeeperTest, ANewerProgramsHistoryIsToldOnceAndLeftAsItIs)
{
    {
        HistoryKeeper first(path_);
        ASSERT_EQ(first.Keep(SomeRun(1'700'000'000)), std::nullopt);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        // user_version is a number that SQLite stores in the file for the application's own use;
        // changing it alone makes the keeper see a Newer history.
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::ifstream before(path_, std::ios::binary);
    // Read after the change of user_version and after closing, so the later comparison covers only
    // what the keeper does.
    const std::string bytes{std::istreambuf_iterator<char>(before), {}};

    HistoryKeeper keeper(path_);
    const std::optional<KeepFailure> failure = keeper.Keep(SomeRun(1'700'000'100));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->problem, Problem::Newer);
    EXPECT_TRUE(failure->movedAside.empty());
    const std::string text = KeepFailureText(*failure);
    EXPECT_NE(text.find(path_), std::string::npos) << text;
    EXPECT_NE(text.find("新しい版"), std::string::npos) << text;
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'200)), std::nullopt) << "told once";

    std::ifstream after(path_, std::ios::binary);
    // Compared after two calls of Keep, so neither the first refusal nor the silent second one may
    // write to the file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

} // namespace
} // namespace history
