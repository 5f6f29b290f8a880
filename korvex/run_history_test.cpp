#include "history/history_store.h"
#include "testing/korvelle_fixture.h"

#include <filesystem>

namespace korvex {
namespace {

using trainer_testing::ReadFileBytes;

constexpr std::uint16_t kA = 'A', kB = 'B', kS = 'S', kD = 'D';

class RunHistoryTest : public testing::KorvelleTest {
protected:
    std::string HistoryFile() const { return (directory.path() / history::kHistoryFileName).string(); }

    std::vector<history::Run> StoredRuns() const
    {
        history::OpenResult opened = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadOnly);
        if (!opened.store) return {};
        return opened.store->Runs(history::Program::Korvex, 0, history::kAllTime, true);
    }

    // "aB!" on two lines, typed with one wrong key on each of a, B and the line break, then Enter.
    void TypeARunWithMisses()
    {
        StartRun("aB\r\n!\r");
        Main().Timer1Timer();
        Main().Timer1Timer();
        Press(kS);          // instead of a
        Press(kA);          // a
        Press(kB);          // b without Shift instead of B
        Press(kB, kShift);  // B
        Press(kD);          // instead of the line break
        Press(kVkSpace);    // the line break
        Press('1', kShift); // !
        Press(kVkReturn);   // the end
    }
};

TEST_F(RunHistoryTest, ATypedRunIsKeptWithItsKeysAndConfusions)
{
    Main().KeepHistoryIn(HistoryFile());
    TypeARunWithMisses();
    ASSERT_FALSE(Main().running);

    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    const history::Run& run = runs[0];
    EXPECT_EQ(run.kind, history::RunKind::TextRun);
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.characters, 7); // a B CR LF ! and the final line break as two, as the trainer counts them
    EXPECT_EQ(run.misses, 3);
    EXPECT_DOUBLE_EQ(run.seconds, 2);
    EXPECT_DOUBLE_EQ(run.speed, 3.5);
    const std::vector<history::KeyTally> keys = {
        {kVkReturn, "Enter", 2, 1}, {'1', "1", 1, 0}, {kA, "A", 1, 1}, {kB, "B", 1, 1}};
    EXPECT_EQ(run.keys, keys);
    // The key asked for, then the key pressed instead; the characters when only Shift was wrong.
    const std::vector<history::Confusion> confusions = {{"A", "S", 1}, {"B", "b", 1}, {"Enter", "D", 1}};
    EXPECT_EQ(run.confusions, confusions);
    // The time record counts as it always has: the miss on the key pressed.
    EXPECT_EQ(Stat(kS).misses, 1);
    EXPECT_EQ(Stat(kD).misses, 1);
}

// The same wrong key for the same character is one confusion counted as often as it was made, in a
// run and over the runs of the learner's progress.
TEST_F(RunHistoryTest, AConfusionMadeAgainIsCountedEachTime)
{
    Main().KeepHistoryIn(HistoryFile());
    for (int i = 0; i < 2; ++i) {
        StartRun("aa\r");
        Main().Timer1Timer();
        for (int j = 0; j < 2; ++j) {
            Press(kS); // instead of a
            Press(kA);
        }
        Press(kVkReturn);
        ASSERT_FALSE(Main().running);
    }
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    for (const history::Run& run : runs) EXPECT_EQ(run.confusions, (std::vector<history::Confusion>{{"A", "S", 2}}));
    history::OpenResult opened = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadOnly);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.store->TopConfusions(history::Program::Korvex, 0, history::kAllTime),
              (std::vector<history::Confusion>{{"A", "S", 4}}));
}

TEST_F(RunHistoryTest, AStoppedRunIsKeptAsAbortedAndAnUntypedOneNotAtAll)
{
    Main().KeepHistoryIn(HistoryFile());
    StartRun("ab\r");
    Main().btnStopClick(); // nothing typed: no practice
    EXPECT_TRUE(StoredRuns().empty());

    StartRun("ab\r");
    Main().Timer1Timer();
    Press(kA);
    Main().btnStopClick();
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].aborted);
    EXPECT_EQ(runs[0].characters, 1);
}

TEST_F(RunHistoryTest, ALessonIsKeptOnTheKeysAskedFor)
{
    Main().KeepHistoryIn(HistoryFile());
    Main().timeRecord.rows = rowHome;
    for (int index : {0, 1}) { // A, then S
        platform.randomValues.push_back(0);
        platform.randomValues.push_back(index);
    }
    platform.PressAt(4100, kD);        // instead of A
    platform.PressAt(4200, kA);        // A
    platform.PressAt(4300, kVkShift);  // instead of S
    platform.PressAt(4400, kVkEscape); // ends the lesson
    Main().btnLessonClick();

    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    const history::Run& run = runs[0];
    EXPECT_EQ(run.kind, history::RunKind::Lesson);
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.characters, 1);
    EXPECT_EQ(run.misses, 2);
    // A was shown at the countdown's end (4000 ms) and typed at 4200, its miss in between.
    const std::vector<history::KeyTally> keys = {{kA, "A", 1, 1, 200}, {kS, "S", 0, 1, 0}};
    EXPECT_EQ(run.keys, keys);
    const std::vector<history::Confusion> confusions = {{"A", "D", 1}, {"S", "Shift", 1}};
    EXPECT_EQ(run.confusions, confusions);
}

// Each key's time runs from the key being named (the countdown's end, or the keystroke before) to
// its right keystroke, misses included, and is summed over the key's trials of the run.
TEST_F(RunHistoryTest, EachKeysTimeToPressIsSummedOverItsTrials)
{
    Main().KeepHistoryIn(HistoryFile());
    StartRun("abab\r");
    const std::uint32_t t0 = platform.TickCount();
    struct Step {
        std::uint32_t atMs;
        std::uint16_t key;
    };
    for (Step step : {Step{300, kA}, Step{500, kS}, Step{800, kB}, Step{1000, kA}, Step{1400, kB},
                      Step{1600 + kLongestKeyPressMs + 5000, kVkReturn}}) { // looked away before the line end
        platform.SetClock(t0 + step.atMs);
        Main().Timer1Timer();
        Press(step.key);
    }
    ASSERT_FALSE(Main().running);
    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<history::KeyTally> keys = {
        {kVkReturn, "Enter", 1, 0, kLongestKeyPressMs}, {kA, "A", 2, 0, 300 + 200}, {kB, "B", 2, 1, 500 + 400}};
    EXPECT_EQ(runs[0].keys, keys);
}

// The time record is saved before the history is tried, and is the same whether the history
// could be kept or not; the learner hears of the history once.
TEST_F(RunHistoryTest, AHistoryThatCannotBeKeptIsToldOnceAndCostsNoRecord)
{
    TypeARunWithMisses();
    TypeARunWithMisses();
    const std::string recordWithoutHistory = ReadFileBytes(kTimeRecordFileName);
    std::filesystem::remove(kTimeRecordFileName);

    TKorvelle other(platform, files);
    platform.SetKeyTarget(other.form);
    std::filesystem::create_directory(HistoryFile()); // a folder where the database should be
    other.KeepHistoryIn(HistoryFile());
    for (int run = 0; run < 2; ++run) {
        other.practiceText.fill('\0');
        std::memcpy(other.practiceText.data(), "aB\r\n!\r", 6);
        other.btnStartClick();
        other.Timer1Timer();
        other.Timer1Timer();
        for (auto [code, shift] : std::initializer_list<std::pair<std::uint16_t, ShiftState>>{{kS, {}},
                                                                                              {kA, {}},
                                                                                              {kB, {}},
                                                                                              {kB, kShift},
                                                                                              {kD, {}},
                                                                                              {kVkSpace, {}},
                                                                                              {'1', kShift},
                                                                                              {kVkReturn, {}}}) {
            other.form.onKeyDown(code, shift);
            other.form.onKeyUp(code, shift);
        }
        ASSERT_FALSE(other.running);
    }
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), recordWithoutHistory);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find(HistoryFile()), std::string::npos);
}

TEST_F(RunHistoryTest, F12AsksForTheProgressWindowOnlyWhileNothingRuns)
{
    int asked = 0;
    Main().onProgressKey = [&] { ++asked; };
    Press(kVkF12);
    EXPECT_EQ(asked, 1);

    StartRun("ab\r");
    Press(kVkF12); // during a run: a key off the picture, as always
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Main().timeRecord.totalMisses, 0);
}

} // namespace
} // namespace korvex
