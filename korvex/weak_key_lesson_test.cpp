/*
 * Plays the weak-key lesson on the fixture's platform clock and checks what it shows and what it
 * leaves in the history. A test that plays a whole lesson schedules its key presses first, because
 * a start that succeeds returns only once the lesson is over. The presses gather the asked
 * characters and the memo in the fixture's members, which are compared afterwards with the record
 * and the runs read back from the file.
 */
#include "history/history_store.h"
#include "testing/korvelle_fixture.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace korvex {
namespace {

constexpr std::uint32_t kLessonStart = 4000; // after the countdown

class WeakKeyLessonTest : public testing::KorvelleTest {
protected:
    std::string HistoryFile() const { return (directory.path() / history::kHistoryFileName).string(); }

    // A text run of an hour ago in the history, with these keys.
    void KeepEarlierRun(std::vector<history::KeyTally> keys)
    {
        history::OpenResult opened = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadWrite);
        ASSERT_TRUE(opened.store);
        history::Run run;
        run.startUtc = static_cast<std::int64_t>(std::time(nullptr)) - 3600;
        run.startLocal = history::LocalTimeText(run.startUtc);
        run.name = "Lesson1.txt";
        run.seconds = 60;
        run.keys = std::move(keys);
        for (const history::KeyTally& key : run.keys) {
            run.characters += key.trials;
            run.misses += key.misses;
        }
        ASSERT_TRUE(opened.store->Add(run).ok());
    }

    std::vector<history::Run> StoredRuns() const
    {
        history::OpenResult opened = history::HistoryStore::Open(HistoryFile(), history::OpenMode::ReadOnly);
        if (!opened.store) return {};
        return opened.store->Runs(history::Program::Korvex, 0, history::kAllTime, true);
    }

    // Reads the asked character from a lesson caption, which opens with '[' and has it next. The
    // caption of a text run has its bracket further in and yields '\0'.
    char PendingChar()
    {
        const std::string& caption = Control("Display").caption();
        return caption.size() > 1 && caption[0] == '[' ? caption[1] : '\0';
    }
    // Presses the key of each pending character, 100 ms apart, noting the characters and the memo.
    void AnswerEveryKey(std::uint32_t from)
    {
        for (int i = 0; i < kLessonKeyCount; ++i) {
            // From 4000 the presses fall at 4100, 4200 and so on to 9000; each release comes 10 ms
            // later, well before the next press.
            const std::uint32_t at = from + 100 * static_cast<std::uint32_t>(i + 1);
            // Shared by the press and its release: by then the display may ask for another
            // character, so the code pressed has to be remembered.
            auto key = std::make_shared<std::uint16_t>(0);
            platform.At(at, [this, key] {
                presented.push_back(PendingChar());
                memoDuringLesson = Control("Memo").text();
                *key = static_cast<std::uint16_t>(KeyForChar(PendingChar()));
                KeyDown(*key);
            });
            platform.At(at + 10, [this, key] { KeyUp(*key); });
        }
    }

    std::string presented;
    std::string memoDuringLesson;
};

// V has 40 misses in 100 keystrokes, the others 2, so its miss score is about 5.9 against 0.38 and
// its weight about 6.9 against 1.4. An even draw would bring V 5 or 6 times in 50; the count check
// asks for at least 12.
TEST_F(WeakKeyLessonTest, DrawsTheWeakKeyOftenAndIsKeptAsAWeakLesson)
{
    std::vector<history::KeyTally> keys;
    for (char c : std::string_view("ZXCVBNM,.")) {
        const auto code = static_cast<std::uint16_t>(KeyForChar(c));
        // Every key averages 400 ms a trial, which makes each time score 1 and leaves the misses
        // alone to set the weights apart.
        keys.push_back(c == 'V' ? history::KeyTally{code, std::string(1, c), 60, 40, 60 * 400}
                                : history::KeyTally{code, std::string(1, c), 98, 2, 98 * 400});
    }
    KeepEarlierRun(keys);
    Main().KeepHistoryIn(HistoryFile());
    TTimeRecord& r = Main().timeRecord;
    r.rows = rowLower;
    // A best below the 10 characters a second that the lesson reaches (50 keys in 5 seconds), so
    // that a lesson that raised the best would show.
    r.fastestSpeed = 7.0f;
    AnswerEveryKey(kLessonStart);
    ASSERT_TRUE(Main().StartWeakKeyLesson());

    ASSERT_EQ(presented.size(), 50u);
    EXPECT_EQ(presented.find_first_not_of("ZXCVBNM,."), std::string::npos) << presented;
    // More than twice the share of an even draw over the nine keys.
    EXPECT_GT(std::count(presented.begin(), presented.end(), 'V') * 9, 2 * 50) << presented;
    EXPECT_EQ(memoDuringLesson, "苦手キー練習");
    // The record as the form-position lesson makes it.
    EXPECT_EQ(r.totalChars, 50);
    EXPECT_FLOAT_EQ(r.lastSpeed, 10.0f);
    EXPECT_FLOAT_EQ(r.fastestSpeed, 7.0f);
    EXPECT_EQ(Stat('V').trials, std::count(presented.begin(), presented.end(), 'V'));
    EXPECT_EQ(Control("Memo").text(), "");
    EXPECT_TRUE(Control("btnLesson").enabled());

    const std::vector<history::Run> runs = StoredRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].kind, history::RunKind::WeakLesson);
    EXPECT_EQ(runs[1].name, "苦手キー練習");
    EXPECT_EQ(runs[1].characters, 50);
    EXPECT_FALSE(runs[1].aborted);
    int trials = 0;
    std::int64_t pressMs = 0;
    for (const history::KeyTally& key : runs[1].keys) {
        trials += key.trials;
        pressMs += key.pressMs;
    }
    EXPECT_EQ(trials, 50);
    EXPECT_EQ(pressMs, 50 * 100); // each key typed 100 ms after it was shown
}

TEST_F(WeakKeyLessonTest, WithoutHistoryTheKeysComeEvenlyAndTheMemoSaysSo)
{
    Main().KeepHistoryIn(HistoryFile()); // no file there yet
    Main().timeRecord.rows = rowHome;
    AnswerEveryKey(kLessonStart);
    ASSERT_TRUE(Main().StartWeakKeyLesson());
    ASSERT_EQ(presented.size(), 50u);
    EXPECT_EQ(memoDuringLesson, "履歴がまだないので均等に出題");
    EXPECT_EQ(presented.find_first_not_of("ASDFGHJKL;"), std::string::npos) << presented;
    for (std::size_t i = 1; i < presented.size(); ++i) EXPECT_NE(presented[i], presented[i - 1]);
    ASSERT_EQ(StoredRuns().size(), 1u);
    EXPECT_EQ(StoredRuns()[0].kind, history::RunKind::WeakLesson);
}

TEST_F(WeakKeyLessonTest, DoesNotBeginWhileARunIsOn)
{
    StartRun("ab\r");
    ASSERT_TRUE(Main().running);
    EXPECT_FALSE(Main().StartWeakKeyLesson());
    EXPECT_TRUE(Main().running);
    EXPECT_EQ(Control("Display").caption(), "次のキーは:[a]です。");
    // Nor while another lesson waits for its key: the request comes in through the lesson's loop.
    Main().btnStopClick();
    // Starts as true so that the check at the end fails if the call inside the lesson never
    // happens.
    bool startedInside = true;
    // Counted from the present tick, as a run has already been started on this clock. The request
    // has to come before the Escape that ends the lesson.
    platform.At(platform.TickCount() + kLessonStart + 50, [&] { startedInside = Main().StartWeakKeyLesson(); });
    platform.PressAt(platform.TickCount() + kLessonStart + 100, kVkEscape);
    Main().btnLessonClick();
    EXPECT_FALSE(startedInside);
}

} // namespace
} // namespace korvex
