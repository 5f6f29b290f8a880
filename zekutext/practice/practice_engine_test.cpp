/*
 * Plays whole practice runs through the program with a clock, view, surface and folder supplied by
 * the fixture. A test writes a text, opens it, sends keys with Type and Key, moves the clock by
 * hand and then checks the run, the record and the recorded drawing calls. Time passes between
 * keys only where a test advances the clock, so speeds and practice seconds come out as exact
 * numbers. One test at the start checks the key translation by itself.
 */
#include "practice/kana_keys.h"
#include "practice/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zekutext {
namespace {

using testing::PracticeFile;
using testing::ProgramFixture;
using testing::SurfaceCall;

constexpr int kBs = 8;
constexpr int kCr = 13;
constexpr int kEsc = 27;

// The fixture is a base class and so is built before these members, which lets the references bind
// to its program. record belongs to the first text, the one OpenText opens.
struct EngineTest : ::testing::Test, ProgramFixture {
    PracticeRun& run = program.run;
    TextRecord& record = program.records[0];

    // The file has to be in the folder before Open loads it. A failed ASSERT here leaves this
    // helper but not the calling test, which then runs on.
    void OpenText(const std::string& bytes)
    {
        dir.Write("zeku001.zkt", bytes);
        Open(1);
        ASSERT_EQ(program.screenState, 1101);
        ASSERT_EQ(program.practicePhase, kPhaseTyping);
    }
    // A wrong character is printed on a red bar, so a red fill shows that a miss was drawn.
    bool RedFilled() const
    {
        for (const SurfaceCall& call : surface.Of(SurfaceCall::Kind::FillRect))
            if (call.colour == ColorRed) return true;
        return false;
    }
};

TEST(TranslateKeyTest, KanaCodesBecomeTheirKeys)
{
    struct Case {
        int code;
        int key;
    } cases[] = {
        {'a', 'a'},  {0, 0},      {0x1B, 0x1B}, {256, 0},    {0x80, 0},    {0x9F, 0},   {0xE0, 0},   {0xFF, 0},
        {0xA0, ' '}, {0xB1, '3'}, {0xC1, 'A'},  {0xDF, '['}, {0xB0, '\\'}, {0xDE, '@'}, {0xDB, ' '}, {0xDD, 'Y'},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateKey(c.code), c.key) << c.code;
    // Whatever code comes in, the resulting key stays below 128, also for codes beyond one byte
    // such as 256, which gives 0.
    for (int code = 0; code < 1000; ++code) EXPECT_LT(TranslateKey(code), 128);
}

TEST_F(EngineTest, TwoLinesFinishWithLineEndsUncounted)
{
    OpenText(PracticeFile("T", {"ab", "c"}));
    Type("ab ");
    clock.Advance(2);
    Type("c\r");
    EXPECT_EQ(run.typedCount, 3);
    EXPECT_EQ(run.missCount, 0);
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(run.outcome, kOutcomeFirst);
    EXPECT_EQ(record.practiceCount, 1);
    EXPECT_EQ(record.practiceSeconds, 2);
    // Three characters in 2 seconds make 90 a minute. If the two line ends counted as well, it
    // would be 150.
    EXPECT_DOUBLE_EQ(run.cpm, 90.0);
    ASSERT_EQ(view.starts.size(), 1u);
    EXPECT_EQ(view.starts[0].id, kPracticeTimerId);
    EXPECT_EQ(view.starts[0].periodMs, kTimerPeriod);
    EXPECT_TRUE(view.running.empty());
    EXPECT_TRUE(Shows(352, "もう一度練習するときは"));
    EXPECT_TRUE(surface.Clean());
}

TEST_F(EngineTest, CorrectCharactersAreBlueAndUnderlinedInTheInputRow)
{
    OpenText(PracticeFile("T", {"ab"}));
    surface.ClearCalls();
    Type("a");
    auto glyphs = surface.Of(SurfaceCall::Kind::DrawGlyph);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].bytes, "a");
    EXPECT_EQ(glyphs[0].x, 1);
    EXPECT_EQ(glyphs[0].y, 86 + 18 + 1);
    EXPECT_EQ(glyphs[0].textColour, ColorBlue);
    bool underlined = false;
    // The cursor frame is drawn in black or white, so a level blue line can be told apart as the
    // underline.
    for (const SurfaceCall& line : surface.Of(SurfaceCall::Kind::LineTo))
        underlined |= line.colour == ColorBlue && line.fromY == line.y;
    EXPECT_TRUE(underlined);
}

TEST_F(EngineTest, WrongCharactersWaitForBackspace)
{
    OpenText(PracticeFile("T", {"ab"}));
    Type("x");
    EXPECT_TRUE(RedFilled());
    Type("a"); // the right key is wrong too while a miss is pending
    // Backspace takes wrong characters away but never lowers missCount, which is still 2 at the
    // end of this test.
    EXPECT_EQ(run.missCount, 2);
    EXPECT_EQ(run.wrongCount, 2);
    EXPECT_EQ(run.wrongChars[1], 'x');
    EXPECT_EQ(run.wrongChars[2], 'a');
    EXPECT_EQ(run.col, 0);
    EXPECT_TRUE(Shows(48, "ミスタッチ    2回"));
    Key(kBs);
    Key(kBs);
    EXPECT_EQ(run.wrongCount, 0);
    EXPECT_FALSE(run.errorPending);
    Key(kBs); // nothing pending: no change
    EXPECT_EQ(run.wrongCount, 0);
    Type("a");
    EXPECT_EQ(run.col, 1);
    EXPECT_EQ(run.missCount, 2);
}

TEST_F(EngineTest, LineEndRules)
{
    OpenText(PracticeFile("T", {"ab", "cd"}));
    Type("a");
    Key(kCr);  // Enter inside a line: ignored, no miss
    Type(" "); // space inside a line where b is due: a miss
    EXPECT_EQ(run.missCount, 1);
    Key(kBs);
    Type("b");
    Type("x"); // at the end of the line any printable key but space is a miss
    EXPECT_EQ(run.missCount, 2);
    EXPECT_EQ(run.row, 0);
    Key(kCr); // a line end with a miss pending is ignored
    EXPECT_EQ(run.row, 0);
    Key(kBs);
    Key(kCr);
    EXPECT_EQ(run.row, 1);
    EXPECT_EQ(run.col, 0);
}

TEST_F(EngineTest, ClockStartsAtTheFirstCorrectCharacter)
{
    OpenText(PracticeFile("T", {"abc"}));
    Type("x");
    Key(kBs);
    EXPECT_FALSE(run.clockRunning);
    EXPECT_TRUE(view.starts.empty());
    // The pause separates the miss from the first correct key, so a clock started by the miss
    // would show a different start stamp.
    clock.Advance(5);
    TimeStamp first = clock.now;
    Type("a");
    EXPECT_TRUE(run.clockRunning);
    EXPECT_EQ(run.startStamp.seconds, first.seconds);
    EXPECT_EQ(view.starts.size(), 1u);
    Type("b");
    EXPECT_EQ(view.starts.size(), 1u);
}

// The ring holds eight lines, so a to h are loaded at first and i and j come in through scrolling.
// Lines a to e move the row from 0 to 5; f, g, h and i scroll once each, and j ends the text.
TEST_F(EngineTest, TenLinesScrollAndFinishOnRowFive)
{
    std::string bytes = "T\r\n";
    for (int i = 0; i < 10; ++i) bytes += std::string(1, static_cast<char>('a' + i)) + "\r\n";
    OpenText(bytes);
    Type("a b c d e ");
    EXPECT_EQ(run.row, 5);
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::ScrollPixels).empty());
    Type("f ");
    EXPECT_EQ(surface.Of(SurfaceCall::Kind::ScrollPixels).size(), 1u);
    EXPECT_EQ(run.row, 5);
    EXPECT_EQ(run.topSlot, 1);
    // After one scroll the rows show b to i, so row 5 holds g and the bottom row, drawn at 366,
    // holds i.
    EXPECT_STREQ(run.RowLine(5), "g");
    EXPECT_STREQ(run.RowLine(7), "i");
    EXPECT_EQ(run.lastRow, 7);
    EXPECT_TRUE(Shows(366, "i"));
    // Accepting g reads j, the last line. Accepting h finds nothing more to read, which closes the
    // file and brings lastRow from 7 to 6.
    Type("g h ");
    EXPECT_EQ(run.lastRow, 6); // the file has ended
    EXPECT_EQ(run.fileState, 1);
    EXPECT_EQ(run.textFile, nullptr);
    Type("i ");
    EXPECT_EQ(run.lastRow, 5);
    EXPECT_STREQ(run.RowLine(5), "j");
    EXPECT_EQ(program.practicePhase, kPhaseTyping);
    Type("j ");
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(run.row, 5);
    EXPECT_EQ(run.typedCount, 10);

    // A repaint draws the lines still on screen from the ring.
    surface.ClearCalls();
    program.RedrawScreen(surface);
    // Four scrolls have taken a to d off the top, leaving e on row 0 and j on row 5.
    EXPECT_TRUE(Shows(86, "e"));
    EXPECT_TRUE(Shows(86 + 40 * 5, "j"));
}

TEST_F(EngineTest, ThreeLinesFinishOnRowTwoWithoutScrolling)
{
    OpenText(PracticeFile("T", {"a", "b", "c"}));
    Type("a b c ");
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(run.row, 2);
    EXPECT_TRUE(surface.Of(SurfaceCall::Kind::ScrollPixels).empty());
}

TEST_F(EngineTest, EscapeBeforeTypingAddsNoTimeAndEnterRestarts)
{
    OpenText(PracticeFile("T", {"ab", "cd"}));
    Type("x");
    // The miss did not start the clock, so these 30 seconds must not reach the record, and there
    // is no timer to stop.
    clock.Advance(30);
    Key(kEsc);
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(record.practiceSeconds, 0);
    EXPECT_TRUE(Shows(368, "メニューに戻るときは"));
    EXPECT_TRUE(view.stops.empty());
    Key(kCr);
    EXPECT_EQ(program.practicePhase, kPhaseTyping);
    EXPECT_EQ(program.screenState, 1101);
    EXPECT_EQ(run.row, 0);
    EXPECT_EQ(run.col, 0);
    EXPECT_EQ(run.missCount, 0);
    EXPECT_STREQ(run.RowLine(0), "ab");
    Type("a");
    EXPECT_EQ(run.col, 1);
}

TEST_F(EngineTest, EscapeWhileTypingAddsTheTimeAndKeepsTheBest)
{
    record.bestCpm = 50;
    record.bestWpm = 10;
    OpenText(PracticeFile("T", {"abc"}));
    Type("a");
    clock.Advance(3.4);
    Key(kEsc);
    // Whole seconds are recorded: 3.4 is cut to 3.
    EXPECT_EQ(record.practiceSeconds, 3);
    EXPECT_EQ(view.stops.size(), 1u);
    EXPECT_TRUE(view.running.empty());
    EXPECT_EQ(record.practiceCount, 0);
    // The first ESC ended the run and this one leaves its result. An aborted run has no best to
    // store, so the old speed of 50 stays.
    Key(kEsc);
    EXPECT_EQ(program.screenState, kMenuScreen);
    EXPECT_EQ(program.practicePhase, kPhaseMenu);
    EXPECT_DOUBLE_EQ(record.bestCpm, 50);
    EXPECT_FALSE(dir.Exists("zekutext.spd"));
}

TEST_F(EngineTest, AbortWithoutMeasurableTimeCountsOneSecond)
{
    OpenText(PracticeFile("T", {"abc"}));
    Type("a");
    clock.Advance(-5); // the system clock was set back
    Key(kEsc);
    EXPECT_EQ(record.practiceSeconds, 1);
}

TEST_F(EngineTest, NewBestShowsTheNoticeAndIsStoredWhenTheResultIsLeft)
{
    record.bestCpm = 60;
    record.bestWpm = 12;
    // Nine bytes: the eight characters of the date and the terminating zero.
    std::memcpy(record.bestDate, "00/01/01", 9);
    OpenText(PracticeFile("T", {"abcd"}));
    Type("a");
    clock.Advance(2);
    Type("bcd ");
    EXPECT_EQ(run.outcome, kOutcomeBest);
    // Four characters in 2 seconds give 120 a minute, or 24 words at five characters each.
    EXPECT_DOUBLE_EQ(run.cpm, 120);
    EXPECT_TRUE(Shows(328, "おめでとう、記録を更新しました"));
    EXPECT_EQ(record.bestChars, 4);
    EXPECT_DOUBLE_EQ(record.bestCpm, 60); // until the result is left

    surface.ClearCalls();
    program.RedrawScreen(surface);
    // The repaint must still show the old best beside the notice, which is why bestCpm changes
    // only when the result is left.
    EXPECT_TRUE(Shows(32, "最高入力速度  60.0文字( 12.0ワード)/分"));
    EXPECT_TRUE(Shows(328, "おめでとう"));

    Key(kEsc);
    EXPECT_DOUBLE_EQ(record.bestCpm, 120);
    EXPECT_DOUBLE_EQ(record.bestWpm, 24);
    EXPECT_STREQ(record.bestDate, "01/03/09");
    EXPECT_EQ(dir.Read("zekutext.spd"),
              "01/03/09 22:56:30 zeku001.zkt    4字 120.0字( 24.0ﾜｰﾄﾞ)/分   0時間 0分 2秒  1回\r\n");
}

TEST_F(EngineTest, EqualSpeedIsNoBest)
{
    record.bestCpm = 120;
    OpenText(PracticeFile("T", {"abcd"}));
    Type("a");
    clock.Advance(2);
    Type("bcd\r");
    EXPECT_EQ(run.outcome, kOutcomeNotBest);
    EXPECT_FALSE(Shows(328, "おめでとう"));
    // A run that is no best leaves bestChars untouched and adds no line to the best log.
    EXPECT_EQ(record.bestChars, 0);
    Key(kCr); // retry stores nothing
    EXPECT_DOUBLE_EQ(record.bestCpm, 120);
    EXPECT_FALSE(dir.Exists("zekutext.spd"));
}

TEST_F(EngineTest, FullInputRowReplacesTheLastWrongCharacterAndBackspaceClearsAll)
{
    OpenText(PracticeFile("T", {std::string(80, 'a')}));
    // The first 79 misses fill the row and the next six each replace the last cell, so the final y
    // ends up there while all 85 are counted.
    for (int i = 0; i < 85; ++i) Type(i < 84 ? "x" : "y");
    EXPECT_EQ(run.wrongCount, kInputCells);
    EXPECT_EQ(run.wrongChars[kInputCells], 'y');
    EXPECT_EQ(run.missCount, 85);
    for (int i = 0; i < kInputCells; ++i) Key(kBs);
    EXPECT_EQ(run.wrongCount, 0);
    EXPECT_FALSE(run.errorPending);
    Type("a");
    EXPECT_EQ(run.col, 1);
}

TEST_F(EngineTest, MissesWhenTheCorrectPartFillsTheInputRow)
{
    OpenText(PracticeFile("T", {std::string(79, 'a') + "b", "c"}));
    Type(std::string(79, 'a'));
    EXPECT_EQ(run.col, 79);
    Type("x"); // column 80 of the line is due, no cell is left to hold a wrong character
    EXPECT_EQ(run.missCount, 1);
    EXPECT_EQ(run.wrongCount, 0);
    EXPECT_FALSE(run.errorPending);
    Key(kBs);
    EXPECT_EQ(run.wrongCount, 0);
    Type("b");
    EXPECT_EQ(run.col, 80);
    Type("x"); // and at the end of the 80-byte line
    EXPECT_EQ(run.missCount, 2);
    EXPECT_EQ(run.wrongCount, 0);
    // The space is accepted as the line end at column 80, since no miss is pending, and c then
    // starts the next row.
    Type(" c");
    EXPECT_EQ(run.row, 1);
    EXPECT_EQ(run.col, 1);
}

TEST_F(EngineTest, TextWithoutPracticeLinesOffersNothingToType)
{
    OpenText("Only a title\r\n");
    EXPECT_EQ(run.lastRow, -1);
    EXPECT_TRUE(Shows(1, "Only a title"));
    Type("a \r");
    Key(kBs);
    EXPECT_EQ(program.practicePhase, kPhaseTyping);
    EXPECT_EQ(run.missCount, 0);
    EXPECT_TRUE(view.starts.empty());
    Key(kEsc);
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(record.practiceSeconds, 0);
    EXPECT_EQ(record.practiceCount, 0);
    Key(kCr);
    EXPECT_EQ(program.practicePhase, kPhaseTyping);
}

// Each space ends one empty line. No correct character was typed, so the clock never started: the
// 10 seconds are not counted and the speed is 0.
TEST_F(EngineTest, EmptyLinesOnlyFinishWithoutTime)
{
    OpenText(PracticeFile("T", {"", ""}));
    clock.Advance(10);
    Type("  ");
    EXPECT_EQ(program.practicePhase, kPhaseOver);
    EXPECT_EQ(record.practiceSeconds, 0);
    EXPECT_DOUBLE_EQ(run.cpm, 0);
}

TEST_F(EngineTest, BytesNoKeyProducesCannotBeMatched)
{
    OpenText(PracticeFile("T", {"日x"}));
    Type("x");
    // The x is still pending, so any printable code would add a miss; the count staying at 1 shows
    // that this code was dropped.
    Key(0x93); // the lead byte itself, as no key sends it
    EXPECT_EQ(run.col, 0);
    EXPECT_EQ(run.missCount, 1);
    // The double-byte character takes two byte positions of the practice row.
    surface.ClearCalls();
    program.RedrawScreen(surface);
    std::vector<SurfaceCall> row;
    for (const SurfaceCall& call : surface.Of(SurfaceCall::Kind::DrawGlyph))
        if (call.y == 87) row.push_back(call);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].bytes, "日");
    EXPECT_EQ(row[0].x, 1);
    EXPECT_EQ(row[1].bytes, "x");
    // Two byte positions of 8 dots plus the one-dot inset make 17.
    EXPECT_EQ(row[1].x, 17);
}

TEST_F(EngineTest, RepaintRestoresTypedPartAndPendingMisses)
{
    OpenText(PracticeFile("T", {"done", "abcdef"}));
    Type("done ab");
    // c is due after ab, so z is a miss, and q joins it as a second pending character.
    Type("zq");
    surface.ClearCalls();
    program.RedrawScreen(surface);
    EXPECT_EQ(GlyphsOnRow(86 + 18), "done");
    EXPECT_EQ(GlyphsOnRow(86 + 40 + 18), "abzq");
    int red = 0;
    for (const SurfaceCall& call : surface.Of(SurfaceCall::Kind::FillRect)) red += call.colour == ColorRed;
    EXPECT_EQ(red, 2);
    EXPECT_TRUE(Shows(48, "ミスタッチ    2回"));
    EXPECT_TRUE(Shows(1, "●● ゼクタイプ テキスト練習編 T ●●"));
    EXPECT_TRUE(surface.Clean());
}

} // namespace
} // namespace zekutext
