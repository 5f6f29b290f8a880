#include "history/history_keeper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace history {
namespace {

namespace fs = std::filesystem;

class HistoryKeeperTest : public ::testing::Test {
protected:
    HistoryKeeperTest()
    {
        std::string pattern = (fs::temp_directory_path() / "keeper-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        path_ = (folder_ / kHistoryFileName).string();
    }
    ~HistoryKeeperTest() override { fs::remove_all(folder_); }

    static history::Run SomeRun(std::int64_t startUtc)
    {
        history::Run run;
        run.startUtc = startUtc;
        run.startLocal = LocalTimeText(startUtc);
        run.program = Program::Korvex;
        run.name = "Lesson1.txt";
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
        return opened.store ? opened.store->Runs(Program::Korvex, 0, kAllTime, true) : std::vector<history::Run>{};
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(HistoryKeeperTest, OpensTheDatabaseOnlyWhenTheFirstRunIsKept)
{
    HistoryKeeper keeper(path_);
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'000)), std::nullopt);
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt);
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].keys, SomeRun(0).keys);
    EXPECT_EQ(runs[1].confusions, SomeRun(0).confusions);
}

TEST_F(HistoryKeeperTest, KeepsNothingWithoutAPath)
{
    HistoryKeeper keeper;
    EXPECT_FALSE(keeper.keeps());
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
    EXPECT_EQ(keeper.Keep(SomeRun(1'700'000'100)), std::nullopt);
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(HistoryKeeperTest, ADamagedFileIsMovedAsideNamedAndANewHistoryBegun)
{
    const std::string garbage(4096, 'x');
    std::ofstream(path_, std::ios::binary) << garbage;
    HistoryKeeper keeper(path_);
    const std::optional<KeepFailure> failure = keeper.Keep(SomeRun(1'700'000'000));
    ASSERT_TRUE(failure.has_value());
    ASSERT_FALSE(failure->movedAside.empty());
    std::ifstream moved(failure->movedAside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), garbage);
    const std::string text = KeepFailureText(*failure);
    EXPECT_NE(text.find(failure->movedAside), std::string::npos);
    EXPECT_EQ(StoredRuns().size(), 1u);
}

TEST_F(HistoryKeeperTest, TheCreatedHookRunsOnceBeforeTheFirstRun)
{
    int calls = 0;
    std::size_t runsSeenByHook = 99;
    HistoryKeeper keeper(path_, [&](HistoryStore& store) {
        ++calls;
        runsSeenByHook = store.Runs(Program::Korvex).size();
        return WriteResult{};
    });
    keeper.Keep(SomeRun(1'700'000'000));
    keeper.Keep(SomeRun(1'700'000'100));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runsSeenByHook, 0u);

    HistoryKeeper later(path_, [&](HistoryStore&) {
        ++calls;
        return WriteResult{};
    });
    later.Keep(SomeRun(1'700'000'200));
    EXPECT_EQ(calls, 1); // the database was there already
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
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::ifstream before(path_, std::ios::binary);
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
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

} // namespace
} // namespace history
