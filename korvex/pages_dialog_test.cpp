/*
 * Tests the settings and records dialog on a main window from the fixture, with scripted answers
 * in place of the user. Most tests prepare the time record first and build the dialog afterwards,
 * because its constructor fills the controls from the record. They then fire the controls'
 * callbacks, directly or while the form is shown modally, and compare the controls, the record and
 * the saved file.
 */
#include "pages_dialog.h"
#include "pages_form.h"

#include "testing/korvelle_fixture.h"

namespace korvex {
namespace {

using trainer_testing::FileExists;
using trainer_testing::ReadFileBytes;

constexpr Colour kRed = RgbColour(255, 0, 0), kYellow = RgbColour(255, 255, 0), kAqua = RgbColour(0, 255, 255),
                 kWhite = RgbColour(255, 255, 255), kGreen = RgbColour(0, 255, 0);

class PagesDialogTest : public testing::KorvelleTest {
protected:
    // Built on first use, so a test can set up the record beforehand; later calls return the same
    // dialog. DlgControl goes through here and may also be the call that builds it.
    TPagesDlg& Dialog()
    {
        if (!dialog_) dialog_ = std::make_unique<TPagesDlg>(Main(), platform);
        return *dialog_;
    }
    Component& DlgControl(std::string_view name) { return Dialog().form.Get(name); }
    // Shows the dialog as the tool button does; `learner` acts in it and then closes it with the close box.
    void ShowDialog(std::function<void()> learner = {})
    {
        // Two forms are required, but only the tool button is pressed here, so the dialog's form
        // fills both places.
        Main().AttachDialogs(Dialog().form, Dialog().form);
        // The callback stays set after this function returns, so it holds its own copy of
        // `learner`. An empty one amounts to opening and closing the dialog without a change.
        platform.onModal = [learner](Form&) {
            if (learner) learner();
        };
        Main().btnToolClick();
    }

private:
    // As a member of the derived class it is destroyed before the base fixture, whose platform it
    // refers to.
    std::unique_ptr<TPagesDlg> dialog_;
};

TEST_F(PagesDialogTest, FormHoldsFortyEightKeyPanelsNoneNamedPn)
{
    Form& form = Dialog().form;
    EXPECT_EQ(form.caption, "各種設定・表示");
    EXPECT_EQ(form.clientWidth, 367);
    EXPECT_EQ(form.clientHeight, 263);
    std::string keys;
    for (const Component& c : form.components()) {
        if (c.cls == ComponentClass::Panel && c.caption().size() == 1 && !c.name.starts_with("pn")) {
            keys += c.caption();
            EXPECT_TRUE(static_cast<bool>(c.onMouseMove)) << c.name;
        }
    }
    // The captions are joined in component order, so this one comparison fixes the number of keys
    // (13 + 12 + 12 + 11 = 48) as well as their order.
    EXPECT_EQ(keys, "1234567890-^\\QWERTYUIOP@[ASDFGHJKL;:]ZXCVBNM,./_");
    EXPECT_EQ(form.Get("PageControl1").pageIndex(), 2);
    EXPECT_FALSE(form.Get("CancelBtn").visible());
    EXPECT_FALSE(form.Get("HelpBtn").visible());
    EXPECT_TRUE(form.Get("OKBtn").isDefault);
    // The caption from the form's definition; filling the dialog does not touch `Disp`.
    EXPECT_EQ(form.Get("Disp").caption(), "1/2");
}

TEST_F(PagesDialogTest, MissMapColoursFollowTheMissRatio)
{
    struct Case {
        char key;
        std::int32_t misses, trials;
        Colour colour;
    };
    // S, D and G sit exactly on the lower limit of a band and must belong to it. H has misses but
    // no trials and counts as untyped; J, at a ratio of 2.5, stays in the top band.
    const Case cases[] = {
        {'A', 3, 10, kAqua},  {'S', 5, 10, kYellow}, {'D', 8, 10, kRed},
        {'F', 1, 10, kWhite}, {'G', 2, 10, kAqua},   {'H', 4, 0, kButtonFaceColour},
        {'J', 25, 10, kRed},  {'1', 0, 3, kWhite},   {'K', 7, 10, kYellow},
    };
    // The order turns round here: the statistic takes trials first, while a case lists misses
    // first.
    for (const Case& c : cases) Stat(c.key) = {c.trials, c.misses};
    Main().timeRecord.totalChars = 5; // a single digit on a record panel is no key
    Dialog();
    for (const Case& c : cases) {
        const Component* key = nullptr;
        // The parent is checked as well as the caption, since a value panel on another tab may
        // also show a single digit.
        for (const Component& k : Dialog().form.components())
            if (k.parent == "TabSheet3" && k.caption() == std::string(1, c.key)) key = &k;
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->colour(), c.colour) << c.key;
    }
    EXPECT_EQ(DlgControl("pnAllChar").caption(), "5");
    EXPECT_EQ(DlgControl("pnAllChar").colour(), kValuePanelColour);
}

TEST_F(PagesDialogTest, MouseOverAKeyShowsItsFigures)
{
    Stat('A') = {15, 2};
    // The first two rows hold 13 and 12 keys, so 'A', the first key of the third, is number 26.
    Component& keyA = DlgControl("K26");
    ASSERT_EQ(keyA.caption(), "A");
    keyA.onMouseMove();
    EXPECT_EQ(DlgControl("Disp").caption(), "A: 2/15(ミス/試験数)");
    DlgControl("TabSheet3").onMouseMove();
    EXPECT_EQ(DlgControl("Disp").caption(), "");
}

TEST_F(PagesDialogTest, RecordsTabShowsTheRecord)
{
    TTimeRecord& r = Main().timeRecord;
    r.fastestSpeed = 3.456f;
    r.averageSpeed = 2.0f;
    // 0.125 is exact in binary and lies midway between 0.12 and 0.13; the tie goes to the even
    // digit.
    r.lastSpeed = 0.125f;
    r.totalChars = 1234;
    r.totalMisses = 56;
    Dialog();
    EXPECT_EQ(DlgControl("pnFastTime").caption(), "3.46");
    EXPECT_EQ(DlgControl("pnAvrTime").caption(), "2.00");
    EXPECT_EQ(DlgControl("pnCurTime").caption(), "0.12");
    EXPECT_EQ(DlgControl("pnAllChar").caption(), "1234");
    EXPECT_EQ(DlgControl("pnAllMissType").caption(), "56");
}

TEST_F(PagesDialogTest, OkWritesTheSettingsBackAndSaves)
{
    Main().timeRecord.rows = rowHome | rowNumber;
    Dialog();
    EXPECT_TRUE(DlgControl("rbBegin").checked());
    EXPECT_TRUE(DlgControl("cbAline").checked());
    EXPECT_TRUE(DlgControl("cb1line").checked());
    EXPECT_TRUE(DlgControl("rbGuideN").checked());
    // The changes are made while the form is showing, after onShow has run; made earlier, the tick
    // of cbAline would come back from the record.
    ShowDialog([this] {
        DlgControl("rbSinner").SetChecked(true);
        DlgControl("cbAline").SetChecked(false);
        DlgControl("cb1line").SetChecked(false);
        DlgControl("rbGuideY").SetChecked(true);
        DlgControl("OKBtn").onClick();
    });
    const TTimeRecord& r = Main().timeRecord;
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.rows, 0); // no row: the lesson drills them all
    EXPECT_EQ(r.guide, 1);
    EXPECT_EQ(platform.closedForms, std::vector<std::string>{"PagesDlg"});
    const TimeRecordImage image = SerializeTimeRecord(r);
    // Comparing the whole file with the serialized record shows that the settings were stored
    // before the save.
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), std::string(image.begin(), image.end()));
}

TEST_F(PagesDialogTest, CloseBoxKeepsTheSettingsAndRowBoxesOnlyGetChecked)
{
    // Closed without OK, so none of these three changes may reach the record.
    ShowDialog([this] {
        DlgControl("cbAline").SetChecked(false);
        DlgControl("cbZline").SetChecked(true);
        DlgControl("rbSecond").SetChecked(true);
    });
    EXPECT_EQ(Main().timeRecord.rows, rowHome);
    EXPECT_EQ(Main().timeRecord.level, 0);
    ShowDialog();
    EXPECT_TRUE(DlgControl("cbAline").checked()); // back from the record
    EXPECT_TRUE(DlgControl("cbZline").checked()); // not in the record, left as it was
    EXPECT_TRUE(DlgControl("rbBegin").checked());
    // OK reads the boxes as they stand, so the Z tick left over from the first showing now enters
    // the record.
    DlgControl("OKBtn").onClick();
    EXPECT_EQ(Main().timeRecord.rows, rowHome | rowLower);
}

TEST_F(PagesDialogTest, ColourSquaresSetTheFingerColours)
{
    // The answers are used up in the order of the clicks below; the empty one stands for a
    // cancelled dialog.
    platform.colorAnswers = {kGreen, RgbColour(1, 2, 3), std::nullopt};
    DlgControl("pnSPr").onClick();
    EXPECT_EQ(Main().timeRecord.fingerColor[kThumbFinger], kGreen);
    EXPECT_EQ(DlgControl("pnSPl").colour(), kGreen);
    EXPECT_EQ(DlgControl("pnSPr").colour(), kGreen);
    DlgControl("pnK").onClick();
    EXPECT_EQ(Main().timeRecord.fingerColor[5], RgbColour(1, 2, 3));
    EXPECT_EQ(DlgControl("pnK").colour(), RgbColour(1, 2, 3));
    DlgControl("pnA").onClick(); // cancelled
    EXPECT_EQ(Main().timeRecord.fingerColor[0], kDefaultFingerColour);
    // Choosing colours alters only the record in memory, so no file has appeared.
    EXPECT_FALSE(FileExists(kTimeRecordFileName));
}

TEST_F(PagesDialogTest, ClearShowsZerosButSavesNothing)
{
    Main().timeRecord.totalChars = 500;
    Main().timeRecord.fastestSpeed = 4.0f;
    Stat('A') = {10, 9};
    // Saved before the clearing so that there is a file to compare; identical bytes at the end
    // show that Clear wrote nothing.
    Main().SaveTimeRecord();
    const std::string saved = ReadFileBytes(kTimeRecordFileName);
    ShowDialog([this] { DlgControl("Clear").onClick(); });
    EXPECT_EQ(DlgControl("pnAllChar").caption(), "0");
    EXPECT_EQ(DlgControl("pnFastTime").caption(), "0.00");
    // With its trials back at zero, the key returns from red to the untyped colour.
    EXPECT_EQ(DlgControl("K26").colour(), kButtonFaceColour);
    EXPECT_EQ(Main().timeRecord.totalChars, 0);
    EXPECT_EQ(Stat('A').misses, 0);
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), saved);
}

TEST_F(PagesDialogTest, OkStillClosesWhenSavingFails)
{
    // Both ways of getting a writable file are blocked, so the save must fail and report it once.
    files.failOpenForWrite = files.failCreate = true;
    Dialog();
    DlgControl("OKBtn").onClick();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"タイムレコードがオープンできませんでした。"});
    EXPECT_EQ(platform.closedForms, std::vector<std::string>{"PagesDlg"});
}

} // namespace
} // namespace korvex
