/*
 * Exercises the main window through its handlers and its controls' callbacks, then checks control
 * colours, the time record, the record file and what the platform was asked to do. The layout test
 * walks the component lists of three forms and compares rectangles. The colour tests share one
 * pattern: change a finger colour in the record, press the colour button, and read the key panels
 * back. The remaining tests cover saving on exit, reading a bad record, and the links from buttons
 * to handlers and dialogs.
 */
#include "about_box.h"
#include "main_form.h"
#include "pages_form.h"

#include "testing/korvelle_fixture.h"

#include <algorithm>
#include <vector>

namespace korvex {
namespace {

using trainer_testing::ReadFileBytes;

class MainWindowTest : public testing::KorvelleTest {};

bool Drawn(const Component& c)
{
    return c.cls != ComponentClass::Timer && c.cls != ComponentClass::OpenDialog &&
           c.cls != ComponentClass::ColorDialog;
}

// Whether two rectangles share more than an edge line; keys and bars overlap their neighbours by
// one pixel so that the frames meet.
bool Overlap(const Geometry& a, const Geometry& b)
{
    // The extent of the common part on one axis, negative when the rectangles lie apart. Keys 25
    // wide at left 8 and 32 give min(33, 57) - max(8, 32) = 1, which still passes as a shared
    // frame.
    const int across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const int down = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return across > 1 && down > 1;
}

// Every control shown lies whole inside its container, and no two controls of one container cover
// each other, but for the pages of a page control, which show one at a time, and for labels, which
// are transparent: what must stay clear is their ink, which only the window layer can measure.
void ExpectControlsInPlace(const Form& form)
{
    std::vector<const Component*> placed;
    for (const Component& c : form.components()) {
        // Hidden controls are neither measured nor remembered, so a visible control may lie where
        // a hidden one is.
        if (!Drawn(c) || !c.visible()) continue;
        const Component* parent = c.parent.empty() ? nullptr : form.Find(c.parent);
        // A child's position counts from its container's corner, so the area starts at 0,0; an
        // empty parent name means the form itself.
        const Geometry area = parent ? Geometry{0, 0, parent->geometry.width, parent->geometry.height}
                                     : Geometry{0, 0, form.clientWidth, form.clientHeight};
        const Geometry& g = c.geometry;
        EXPECT_TRUE(g.width > 0 && g.height > 0) << form.name() << "." << c.name << " has no size";
        EXPECT_TRUE(g.left >= 0 && g.top >= 0 && g.left + g.width <= area.width && g.top + g.height <= area.height)
            << form.name() << "." << c.name << " at " << g.left << "," << g.top << " " << g.width << " x " << g.height
            << " lies outside its " << area.width << " x " << area.height << " container";
        // `placed` holds only the controls already visited, so each pair is compared once.
        for (const Component* other : placed) {
            if (other->parent != c.parent) continue;
            // The exemption needs two tabs or two labels: a label lying over a panel still fails.
            if (c.cls == other->cls && (c.cls == ComponentClass::TabSheet || c.cls == ComponentClass::Label)) continue;
            EXPECT_FALSE(Overlap(other->geometry, g)) << form.name() << "." << c.name << " covers " << other->name;
        }
        placed.push_back(&c);
    }
}

TEST_F(MainWindowTest, EveryControlLiesInsideItsContainerAndClearOfItsNeighbours)
{
    ExpectControlsInPlace(Main().form);
    Form pages("PagesDlg");
    DefinePagesForm(pages);
    ExpectControlsInPlace(pages);
    // The temporary about box lives until the end of this full expression, so the reference to its
    // form stays valid during the check.
    ExpectControlsInPlace(TAboutBox(platform).form);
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
    // The second press takes the colours off again, and the grey of Panel11 must survive that
    // direction too.
    Main().btnKeybordClick();
    for (const char* name : {"Panel26", "Panel29", "pnSP", "K1", "Panel47"})
        EXPECT_EQ(Control(name).colour(), kButtonFaceColour) << name;
    EXPECT_EQ(Control("Panel11").colour(), kGrey);
    Main().timeRecord.fingerColor[kThumbFinger] = RgbColour(0, 0, 7);
    // The third press reads the record afresh, so the edits to finger 3 and the thumb show
    // together.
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
    // Without its top byte this is 0x00FF00: green full, red and blue zero.
    Main().timeRecord.fingerColor[kThumbFinger] = 0xFE00FF00u;
    Main().btnKeybordClick();
    EXPECT_EQ(Control("Panel26").colour(), RgbColour(0, 0, 0));
    EXPECT_EQ(Control("pnSP").colour(), RgbColour(0, 255, 0));
}

TEST_F(MainWindowTest, StartingARunMakesTheNextColourPressColour)
{
    Main().btnKeybordClick();
    SetPracticeText("a\r");
    // If a run left the keys marked as coloured, the next press would uncolour them and Panel26
    // would show the button face instead of the new colour.
    Main().btnStartClick();
    Main().btnStopClick();
    Main().timeRecord.fingerColor[0] = RgbColour(5, 5, 5);
    Main().btnKeybordClick();
    EXPECT_EQ(Control("Panel26").colour(), RgbColour(5, 5, 5));
}

TEST_F(MainWindowTest, ExitSavesAlwaysAndClosesEvenWhenSavingFails)
{
    // The timer is switched on first so that finding it off after the exit proves something.
    Control("Timer1").SetTimerEnabled(true);
    Control("btnExit").onClick();
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName).size(), kTimeRecordSize);
    EXPECT_FALSE(Control("Timer1").timerEnabled());
    EXPECT_EQ(platform.closedForms, std::vector<std::string>{"Korvelle"});

    // Opening and creating must both fail, or the save could still reach the file by the other
    // route. As the whole message list is compared below, the first exit is shown to have reported
    // nothing.
    files.failOpenForWrite = files.failCreate = true;
    Control("btnExit").onClick();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"タイムレコードがオープンできませんでした。"});
    EXPECT_EQ(platform.closedForms.size(), 2u);
}

TEST_F(MainWindowTest, ConstructionReadsTheRecordAndReportsABadOne)
{
    // The bad file must be in place before the window is built, because construction is when the
    // record is read.
    trainer_testing::WriteFileBytes(kTimeRecordFileName, std::string(100, '\1'));
    Main();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"タイムレコードの形式が違います。\n初期化をします。"});
    EXPECT_EQ(Main().timeRecord.rows, rowHome);
    // 65 is the character code of 'A'. Addresses are compared, so the table must point at the
    // form's own component.
    EXPECT_EQ(Main().keyTable[65].panel, &Control("Panel26"));
    EXPECT_FALSE(Main().running || Main().capsLock || Main().keysColoured);
}

TEST_F(MainWindowTest, ButtonsAndTimerReachTheirHandlers)
{
    SetPracticeText("ab\r");
    Control("btnStart").onClick();
    EXPECT_TRUE(Main().running);
    // Calling the timer's handler by hand lets one second pass without waiting.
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
    // The counter stands in for the dialog's refill and shows that opening the form runs onShow
    // exactly once.
    pages.onShow = [&] { ++refreshed; };
    Main().AttachDialogs(pages, about);
    Control("btnTool").onClick();
    Control("btnAbout").onClick();
    EXPECT_EQ(platform.modalForms, (std::vector<std::string>{"PagesDlg", "AboutBox"}));
    EXPECT_EQ(refreshed, 1);
}

} // namespace
} // namespace korvex
