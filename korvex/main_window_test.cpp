#include "main_form.h"

#include "testing/korvelle_fixture.h"

namespace korvex {
namespace {

using trainer_testing::ReadFileBytes;

class MainWindowTest : public testing::KorvelleTest {};

TEST_F(MainWindowTest, FormDefinitionHoldsTheControlsInOrder)
{
    const Form& form = Main().form;
    EXPECT_EQ(form.caption, "Korvelle");
    EXPECT_EQ(form.clientWidth, 370);
    EXPECT_EQ(form.clientHeight, 240);
    EXPECT_FALSE(form.closeBox);
    EXPECT_TRUE(form.toolWindow);
    std::vector<std::string> names;
    for (const Component& c : form.components()) names.push_back(c.name);
    ASSERT_EQ(names.size(), 1 + 9 + 3 + 57 + 4u);
    EXPECT_EQ(names[0], "Panel1");
    EXPECT_EQ(names[1], "btnTool");
    EXPECT_EQ(names[9], "btnStop");
    EXPECT_EQ(names[10], "Display");
    EXPECT_EQ(names[12], "Memo");
    EXPECT_EQ(names[13], "K1");
    EXPECT_EQ(names[13 + 56], "CtrlPB");
    EXPECT_EQ(names.back(), "OpenDialog");

    struct Look {
        const char* name;
        Geometry geometry;
        Bevel bevel;
        const char* face;
        int pixels;
    };
    const Look looks[] = {
        {"Panel51", {8, 96, 25, 29}, Bevel::Raised, kGothicFace, 12},
        {"Panel13", {320, 96, 25, 29}, Bevel::Raised, kTerminalFace, 19},
        {"Panel57", {336, 124, 33, 57}, Bevel::Raised, kGothicFace, 12},
        {"Panel35", {264, 152, 25, 29}, Bevel::Raised, kTerminalFace, 23},
        {"Panel47", {276, 180, 25, 29}, Bevel::Raised, kGothicFace, 12},
        {"LockPB", {8, 152, 41, 29}, Bevel::None, kGothicFace, 12},
        {"Panel52", {8, 124, 33, 29}, Bevel::None, kGothicFace, 12},
        {"ShiftRightPB", {324, 180, 45, 29}, Bevel::Raised, kGothicFace, 12},
        {"pnSP", {144, 208, 73, 25}, Bevel::Raised, kGothicFace, 12},
        {"Memo", {4, 60, 361, 33}, Bevel::None, kTerminalFace, 23},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        const Component& c = *form.Find(look.name);
        EXPECT_EQ(c.geometry.left, look.geometry.left);
        EXPECT_EQ(c.geometry.top, look.geometry.top);
        EXPECT_EQ(c.geometry.width, look.geometry.width);
        EXPECT_EQ(c.geometry.height, look.geometry.height);
        EXPECT_EQ(c.bevel(), look.bevel);
        EXPECT_EQ(c.font().face, look.face);
        EXPECT_EQ(c.font().pixels, look.pixels);
    }
    EXPECT_EQ(form.Find("Display")->colour(), 0x0080FFFFu);
    EXPECT_EQ(form.Find("LCD")->colour(), 0x00FFFF80u);
    EXPECT_EQ(form.Find("btnLesson")->hint(), "フォームポジションの練習を行います。");
    EXPECT_EQ(form.Find("btnKeybord")->picture, "keyboard");
    EXPECT_FALSE(form.Find("btnStop")->enabled());
    EXPECT_FALSE(form.Find("Timer1")->timerEnabled());
    EXPECT_EQ(form.Find("Timer1")->interval, 1000);
}

TEST_F(MainWindowTest, ColourButtonTogglesTheFingerColours)
{
    constexpr Colour kGrey = RgbColour(9, 9, 9);
    Control("Panel11").SetColour(kGrey); // the '-' key has no finger
    Main().btnKeybordClick();
    EXPECT_EQ(Control("Panel26").colour(), kDefaultFingerColour);
    EXPECT_EQ(Control("pnSP").colour(), kDefaultFingerColour);
    EXPECT_EQ(Control("Panel51").colour(), kButtonFaceColour);

    Main().timeRecord.fingerColor[3] = RgbColour(1, 0, 0); // changed while coloured: nothing shows yet
    EXPECT_EQ(Control("Panel29").colour(), kDefaultFingerColour);
    Main().btnKeybordClick();
    for (const char* name : {"Panel26", "Panel29", "pnSP", "K1", "Panel47"})
        EXPECT_EQ(Control(name).colour(), kButtonFaceColour) << name;
    EXPECT_EQ(Control("Panel11").colour(), kGrey);
    Main().timeRecord.fingerColor[kThumbFinger] = RgbColour(0, 0, 7);
    Main().btnKeybordClick();
    EXPECT_EQ(Control("Panel29").colour(), RgbColour(1, 0, 0)); // F, left index
    EXPECT_EQ(Control("Panel42").colour(), RgbColour(1, 0, 0)); // B, left index
    EXPECT_EQ(Control("pnSP").colour(), RgbColour(0, 0, 7));
    EXPECT_EQ(Control("Panel11").colour(), kGrey);
}

TEST_F(MainWindowTest, StoredColourWithAStrayHighByteShowsItsRgbPart)
{
    // A record file may hold any bytes; 0xFF000000 must not turn into the button-face colour.
    Main().timeRecord.fingerColor[0] = 0xFF000000u;
    Main().timeRecord.fingerColor[kThumbFinger] = 0xFE00FF00u;
    Main().btnKeybordClick();
    EXPECT_EQ(Control("Panel26").colour(), RgbColour(0, 0, 0));
    EXPECT_EQ(Control("pnSP").colour(), RgbColour(0, 255, 0));
}

TEST_F(MainWindowTest, StartingARunMakesTheNextColourPressColour)
{
    Main().btnKeybordClick();
    SetPracticeText("a\r");
    Main().btnStartClick();
    Main().btnStopClick();
    Main().timeRecord.fingerColor[0] = RgbColour(5, 5, 5);
    Main().btnKeybordClick();
    EXPECT_EQ(Control("Panel26").colour(), RgbColour(5, 5, 5));
}

TEST_F(MainWindowTest, ExitSavesAlwaysAndClosesEvenWhenSavingFails)
{
    Control("Timer1").SetTimerEnabled(true);
    Control("btnExit").onClick();
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName).size(), kTimeRecordSize);
    EXPECT_FALSE(Control("Timer1").timerEnabled());
    EXPECT_EQ(platform.closedForms, std::vector<std::string>{"Korvelle"});

    files.failOpenForWrite = files.failCreate = true;
    Control("btnExit").onClick();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"タイムレコードがオープンできませんでした。"});
    EXPECT_EQ(platform.closedForms.size(), 2u);
}

TEST_F(MainWindowTest, ConstructionReadsTheRecordAndReportsABadOne)
{
    trainer_testing::WriteFileBytes(kTimeRecordFileName, std::string(100, '\1'));
    Main();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"タイムレコードの形式が違います。\n初期化をします。"});
    EXPECT_EQ(Main().timeRecord.rows, rowHome);
    EXPECT_EQ(Main().keyTable[65].panel, &Control("Panel26"));
    EXPECT_FALSE(Main().running || Main().capsLock || Main().keysColoured);
}

TEST_F(MainWindowTest, ButtonsAndTimerReachTheirHandlers)
{
    SetPracticeText("ab\r");
    Control("btnStart").onClick();
    EXPECT_TRUE(Main().running);
    Control("Timer1").onTimer();
    EXPECT_EQ(Main().elapsedSec, 1);
    Control("btnStop").onClick();
    EXPECT_FALSE(Main().running);
    Control("btnKeybord").onClick();
    EXPECT_TRUE(Main().keysColoured);
}

TEST_F(MainWindowTest, ToolAndAboutButtonsShowTheirFormsModally)
{
    Form pages("PagesDlg"), about("AboutBox");
    int refreshed = 0;
    pages.onShow = [&] { ++refreshed; };
    Main().AttachDialogs(pages, about);
    Control("btnTool").onClick();
    Control("btnAbout").onClick();
    EXPECT_EQ(platform.modalForms, (std::vector<std::string>{"PagesDlg", "AboutBox"}));
    EXPECT_EQ(refreshed, 1);
}

} // namespace
} // namespace korvex
