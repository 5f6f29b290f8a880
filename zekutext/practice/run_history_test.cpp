#include "history/history_store.h"
#include "practice/testing/program_fixture.h"

#include "trainer_testing/failing_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zekutext {
namespace {

using testing::PracticeFile;
using testing::ProgramFixture;

constexpr int kBs = 8;
constexpr int kEsc = 27;

std::int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

struct RunHistoryTest : ::testing::Test, ProgramFixture {
    // The calendar time in step with the local date and time of the scripted clock.
    RunHistoryTest() { clock.now.seconds = LocalTime(2001, 3, 9, 22, 56, 27); }

    std::string HistoryFile() const { return (dir.path() / history::kHistoryFileName).string(); }
    void KeepHistory()
    {
        program.history.KeepIn(HistoryFile(), (dir.path() / kBestLogName).string());
        program.history.onProblem = [this](const std::string& message) { problems.push_back(message); };
    }
    std::vector<history::Run> StoredRuns() const
    {
        history::OpenResult opened = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadOnly);
        if (!opened.store) return {};
        return opened.store->Runs(history::Program::Zekutext, 0, history::kAllTime, true);
    }
    // Text 1 "ab" / "c" typed with a wrong x for a, a b typed on after it, and a b at the line end.
    void TypeARunWithMisses()
    {
        dir.Write("zeku001.zkt", PracticeFile("Title", {"ab", "c"}));
        Open(1);
        Type("xb");
        Key(kBs);
        Key(kBs);
        Type("ab");
        clock.Advance(3);
        Type("b");
        Key(kBs);
        Type(" c\r");
        ASSERT_EQ(program.practicePhase, kPhaseOver);
    }

    std::vector<std::string> problems;
};

TEST_F(RunHistoryTest, AFinishedRunIsKeptWithTheCharactersItConfused)
{
    KeepHistory();
    TypeARunWithMisses();
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    const history::Run& run = runs[0];
    EXPECT_EQ(run.kind, history::RunKind::ZekutextText);
    EXPECT_EQ(run.name, "zeku001.zkt");
    EXPECT_EQ(run.title, "Title");
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.characters, 3);
    EXPECT_EQ(run.misses, 3);
    EXPECT_DOUBLE_EQ(run.seconds, 3.0);
    EXPECT_DOUBLE_EQ(run.speed, 60.0);
    EXPECT_EQ(run.startUtc, clock.now.seconds - 3);
    // The b typed on after the x is the character due in its cell: a miss, but no confusion.
    const std::vector<history::Confusion> confusions = {{"a", "x", 1}, {"行末", "b", 1}};
    EXPECT_EQ(run.confusions, confusions);
    EXPECT_TRUE(problems.empty());
}

TEST_F(RunHistoryTest, AnAbortedRunIsMarkedAndOneLeftUntouchedIsNotKept)
{
    KeepHistory();
    // A title with signs and kanji only code page 932 has, as the history keeps it in UTF-8.
    dir.Write("zeku001.zkt", PracticeFile("\x87\x40\xFB\xFC\x81\x60\x87\x82", {"\x82\xa0z"})); // ①髙～№; あz
    Open(1);
    Key(kEsc);
    EXPECT_TRUE(StoredRuns().empty());

    Key('\r'); // the same text again
    Type("a");
    Key(kEsc);
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].aborted);
    EXPECT_EQ(runs[0].title, "①髙～№");
    EXPECT_EQ(runs[0].misses, 1);
    const std::vector<history::Confusion> confusions = {{"あ", "a", 1}};
    EXPECT_EQ(runs[0].confusions, confusions);
}

// The same wrong key for the same character is one confusion counted as often as it was made, in a
// run and over the runs of the learner's progress.
TEST_F(RunHistoryTest, AConfusionMadeAgainIsCountedEachTime)
{
    KeepHistory();
    dir.Write("zeku001.zkt", PracticeFile("Title", {"aab"}));
    Open(1);
    for (int i = 0; i < 2; ++i) {
        Type("x");
        Key(kBs);
        Type("ax");
        Key(kBs);
        clock.Advance(2);
        Type("ab\r");
        Key('\r'); // the same text again
    }
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    for (const history::Run& run : runs) EXPECT_EQ(run.confusions, (std::vector<history::Confusion>{{"a", "x", 2}}));
    history::OpenResult opened = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadOnly);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.store->TopConfusions(history::Program::Zekutext, 0, history::kAllTime),
              (std::vector<history::Confusion>{{"a", "x", 4}}));
}

// A new history begins with the older bests of the best log; the best the first kept run logged
// itself is that run, not an imported point.
TEST_F(RunHistoryTest, ANewHistoryImportsTheOlderBestsFirst)
{
    {
        ProgramFixture earlier;
        earlier.dir.Write("zeku001.zkt", PracticeFile("Title", {"ab"}));
        earlier.clock.date = "03/09/01";
        earlier.clock.time = "22:56:30";
        earlier.Open(1);
        earlier.Type("a");
        earlier.clock.Advance(2);
        earlier.Type("b\r");
        dir.Write(kBestLogName, earlier.dir.Read(kBestLogName));
    }
    clock.now.seconds = LocalTime(2001, 3, 10, 11, 59, 0);
    clock.date = "03/10/01";
    clock.time = "12:00:00";
    KeepHistory();
    TypeARunWithMisses();

    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].imported);
    EXPECT_EQ(runs[0].startUtc, LocalTime(2001, 3, 9, 22, 56, 30));
    EXPECT_FALSE(runs[1].imported);
    EXPECT_EQ(runs[1].misses, 3);
}

// A history that holds no zekutext run yet, as one made by Korvex or by a program that ended
// before the bests were written, gets them with zekutext's first run there.
TEST_F(RunHistoryTest, AHistoryMadeWithoutTheOlderBestsGetsThemWithTheFirstRun)
{
    dir.Write(kBestLogName, "01/03/08 20:00:00 zeku002.zkt  450\x8E\x9A 236.4\x8E\x9A\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool made = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadWrite).created;
        ::_exit(made ? 3 : 1); // ends before any import
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);

    KeepHistory();
    TypeARunWithMisses();
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].imported);
    EXPECT_EQ(runs[0].name, "zeku002.zkt");
    EXPECT_FALSE(runs[1].imported);
    EXPECT_TRUE(problems.empty());
}

// Three bests of years ago as the log keeps them, the last after the clock's now (2001-03-09 22:56).
constexpr const char* kOlderBests = "01/03/07 20:00:00 zeku002.zkt  450\x8E\x9A 236.4\x8E\x9A\r\n"
                                    "01/03/08 21:00:00 zeku001.zkt  300\x8E\x9A 240.0\x8E\x9A\r\n"
                                    "01/03/10 08:00:00 zeku001.zkt  300\x8E\x9A 250.0\x8E\x9A\r\n";

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder without a history has the older bests at start, before any run; the first run then adds
// itself only.
TEST_F(RunHistoryTest, TheOlderBestsComeAtStartAndNotAgainWithTheFirstRun)
{
    dir.Write(kBestLogName, kOlderBests);
    KeepHistory();
    program.InitPracticeData();
    program.history.ImportBestsAtStart(program.totals.runStart);
    EXPECT_EQ(program.history.WaitForImport(), 2u);
    std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].imported && runs[1].imported);
    EXPECT_EQ(runs[0].name, "zeku002.zkt");
    EXPECT_EQ(runs[1].startUtc, LocalTime(2001, 3, 8, 21, 0, 0));

    TypeARunWithMisses();
    runs = StoredRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[2].imported);
    EXPECT_EQ(runs[2].misses, 3);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(dir.Exists(std::string(history::kHistoryFileName) + ".import"));
}

// What is at the history's name already is not read at start, nor anything made beside it: the
// first run brings the bests to a history that has none of zekutext's runs.
TEST_F(RunHistoryTest, AFolderWithAHistoryIsNotReadAtStart)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make;
    };
    const Case cases[] = {
        {"the other trainer's history",
         [](const std::string& file) {
             history::Run run;
             run.startUtc = 1'000;
             run.startLocal = history::LocalTimeText(run.startUtc);
             ASSERT_TRUE(history::HistoryStore::Open(file, history::OpenMode::ReadWrite).store->Add(run).ok());
         }},
        {"a FIFO, which an open would wait on",
         [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a WAL without its database",
         [](const std::string& file) { trainer_testing::WriteFileBytes(file + "-wal", "left"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
        dir.Write(kBestLogName, kOlderBests);
        c.make(HistoryFile());
        const std::vector<std::string> before = FolderNames(dir.path());
        KeepHistory();
        alarm(20); // a wait ends the test
        program.history.ImportBestsAtStart(clock.now.seconds);
        EXPECT_EQ(program.history.WaitForImport(), 0u);
        alarm(0);
        EXPECT_EQ(FolderNames(dir.path()), before);
    }
}

// The program ends at each step of the import at start; the next start brings the whole import, or
// finds it whole, and never twice.
TEST_F(RunHistoryTest, AnImportEndedAtAnyStepIsWholeOrNoneAndTheNextStartBringsIt)
{
    dir.Write(kBestLogName, kOlderBests);
    const std::string made = std::string(history::kHistoryFileName) + ".import";
    struct Case {
        history::ImportStep endAt;
        bool whole; // the import is in place after the end
    };
    for (const Case& c : {Case{history::ImportStep::Made, false}, Case{history::ImportStep::Written, false},
                          Case{history::ImportStep::InPlace, true}}) {
        SCOPED_TRACE(static_cast<int>(c.endAt));
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(HistoryFile() + suffix);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            trainer_testing::FailingSteps steps;
            steps.failAtStep = static_cast<int>(c.endAt);
            KeepHistory();
            program.history.ImportBestsAtStart(clock.now.seconds, [&steps](history::ImportStep) {
                if (steps.Fails()) ::_exit(3); // the power goes, the learner kills the program
            });
            program.history.WaitForImport();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        EXPECT_EQ(dir.Exists(history::kHistoryFileName), c.whole);
        EXPECT_EQ(StoredRuns().size(), c.whole ? 2u : 0u);
        EXPECT_EQ(dir.Exists(made), !c.whole) << "what the end left";

        RunHistory next;
        next.KeepIn(HistoryFile(), (dir.path() / kBestLogName).string());
        next.ImportBestsAtStart(clock.now.seconds);
        EXPECT_EQ(next.WaitForImport(), c.whole ? 0u : 2u);
        EXPECT_EQ(StoredRuns().size(), 2u);
        EXPECT_FALSE(dir.Exists(made));
        EXPECT_FALSE(dir.Exists(made + "-wal"));
    }
}

// A FIFO at the best log's name is no best log: the run is kept at once and the FIFO left alone.
TEST_F(RunHistoryTest, AFifoAsTheBestLogIsNoBestLog)
{
    ASSERT_EQ(::mkfifo((dir.path() / kBestLogName).c_str(), 0600), 0); // nobody writes: an open would wait
    KeepHistory();
    alarm(20); // a wait ends the test
    TypeARunWithMisses();
    alarm(0);
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].imported);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(std::filesystem::status(dir.path() / kBestLogName).type(), std::filesystem::file_type::fifo);
}

// The record file is written before the history is tried and is the same whether the history
// could be kept or not; the learner hears of the history once.
TEST_F(RunHistoryTest, AHistoryThatCannotBeKeptIsToldOnceAndCostsNoRecord)
{
    auto typeTwoRuns = [](ProgramFixture& fixture) {
        fixture.dir.Write("zeku001.zkt", PracticeFile("Title", {"ab"}));
        fixture.Open(1);
        for (int i = 0; i < 2; ++i) {
            fixture.Type("x");
            fixture.Key(kBs);
            fixture.Type("a");
            fixture.clock.Advance(2);
            fixture.Type("b\r");
            fixture.Key('\r'); // the same text again
        }
    };
    std::filesystem::create_directory(HistoryFile()); // a folder where the database should be
    KeepHistory();
    typeTwoRuns(*this);
    ProgramFixture withoutHistory;
    typeTwoRuns(withoutHistory);

    EXPECT_EQ(program.records[0].practiceCount, 2);
    EXPECT_EQ(dir.Read("zekutext.sei"), withoutHistory.dir.Read("zekutext.sei"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(HistoryFile()), std::string::npos);
}

} // namespace
} // namespace zekutext
