/*
 * Plays practice runs against the scripted clock and checks the text position, key statistics,
 * speeds and what the form's controls show. StartRun takes a text and returns once the countdown
 * is over; KeyDown, KeyUp and Press then type on it. The seconds of a run come from explicit
 * Timer1Timer calls, not from the clock, so a test that wants a speed or a stored record has to
 * tick at least once or set elapsedSec itself.
 */
#include "testing/korvelle_fixture.h"

#include <climits>

namespace korvex {
namespace {

using trainer_testing::FileExists;

constexpr std::uint16_t kA = 'A', kB = 'B', kS = 'S';

class TextRunTest : public testing::KorvelleTest {};

TEST_F(TextRunTest, CountdownShowsBothPromptsForTwoSecondsEach)
{
    Main();
    std::vector<std::pair<std::uint32_t, std::string>> seen;
    // The samples lie on both sides of the change at 2000 ms. They run during the countdown inside
    // StartRun, while `seen` is still alive.
    for (std::uint32_t at : {1000u, 1999u, 2001u, 3999u})
        platform.At(at, [this, at, &seen] { seen.emplace_back(at, Control("Display").caption()); });
    platform.PressAt(500, kA); // handled for the picture, not judged: no run yet
    StartRun("ab\r");
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {1000, "フォームポジションにして下さい。"},
        {1999, "フォームポジションにして下さい。"},
        {2001, "表示するキーを押して下さい"},
        {3999, "表示するキーを押して下さい"},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(platform.TickCount(), 4000u);
    EXPECT_EQ(Stat(kA).trials, 0);
    EXPECT_TRUE(Main().running);
    EXPECT_EQ(Control("Display").caption(), "次のキーは:[a]です。");
    EXPECT_EQ(Control("Memo").text(), "ab\r");
    EXPECT_EQ(Control("Bar1").maximum(), 3);
}

TEST_F(TextRunTest, TypingAbAndEnterFinishesAndRecordsTheRun)
{
    StartRun("ab\r");
    EXPECT_FALSE(Control("btnStart").enabled());
    EXPECT_TRUE(Control("btnStop").enabled());
    EXPECT_FALSE(Control("btnTool").enabled());
    EXPECT_TRUE(Control("btnAbout").enabled());
    EXPECT_TRUE(Control("Timer1").timerEnabled());

    // One second on the run's own count; with elapsedSec at 0 nothing would be recorded.
    Main().Timer1Timer();
    Press(kA);
    EXPECT_EQ(Control("Display").caption(), "次のキーは [b]です。");
    EXPECT_EQ(Control("Memo").caret(), 1);
    Press(kB);
    EXPECT_EQ(Control("Display").caption(), "次のキーは [改行||空白]です。");
    EXPECT_EQ(KeyDown(kVkReturn), kVkDown);
    // The final CR steps over two, from 2 to 4, though the text has three characters; the total
    // and the speed of 4 characters in 1 second follow from that.
    EXPECT_EQ(Main().textPos, 4);
    EXPECT_FALSE(Main().running);
    EXPECT_EQ(Main().timeRecord.totalChars, 4);
    EXPECT_FLOAT_EQ(Main().timeRecord.lastSpeed, 4.0f);
    EXPECT_EQ(Control("Display").caption(), "スピードは 4.0文字/秒 です");
    // Typed once; the first character is not counted when it is presented.
    EXPECT_EQ(Stat(kA).trials, 1);
    EXPECT_EQ(Stat('b').trials, 1);  // presented
    EXPECT_EQ(Stat('\r').trials, 1); // the line break presented
    EXPECT_FALSE(Control("btnStop").enabled());
    EXPECT_TRUE(Control("btnStart").enabled());
    EXPECT_FALSE(Control("Timer1").timerEnabled());
    EXPECT_TRUE(FileExists(kTimeRecordFileName));
    EXPECT_EQ(Control("Panel57").bevel(), Bevel::Raised); // the finishing key is not shown pressed
}

TEST_F(TextRunTest, WrongKeyIsAMissOfThePressedKey)
{
    StartRun("ab\r");
    KeyDown(kS);
    EXPECT_EQ(Main().timeRecord.totalMisses, 1);
    EXPECT_EQ(Main().timeRecord.runMisses, 1);
    // 'a' was due, but the miss goes to the key that was struck.
    EXPECT_EQ(Stat(kS).misses, 1);
    EXPECT_EQ(Main().textPos, 0);
    EXPECT_EQ(Main().pressedKey, nullptr);
    EXPECT_EQ(Control("Panel27").bevel(), Bevel::Raised);
    EXPECT_EQ(Control("Display").caption(), "次のキーは:[a]です。");
}

TEST_F(TextRunTest, ShiftDecidesBetweenTheTwoCharactersOfAKey)
{
    struct Case {
        const char* text;
        std::uint16_t key;
        bool shift;
        bool advances;
    };
    // Key 187 carries ';' and, shifted, '+'. Escape, Tab and Backspace are on the picture, so
    // inside a run they are judged and count as misses.
    const Case cases[] = {
        {"a\r", kA, false, true},      {"a\r", kA, true, false},       {"A\r", kA, true, true},
        {"A\r", kA, false, false},     {" \r", kVkSpace, true, true},  {"+\r", 187, true, true},
        {";\r", 187, false, true},     {"&\r", '6', true, true},       {"a\r", kVkEscape, false, false},
        {"a\r", kVkTab, false, false}, {"a\r", kVkBack, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key) + (c.shift ? " shifted" : ""));
        StartRun(c.text);
        // The total runs on from case to case, so the difference is checked.
        const std::int32_t misses = Main().timeRecord.totalMisses;
        KeyDown(c.key, ShiftState{c.shift, false, false});
        EXPECT_EQ(Main().textPos, c.advances ? 1 : 0);
        EXPECT_EQ(Main().timeRecord.totalMisses, misses + (c.advances ? 0 : 1));
        KeyUp(c.key);
        Main().btnStopClick();
    }
}

TEST_F(TextRunTest, EnterOrSpaceStepsOverALineBreakAndScrollsTheMemo)
{
    for (std::uint16_t key : {kVkReturn, kVkSpace}) {
        SCOPED_TRACE(key);
        StartRun("a\r\nb\r");
        Press(kA);
        const std::int32_t trials = Stat(key).trials;
        EXPECT_EQ(KeyDown(key), kVkDown);
        // From the CR at 1 over the LF to 'b' at 3.
        EXPECT_EQ(Main().textPos, 3);
        EXPECT_EQ(Control("Memo").caret(), 3);
        EXPECT_EQ(Stat(key).trials, trials); // no trial for the line break
        EXPECT_EQ(Control("Display").caption(), "次のキーは [b]です。");
        Main().btnStopClick();
    }
    StartRun("a\r\nb\r");
    Press(kA);
    // The code stays 0, so the memo is not sent to the next line.
    EXPECT_EQ(KeyDown(kB), 0); // wrong key at a line break
    EXPECT_EQ(Stat(kB).misses, 1);
}

TEST_F(TextRunTest, KeysOffThePictureChangeNothing)
{
    StartRun("ab\r");
    // Codes without a panel and codes at or beyond kKeyCodeCount both leave MemoKeyDown before
    // JudgeKey, but after lastKey has been stored.
    for (std::uint16_t key : {37, 38, 112, 300, 65535}) {
        KeyDown(key);
        EXPECT_EQ(Main().lastKey, key);
    }
    EXPECT_EQ(Main().timeRecord.totalMisses, 0);
    EXPECT_EQ(Main().textPos, 0);
    EXPECT_EQ(Main().pressedKey, nullptr);
}

TEST_F(TextRunTest, StoppingAtOnceRecordsNothing)
{
    Main().timeRecord.lastSpeed = 2.25f;
    Main().timeRecord.fastestSpeed = 3.0f;
    StartRun("ab\r");
    Press(kA); // a correct key, but no timer tick yet
    Main().btnStopClick();
    EXPECT_FLOAT_EQ(Main().timeRecord.lastSpeed, 2.25f);
    EXPECT_FLOAT_EQ(Main().timeRecord.fastestSpeed, 3.0f);
    EXPECT_EQ(Main().timeRecord.totalChars, 0);
    EXPECT_FALSE(FileExists(kTimeRecordFileName));
    // 2.25 is exact in binary, a tie that %.1f rounds to the even digit 2. The caption shows the
    // previous speed because this run was not recorded.
    EXPECT_EQ(Control("Display").caption(), "スピードは 2.2文字/秒 です");

    StartRun("ab\r");
    Main().Timer1Timer(); // a tick, but no correct key
    Main().btnStopClick();
    EXPECT_FALSE(FileExists(kTimeRecordFileName));
}

TEST_F(TextRunTest, SpeedsFollowTheRunningAverageAndTheFastest)
{
    TTimeRecord& r = Main().timeRecord;
    auto run = [&](std::int32_t chars, std::int32_t seconds) {
        StartRun("ab\r");
        // Sets the outcome directly, so the speed is exactly chars / seconds whatever was typed.
        Main().textPos = chars;
        Main().elapsedSec = seconds;
        Main().btnStopClick();
    };
    run(5, 2);
    EXPECT_FLOAT_EQ(r.lastSpeed, 2.5f);
    EXPECT_FLOAT_EQ(r.averageSpeed, 2.5f);
    EXPECT_FLOAT_EQ(r.fastestSpeed, 2.5f);
    run(7, 2);
    // (2.5 + 3.5) / 2; the next run then gives (3.0 + 1.0) / 2 = 2.0.
    EXPECT_FLOAT_EQ(r.averageSpeed, 3.0f);
    EXPECT_FLOAT_EQ(r.fastestSpeed, 3.5f);
    run(1, 1);
    EXPECT_FLOAT_EQ(r.averageSpeed, 2.0f);
    EXPECT_FLOAT_EQ(r.fastestSpeed, 3.5f);
    EXPECT_EQ(r.totalChars, 13);

    r.averageSpeed = 0.05f; // as good as unset
    run(9, 2);
    // An average below 0.1 is replaced, not mixed in, which would have given 2.275.
    EXPECT_FLOAT_EQ(r.averageSpeed, 4.5f);
}

TEST_F(TextRunTest, TimerShowsMinutesAndSecondsOnlyDuringARun)
{
    // This tick counts but shows nothing. The start resets the seconds, so the 65 ticks below read
    // 01:05 and not 01:06.
    Main().Timer1Timer();
    EXPECT_EQ(Control("LCD").caption(), "");
    StartRun("ab\r");
    Press(kA);
    for (int i = 0; i < 65; ++i) Main().Timer1Timer();
    EXPECT_EQ(Control("LCD").caption(), "01:05");
    // The bar moves on a tick, not on the key itself.
    EXPECT_EQ(Control("Bar1").position(), 1);
}

TEST_F(TextRunTest, ShiftIndicatorAndCaptionsFollowTheShiftKey)
{
    KeyDown(kVkShift, kShift);
    EXPECT_EQ(Control("Panel6").caption(), "＆");
    EXPECT_EQ(Control("ShiftLeftPB").bevel(), Bevel::Lowered);
    EXPECT_EQ(Control("ShiftRightPB").bevel(), Bevel::Lowered);
    EXPECT_EQ(Main().pressedKey, nullptr);
    // KeyUp passes no shift here, which is what raises the panels and brings the plain captions
    // back.
    KeyUp(kVkShift);
    EXPECT_EQ(Control("Panel6").caption(), "6");
    EXPECT_EQ(Control("ShiftLeftPB").bevel(), Bevel::Raised);
    EXPECT_EQ(Control("ShiftRightPB").bevel(), Bevel::Raised);

    KeyDown(kVkControl, ShiftState{false, false, true});
    EXPECT_EQ(Control("CtrlPB").bevel(), Bevel::Lowered);
    KeyUp(kVkControl);
    EXPECT_EQ(Control("CtrlPB").bevel(), Bevel::Raised);
}

TEST_F(TextRunTest, ShiftLockTogglesTheLockIndicator)
{
    KeyDown(kVkLock);
    EXPECT_FALSE(Main().capsLock);
    // Without shift the lock key leaves the panel as it was; None is its bevel before the first
    // toggle, and later toggles go between Lowered and Raised.
    EXPECT_EQ(Control("LockPB").bevel(), Bevel::None);
    KeyDown(kVkLock, kShift);
    EXPECT_TRUE(Main().capsLock);
    EXPECT_EQ(Control("LockPB").bevel(), Bevel::Lowered);
    KeyDown(kVkLock, kShift);
    EXPECT_FALSE(Main().capsLock);
    EXPECT_EQ(Control("LockPB").bevel(), Bevel::Raised);
}

TEST_F(TextRunTest, KeyPictureFollowsThePressedKeyOutsideARun)
{
    KeyDown(kA);
    EXPECT_EQ(Control("Panel26").bevel(), Bevel::Lowered);
    EXPECT_EQ(Main().lastKey, kA);
    KeyDown(kB); // a second key releases the first
    EXPECT_EQ(Control("Panel26").bevel(), Bevel::Raised);
    EXPECT_EQ(Control("Panel42").bevel(), Bevel::Lowered);
    KeyUp(kB);
    EXPECT_EQ(Control("Panel42").bevel(), Bevel::Raised);
    EXPECT_EQ(Main().lastKey, 0);
    EXPECT_EQ(Main().pressedKey, nullptr);
    EXPECT_GT(platform.memoFocusCount, 0);
}

TEST_F(TextRunTest, StartWithoutATextOnlyComplains)
{
    Main().btnStartClick();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"テキストをファイルから読んで下さい."});
    EXPECT_TRUE(Control("btnTool").enabled());
    EXPECT_TRUE(Control("btnStart").enabled());
    EXPECT_FALSE(Control("btnStop").enabled());
    EXPECT_FALSE(Main().running);
    EXPECT_EQ(platform.TickCount(), 0u); // no countdown
}

TEST_F(TextRunTest, CountersFromAStoredRecordWrapInsteadOfOverflowing)
{
    Stat(kS).misses = INT_MAX;
    Stat(kA).trials = INT_MAX;
    Main().timeRecord.totalMisses = INT_MAX;
    Main().timeRecord.totalChars = INT_MAX;
    StartRun("ab\r");
    // Needed for the total: without a second on the count btnStopClick would not add to
    // totalChars.
    Main().Timer1Timer();
    KeyDown(kS);
    KeyDown(kA);
    KeyDown(kB);
    KeyDown(kVkReturn);
    EXPECT_EQ(Stat(kS).misses, INT_MIN);
    EXPECT_EQ(Stat(kA).trials, INT_MIN);
    EXPECT_EQ(Main().timeRecord.totalMisses, INT_MIN);
    // Four characters are added: the first wraps INT_MAX to INT_MIN, three remain.
    EXPECT_EQ(Main().timeRecord.totalChars, INT_MIN + 3);
}

} // namespace
} // namespace korvex
