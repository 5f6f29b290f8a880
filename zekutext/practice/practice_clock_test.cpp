/*
 * Tests the clock arithmetic alone, then the drawing of the elapsed time, then whole practice runs
 * on a clock that moves only when a test advances it. The runs type into a program with a
 * recording surface, so a case can check both the measured values and which cells were redrawn.
 * Clearing the recorded calls between steps keeps earlier drawing out of the next check.
 */
#include "practice/clock_display.h"
#include "practice/practice_clock.h"
#include "practice/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zekutext {
namespace {

using testing::PracticeFile;
using testing::ProgramFixture;
using testing::RecordingSurface;
using testing::SurfaceCall;

TEST(ClockArithmeticTest, ElapsedSecondsNeverNegative)
{
    EXPECT_DOUBLE_EQ(ElapsedSeconds({100, 250}, {101, 500}), 1.25);
    EXPECT_DOUBLE_EQ(ElapsedSeconds({100, 900}, {102, 100}), 1.2);
    // The clock lies ten seconds before the start, and the answer is held at 0.
    EXPECT_DOUBLE_EQ(ElapsedSeconds({100, 0}, {90, 0}), 0);
    EXPECT_DOUBLE_EQ(TruncateSeconds(59.99), 59);
    EXPECT_DOUBLE_EQ(CharsPerMinute(120, 60), 120);
    // No time gives 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(CharsPerMinute(5, 0), 0);
    HoursMinutesSeconds hms = SplitSeconds(3725);
    EXPECT_EQ(hms.hours, 1);
    EXPECT_EQ(hms.minutes, 2);
    EXPECT_EQ(hms.seconds, 5);
    EXPECT_EQ(HmsToSeconds(1, 2, 5), 3725);
}

TEST(ShowElapsedTest, WholeSecondsWhileTypingTwoDecimalsAfterTheFinish)
{
    struct Case {
        double seconds;
        bool exact;
        std::string text;
        std::string blanks; // the number area cleared first, empty when it is not
    } cases[] = {
        {5, false, "経過時間  5秒", ""},
        {61, false, "経過時間  1分01秒", ""},
        {59.5, true, "経過時間 59.50秒", "   　   　"},
        {61.25, true, "経過時間  1分01.25秒", "   　  　"},
        {60, true, "経過時間  1分00.00秒", "   　  　"},
    };
    TextScreen screen;
    screen.clientRect = {0, 0, 642, 402};
    for (const Case& c : cases) {
        RecordingSurface surface;
        ShowElapsed(screen, surface, c.seconds, c.exact);
        EXPECT_EQ(surface.DrawnText(), c.blanks + c.text) << c.seconds;
        auto glyphs = surface.Of(SurfaceCall::Kind::DrawGlyph);
        ASSERT_FALSE(glyphs.empty());
        // The label starts at x 1. When the number area is blanked first, the first glyph is a
        // blank at 65 instead.
        EXPECT_EQ(glyphs.front().x, c.blanks.empty() ? 1 : 65);
        EXPECT_EQ(glyphs.back().textColour, ColorNavy);
        // The time is drawn in navy, and the text colour must be black again afterwards.
        EXPECT_EQ(surface.textColour(), ColorBlack);
    }
}

struct TimingTest : ::testing::Test, ProgramFixture {
    PracticeRun& run = program.run;

    // Types the first character, which starts the clock, and then forgets the drawing so far. Two
    // lines of 60 leave enough text for the run to go on.
    void StartTyping()
    {
        dir.Write("zeku001.zkt", PracticeFile("T", {std::string(60, 'a'), std::string(60, 'b')}));
        Open(1);
        Type("a");
        surface.ClearCalls();
    }
};

TEST_F(TimingTest, NothingIsRedrawnInTheFirstSecondThenOncePerSecond)
{
    StartTyping();
    clock.Advance(0.5);
    program.TimerTick(surface);
    Type("a");
    // Brings the time to 0.99 s, just short of the first whole second.
    clock.Advance(0.49);
    program.TimerTick(surface);
    EXPECT_EQ(GlyphsOnRow(48), "");
    EXPECT_EQ(surface.DrawnText(), "a"); // only the typed character's own cell

    // Completes the first second. Two characters in 1 s make 120 a minute, and a fifth of that is
    // 24 words.
    clock.Advance(0.01);
    program.TimerTick(surface);
    EXPECT_TRUE(Shows(48, "経過時間  1秒"));
    EXPECT_TRUE(Shows(48, "入力速度 120.0文字( 24.0ワード)/分"));
    surface.ClearCalls();
    // At 1.5 s the whole second is still 1, so neither the key nor the tick redraws the row.
    clock.Advance(0.5);
    Type("a"); // same second: only its own cell is drawn
    program.TimerTick(surface);
    EXPECT_EQ(GlyphsOnRow(48), "");
    clock.Advance(0.5);
    program.TimerTick(surface);
    EXPECT_TRUE(Shows(48, "経過時間  2秒"));
}

TEST_F(TimingTest, KeystrokesRedrawWhenANewSecondHasBegun)
{
    StartTyping();
    // 1.2 s is cut to the whole second 1, which differs from the 0 shown last, so the key redraws
    // without a timer tick.
    clock.Advance(1.2);
    Type("a");
    EXPECT_TRUE(Shows(48, "経過時間  1秒"));
    EXPECT_EQ(run.lastShownSecond, 1);
}

TEST_F(TimingTest, HundredTwentyCharactersInSixtySeconds)
{
    StartTyping();
    // With the a from StartTyping this makes 1 + 59 + 59 = 119 characters. The space accepts the
    // line end and is not counted.
    Type(std::string(59, 'a') + " " + std::string(59, 'b'));
    clock.Advance(60);
    // The 120th character comes at 60 s, and the last space accepts the final line end and
    // finishes the run: 120 / 60 * 60 = 120.
    Type("b ");
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(run.typedCount, 120);
    EXPECT_DOUBLE_EQ(run.cpm, 120);
    EXPECT_DOUBLE_EQ(run.wpm, 24);
    EXPECT_TRUE(Shows(48, "入力速度 120.0文字( 24.0ワード)/分"));
    EXPECT_TRUE(Shows(48, "経過時間  1分00.00秒"));
    EXPECT_EQ(program.records[0].practiceSeconds, 60);
}

TEST_F(TimingTest, ClockSetBackGivesZeroNotNegative)
{
    StartTyping();
    // The clock now lies before the start stamp. The elapsed time is held at 0, so no new second
    // begins and nothing is drawn.
    clock.Advance(-30);
    program.TimerTick(surface);
    EXPECT_DOUBLE_EQ(run.elapsed, 0);
    EXPECT_EQ(GlyphsOnRow(48), "");
}

TEST_F(TimingTest, TicksAfterTheFinishLeaveTheResultAlone)
{
    // A text of two characters, so that the run can be finished within the test.
    dir.Write("zeku001.zkt", PracticeFile("T", {"ab"}));
    Open(1);
    Type("a");
    clock.Advance(1.5);
    Type("b ");
    double cpm = run.cpm;
    // Had the late tick measured again, the elapsed time would be 11.5 and the speed would have
    // dropped.
    clock.Advance(10);
    surface.ClearCalls();
    program.TimerTick(surface); // a tick queued before the timer stopped
    EXPECT_DOUBLE_EQ(run.cpm, cpm);
    EXPECT_DOUBLE_EQ(run.elapsed, 1.5);
    EXPECT_TRUE(surface.calls().empty());
}

} // namespace
} // namespace zekutext
