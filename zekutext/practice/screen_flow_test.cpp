/*
 * Drives the whole program by keys through title, menu, practice and records, and checks both the
 * state it reaches and what it draws. The fixture's surface records each drawing call, so texts,
 * colours and underlines are read back from that record. Tests clear the calls before a repaint
 * whose drawing they count. Each test has its own folder of small texts, and a test that needs one
 * missing at start removes it before ToMenu, which builds the menu from the files.
 */
#include "practice/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zekutext {
namespace {

using testing::PracticeFile;
using testing::ProgramFixture;
using testing::SurfaceCall;

constexpr int kEsc = 27;

struct ScreenFlowTest : ::testing::Test, ProgramFixture {
    void SetUp() override
    {
        for (int n = 1; n <= kTextCount; ++n)
            dir.Write("zeku00" + std::to_string(n) + ".zkt", PracticeFile("Text " + std::to_string(n), {"ab"}));
    }
    void ToMenu()
    {
        program.InitPracticeData();
        program.RedrawScreen(surface);
        // Any key leaves the title; the space is not taken as a menu choice.
        Key(' ');
    }
    // The colour `text` was drawn in, glyph after glyph, or 0 when it was not drawn.
    Rgb ColourOf(const std::string& text) const
    {
        auto glyphs = surface.Of(SurfaceCall::Kind::DrawGlyph);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            std::string run;
            // Glyphs are joined until they are at least as long as the text, so a two-byte
            // character may overshoot and simply not match. The colour returned is that of the
            // first glyph.
            for (std::size_t k = i; k < glyphs.size() && run.size() < text.size(); ++k) run += glyphs[k].bytes;
            if (run == text) return glyphs[i].textColour;
        }
        return 0;
    }
    int GreenLines() const
    {
        int n = 0;
        for (const SurfaceCall& call : surface.Of(SurfaceCall::Kind::LineTo)) n += call.colour == ColorGreen;
        return n;
    }
};

TEST_F(ScreenFlowTest, AnyKeyLeavesTheTitle)
{
    for (int key : {int{kEsc}, int{'5'}, int{'q'}, 0x1234}) {
        // A new program for each key, as the title can be left only once.
        ProgramFixture fresh;
        fresh.program.InitPracticeData();
        fresh.program.RedrawScreen(fresh.surface);
        EXPECT_TRUE(fresh.screen.zoomRows);
        EXPECT_NE(fresh.surface.DrawnText().find("キーをどれか押すとメニューを表示します"), std::string::npos);
        fresh.Key(key);
        EXPECT_EQ(fresh.program.screenState, kMenuScreen) << key;
        EXPECT_EQ(fresh.program.practicePhase, kPhaseMenu);
        EXPECT_FALSE(fresh.screen.zoomRows);
        EXPECT_NE(fresh.surface.DrawnText().find("番号キーを押して下さい"), std::string::npos);
    }
}

TEST_F(ScreenFlowTest, MenuIgnoresNineZeroAndOtherKeys)
{
    ToMenu();
    for (int key : {int{'9'}, int{'0'}, int{kEsc}, int{'a'}, 13}) Key(key);
    EXPECT_EQ(program.screenState, kMenuScreen);
    EXPECT_TRUE(view.quitCodes.empty());
}

TEST_F(ScreenFlowTest, EightEndsTheProgram)
{
    ToMenu();
    // Quitting returns false although the key was used; the posted quit code shows that it was.
    EXPECT_FALSE(program.HandleChar(view, surface, '8'));
    ASSERT_EQ(view.quitCodes.size(), 1u);
    EXPECT_EQ(view.quitCodes[0], 0);
    // The record file and the log come from this step, not from the key.
    program.ShutdownPracticeData();
    EXPECT_TRUE(dir.Exists("zekutext.sei"));
    EXPECT_TRUE(dir.Exists("zekutext.log"));
}

TEST_F(ScreenFlowTest, TheLastChoiceIsMarkedGreenAndUnderlined)
{
    ToMenu();
    EXPECT_NE(surface.DrawnText().find("練習テキスト２  Text 2"), std::string::npos);
    Key('2');
    // Text 2 has screen 1100 + 2.
    EXPECT_EQ(program.screenState, 1102);
    EXPECT_EQ(program.run.currentText, 2);
    // The first ESC ends the run and shows its result, the second goes from the result to the
    // menu.
    Key(kEsc);
    Key(kEsc);
    surface.ClearCalls();
    program.RedrawScreen(surface);
    EXPECT_EQ(GreenLines(), 1);
    EXPECT_TRUE(program.mainMenu[1].selected);

    Key('7');
    EXPECT_EQ(program.screenState, kRecordsScreen);
    EXPECT_EQ(program.practicePhase, kPhaseRecords);
    Key('1'); // no menu is active on the records screen
    EXPECT_EQ(program.screenState, kRecordsScreen);
    Key(kEsc);
    EXPECT_EQ(program.screenState, kMenuScreen);
    surface.ClearCalls();
    program.RedrawScreen(surface);
    EXPECT_FALSE(program.mainMenu[1].selected);
    EXPECT_TRUE(program.mainMenu[6].selected);
    EXPECT_EQ(ColourOf("成績"), ColorGreen);
    EXPECT_EQ(GreenLines(), 1);
}

TEST_F(ScreenFlowTest, MissingTextStaysOnTheMenuWithItsItemMarked)
{
    std::filesystem::remove(dir.path() / "zeku003.zkt");
    ToMenu();
    EXPECT_NE(surface.DrawnText().find("練習テキスト３ zeku003.zktがありません"), std::string::npos);
    surface.ClearCalls();
    Key('3');
    EXPECT_EQ(program.screenState, kMenuScreen);
    // The failed start puts the phase back as well, or the next key would meet a typing phase on
    // the menu.
    EXPECT_EQ(program.practicePhase, kPhaseMenu);
    EXPECT_TRUE(program.mainMenu[2].selected);
    EXPECT_EQ(ColourOf("練習テキスト３"), ColorGreen);
    Key('1'); // the menu is still active
    EXPECT_EQ(program.screenState, 1101);
}

TEST_F(ScreenFlowTest, TextRemovedAfterItsResultReturnsToTheMenuOnRetry)
{
    ToMenu();
    Key('1');
    // The space after the only line ends the run.
    Type("ab ");
    ASSERT_EQ(program.practicePhase, kPhaseOver);
    // Removed only now, so the first start succeeds and the reload on Enter is what fails.
    std::filesystem::remove(dir.path() / "zeku001.zkt");
    Key(13);
    EXPECT_EQ(program.screenState, kMenuScreen);
    EXPECT_EQ(program.practicePhase, kPhaseMenu);
}

TEST_F(ScreenFlowTest, RecordsScreenShowsTheTimeAsOfEachRepaint)
{
    // Without its file the text has no title to read when the menu is built.
    std::filesystem::remove(dir.path() / "zeku002.zkt");
    program.records[0].bestChars = 450;
    program.records[0].bestCpm = 236.4;
    program.records[0].bestWpm = 47.3;
    ToMenu();
    Key('7');
    EXPECT_TRUE(Shows(16, "今回の練習時間　　　    0時間 0分 0秒"));
    // The columns are 32 bytes of number and title, 6 of characters and 13 of speeds: "1:Text 1"
    // is 8 bytes, so 24 blanks follow.
    EXPECT_EQ(GlyphsOnRow(96).substr(0, 32 + 6 + 13), "1:Text 1" + std::string(24, ' ') + "   450 236.4( 47.3)");
    // A missing text keeps its default name; no best leaves the number columns blank.
    EXPECT_EQ(GlyphsOnRow(112).substr(0, 32 + 6 + 13 + 8), "2:練習テキスト２" + std::string(16 + 6 + 13 + 8, ' '));
    // 3725 seconds are 3600 + 2 * 60 + 5, shown as 1 hour, 2 minutes and 5 seconds.
    clock.Advance(3725);
    surface.ClearCalls();
    program.RedrawScreen(surface);
    EXPECT_TRUE(Shows(16, "今回の練習時間　　　    1時間 2分 5秒"));
}

} // namespace
} // namespace zekutext
