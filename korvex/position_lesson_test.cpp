/*
 * Runs whole single-key lessons on a simulated platform whose clock, key events and random numbers
 * the tests control. btnLessonClick returns only when the lesson is over, so a test first
 * schedules its presses at clock times, then clicks, then checks the counts, captions and colours
 * left behind. The key to press is read from the display's caption when the event fires, because
 * the lesson draws its keys while it runs. Lessons shorter than fifty keys end by a scheduled Esc
 * or by the program quitting.
 */
#include "testing/korvelle_fixture.h"

#include <memory>
#include <string_view>

namespace korvex {
namespace {

using trainer_testing::FileExists;

constexpr std::uint32_t kLessonStart = 4000; // after the countdown

class PositionLessonTest : public testing::KorvelleTest {
protected:
    // While a key is pending the caption starts with it in brackets, so "[A] ..." gives 'A'; a
    // caption without the bracket, such as the closing speed, gives '\0'.
    char PendingChar()
    {
        const std::string& caption = Control("Display").caption();
        return caption.size() > 1 && caption[0] == '[' ? caption[1] : '\0';
    }
    // At `at` presses the key of the pending character (noting the character), releases it 10 ms later.
    void AnswerAt(std::uint32_t at, ShiftState shift = {})
    {
        // The key is unknown until the press fires, so both events share this value: the release
        // must lift the key that went down, not the one pending 10 ms later.
        auto key = std::make_shared<std::uint16_t>(0);
        platform.At(at, [this, key, shift] {
            // Noted before KeyDown, since the press lets the lesson move on to its next key.
            presented.push_back(PendingChar());
            *key = static_cast<std::uint16_t>(KeyForChar(PendingChar()));
            KeyDown(*key, shift);
        });
        platform.At(at + 10, [this, key] { KeyUp(*key); });
    }
    void PressAt(std::uint32_t at, std::uint16_t key, ShiftState shift = {}) { platform.PressAt(at, key, shift); }
    // Forces the keys presented: one row draw and one key draw per key.
    void PresentHomeRowKeys(std::initializer_list<int> indexes)
    {
        // A random 0 picks the home row and the index then picks its key: {0, 1} queues 0, 0, 0, 1
        // and presents A, then S. Neighbouring indexes must differ, or the lesson rejects the
        // second draw and uses up the next pair.
        Main().timeRecord.rows = rowHome;
        for (int index : indexes) {
            platform.randomValues.push_back(0);
            platform.randomValues.push_back(index);
        }
    }

    std::string presented;
};

TEST_F(PositionLessonTest, FullLessonOfFiftyKeys)
{
    SetPracticeText("ab\r");
    TTimeRecord& r = Main().timeRecord;
    r.fastestSpeed = 7.0f;
    r.averageSpeed = 6.0f;
    // The presses fall at 4100, 4200 and so on to 9000, so the fiftieth ends the lesson 5 seconds
    // after its start.
    for (int i = 0; i < kLessonKeyCount; ++i) AnswerAt(kLessonStart + 100 * (i + 1));
    Main().btnLessonClick();

    EXPECT_EQ(presented.size(), 50u);
    // The bar is set before the count goes up, so it stops one short of its maximum.
    EXPECT_EQ(Control("Bar1").position(), 49);
    EXPECT_EQ(Control("Bar1").maximum(), 50);
    EXPECT_FLOAT_EQ(r.lastSpeed, 10.0f); // 50 keys in 5 seconds
    EXPECT_EQ(Control("Display").caption(), "スピードは 10.0文字/秒 です");
    EXPECT_EQ(r.totalChars, 50);
    EXPECT_EQ(r.totalMisses, 0);
    // The lesson's speed goes into lastSpeed; the fastest and average speeds keep the values set
    // above.
    EXPECT_FLOAT_EQ(r.fastestSpeed, 7.0f);
    EXPECT_FLOAT_EQ(r.averageSpeed, 6.0f);
    EXPECT_EQ(Stat(presented[0]).trials,
              static_cast<int>(std::count(presented.begin(), presented.end(), presented[0])));
    EXPECT_TRUE(FileExists(kTimeRecordFileName));
    EXPECT_TRUE(Control("btnLesson").enabled());
    EXPECT_EQ(platform.randomizeCount, 1);
    // The loaded text is still there to be started; only the memo was cleared.
    EXPECT_STREQ(Main().practiceText.data(), "ab\r");
    EXPECT_EQ(Control("Memo").text(), "");
}

TEST_F(PositionLessonTest, KeysComeFromTheChosenRowsAndNeverRepeatAtOnce)
{
    struct Case {
        std::uint8_t rows;
        std::string_view keys;
    };
    // A rows value of 0, no row chosen, draws from all four rows.
    for (Case c : {Case{rowLower, "ZXCVBNM,."}, Case{0, "ASDFGHJKL;QWERTYUIOPZXCVBNM,.1234567890"},
                   Case{rowNumber | rowHome, "ASDFGHJKL;1234567890"}}) {
        SCOPED_TRACE(c.keys);
        presented.clear();
        Main().timeRecord.rows = c.rows;
        // The simulated clock runs on from case to case, so each lesson's presses are timed from
        // the current tick plus a countdown of its own.
        const std::uint32_t start = platform.TickCount() + kLessonStart;
        for (int i = 0; i < kLessonKeyCount; ++i) AnswerAt(start + 100 * (i + 1));
        Main().btnLessonClick();
        ASSERT_EQ(presented.size(), 50u);
        std::string distinct;
        for (std::size_t i = 0; i < presented.size(); ++i) {
            EXPECT_NE(c.keys.find(presented[i]), std::string_view::npos) << presented[i];
            if (i > 0) {
                EXPECT_NE(presented[i], presented[i - 1]);
            }
            if (distinct.find(presented[i]) == std::string::npos) distinct += presented[i];
        }
        // The lower row has nine keys and all nine must turn up; the wider choices need at least
        // 15 different keys among the fifty.
        EXPECT_GE(distinct.size(), std::min<std::size_t>(c.keys.size(), 15)) << distinct;
    }
}

TEST_F(PositionLessonTest, RepeatedKeyAndDisabledRowAreDrawnAgain)
{
    Main().timeRecord.rows = rowHome;
    // The leading 1 picks a row outside the mask and is dropped without a key draw. Then 0, 0
    // gives A, the second 0, 0 gives A again and is rejected, and 0, 1 gives S.
    platform.randomValues = {1, 0, 0, /* A */ 0, 0, /* A again */ 0, 1 /* S */};
    AnswerAt(kLessonStart + 100);
    platform.At(kLessonStart + 200, [this] { presented.push_back(PendingChar()); });
    PressAt(kLessonStart + 300, kVkEscape);
    Main().btnLessonClick();
    EXPECT_EQ(presented, "AS");
}

TEST_F(PositionLessonTest, ShiftDoesNotMatterButShiftAloneIsAMiss)
{
    PresentHomeRowKeys({0 /* A */, 1 /* S */});
    // Shift's own key-down does not carry the A, so it is the one miss; the A pressed with Shift
    // held still reaches the key.
    PressAt(kLessonStart + 100, kVkShift, kShift);
    AnswerAt(kLessonStart + 200, kShift);
    AnswerAt(kLessonStart + 300);
    PressAt(kLessonStart + 400, kVkEscape);
    Main().btnLessonClick();
    EXPECT_EQ(presented, "AS");
    EXPECT_EQ(Stat('A').misses, 1);
    EXPECT_EQ(Stat('A').trials, 1);
    EXPECT_EQ(Stat('S').misses, 0);
    EXPECT_EQ(Main().timeRecord.totalMisses, 1);
}

TEST_F(PositionLessonTest, EveryWrongKeyDownIsAMissOfThePendingKey)
{
    PresentHomeRowKeys({0 /* A */, 1});
    // A count left from an earlier run: the lesson clears it at its start, so it ends at 4 and not
    // at 13.
    Main().timeRecord.runMisses = 9;
    PressAt(kLessonStart + 100, 'S');
    PressAt(kLessonStart + 200, 300); // no key of the picture, beyond the table
    platform.KeyDownAt(kLessonStart + 300, 'D');
    platform.KeyDownAt(kLessonStart + 310, 'D'); // automatic repetition counts again
    platform.KeyUpAt(kLessonStart + 320, 'D');
    AnswerAt(kLessonStart + 400);
    PressAt(kLessonStart + 500, kVkEscape);
    Main().btnLessonClick();
    // S, the code 300 and two key-downs of D make four; the key-ups add nothing.
    EXPECT_EQ(Stat('A').misses, 4);
    EXPECT_EQ(Stat('A').trials, 1);
    EXPECT_EQ(Main().timeRecord.totalMisses, 4);
    EXPECT_EQ(Main().timeRecord.runMisses, 4);
}

TEST_F(PositionLessonTest, EscOnTheFirstKeyTakesBackItsTrialAndStillSaves)
{
    PresentHomeRowKeys({0});
    TTimeRecord& r = Main().timeRecord;
    r.lastSpeed = 1.5f;
    r.totalChars = 10;
    Stat('A').trials = 5;
    PressAt(kLessonStart + 100, 'S');
    PressAt(kLessonStart + 200, kVkEscape);
    Main().btnLessonClick();
    // No key was completed, so the speed shown is 0.0 and lastSpeed keeps its earlier value.
    EXPECT_EQ(Control("Display").caption(), "スピードは 0.0文字/秒 です");
    EXPECT_FLOAT_EQ(r.lastSpeed, 1.5f);
    // Presenting A raised its trials to 6 and the total to 11; Esc takes both back, while the miss
    // made with S stays.
    EXPECT_EQ(Stat('A').trials, 5);
    EXPECT_EQ(r.totalChars, 10);
    EXPECT_EQ(Stat('A').misses, 1);
    EXPECT_TRUE(FileExists(kTimeRecordFileName));
    EXPECT_TRUE(Control("btnExit").enabled());
}

TEST_F(PositionLessonTest, GuidePaintsThePendingKeyWhiteAndRestoresItsColour)
{
    constexpr Colour kRed = RgbColour(255, 0, 0);
    Main().timeRecord.fingerColor[0] = kRed;
    Main().timeRecord.guide = 1;
    // The colour must be on the panel before the lesson starts, because the guide remembers the
    // panel's current colour and puts that one back.
    Main().btnKeybordClick(); // the A key shows its finger's colour
    PresentHomeRowKeys({0 /* A */, 1 /* S */, 0 /* A */});
    std::vector<Colour> colours;
    auto look = [&] { colours.push_back(Control("Panel26").colour()); };
    // The looks fall between the presses: A is pending at 4050, S at 4150 and A again at 4250,
    // hence white, red, white.
    platform.At(kLessonStart + 50, look);
    AnswerAt(kLessonStart + 100);
    platform.At(kLessonStart + 150, look);
    AnswerAt(kLessonStart + 200);
    platform.At(kLessonStart + 250, look);
    PressAt(kLessonStart + 300, kVkEscape);
    Main().btnLessonClick();
    EXPECT_EQ(colours, (std::vector<Colour>{RgbColour(255, 255, 255), kRed, RgbColour(255, 255, 255)}));
    EXPECT_EQ(Control("Panel26").colour(), kRed); // restored after Esc too
}

TEST_F(PositionLessonTest, KeysDuringTheCountdownAreNotJudged)
{
    PresentHomeRowKeys({0});
    // Comes three seconds before the first key is presented, when there is no pending key to
    // charge a miss to.
    PressAt(1000, 'S');
    PressAt(kLessonStart + 100, kVkEscape);
    Main().btnLessonClick();
    EXPECT_EQ(Main().timeRecord.totalMisses, 0);
}

TEST_F(PositionLessonTest, EveryKeyDownIsJudgedEvenWhenSeveralArriveTogether)
{
    // A busy moment can hand over a key-down together with its key-up, or two key-downs at once.
    PresentHomeRowKeys({0 /* A */, 1 /* S */});
    // Both key-downs share one tick and both must count; looking only at the last key pressed
    // would lose one of them.
    platform.KeyDownAt(kLessonStart + 100, 'D');
    platform.KeyDownAt(kLessonStart + 100, 'F');
    platform.KeyUpAt(kLessonStart + 100, 'F');
    platform.KeyDownAt(kLessonStart + 200, 'A');
    platform.KeyUpAt(kLessonStart + 200, 'A');
    platform.At(kLessonStart + 250, [this] { presented.push_back(PendingChar()); });
    PressAt(kLessonStart + 300, kVkEscape);
    Main().btnLessonClick();
    EXPECT_EQ(Stat('A').misses, 2);
    EXPECT_EQ(Main().timeRecord.totalMisses, 2);
    EXPECT_EQ(presented, "S"); // the A was taken
    EXPECT_EQ(Stat('A').trials, 1);
}

TEST_F(PositionLessonTest, LessonEndsWhenTheProgramQuits)
{
    // With no key scheduled, the wait ends because the platform quits. That takes the same path as
    // Esc, so the presented key is taken back and the total returns to 0.
    Main().btnLessonClick(); // no key ever comes
    EXPECT_TRUE(platform.quitting);
    EXPECT_TRUE(Control("btnLesson").enabled());
    EXPECT_EQ(Main().timeRecord.totalChars, 0);
}

} // namespace
} // namespace korvex
