/*
 * Runs the whole program start-up against a scripted platform and checks what reaches the forms: a
 * stored record, a missing one, the two dialog buttons and an escaping exception.
 */
#include "korvex_app.h"

#include "testing/faulty_file_layer.h"
#include "testing/scripted_platform.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvex {
namespace {

using testing::FaultyFileLayer;
using testing::ScriptedPlatform;

// Gives each test its own temporary folder as the place where the time record is looked up by its
// bare file name. The folder is declared before the object that enters it, which needs its path
// and is destroyed first.
class KorvexAppTest : public ::testing::Test {
protected:
    trainer_testing::TempFolder directory;
    const trainer_testing::EnteredFolder enteredDirectory{directory.path()};
    ScriptedPlatform platform;
    FaultyFileLayer files;
};

TEST_F(KorvexAppTest, DialogShowsTheRecordReadAtStartUp)
{
    TTimeRecord stored;
    InitTimeRecord(stored);
    stored.fastestSpeed = 5.5f;
    stored.totalChars = 321;
    stored.keyStats['Q'] = {10, 9};
    const TimeRecordImage image = SerializeTimeRecord(stored);
    // Written before start-up, since the record is read while the main window is being
    // constructed.
    trainer_testing::WriteFileBytes(kTimeRecordFileName, std::string(image.begin(), image.end()));

    // The checks sit in the message loop callback because the forms exist only until it returns.
    const int result = RunKorvex(platform, files, [](TKorvexApp& app) {
        Form& dialog = app.pagesDlg().form;
        EXPECT_EQ(dialog.Get("pnFastTime").caption(), "5.50");
        EXPECT_EQ(dialog.Get("pnAllChar").caption(), "321");
        // Q is the 14th key of the layout table, after the 13 character keys of the number row.
        EXPECT_EQ(dialog.Get("K14").colour(), RgbColour(255, 0, 0)); // Q
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(KorvexAppTest, MissingRecordGivesZerosAndAnUntypedMissMap)
{
    TKorvexApp app(platform, files);
    Form& dialog = app.pagesDlg().form;
    EXPECT_EQ(dialog.Get("pnFastTime").caption(), "0.00");
    EXPECT_EQ(dialog.Get("pnAllMissType").caption(), "0");
    for (const Component& c : dialog.components()) {
        if (c.name.starts_with("K")) {
            EXPECT_EQ(c.colour(), kButtonFaceColour) << c.name;
        }
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(KorvexAppTest, ToolAndAboutButtonsOpenTheirForms)
{
    TKorvexApp app(platform, files);
    platform.onModal = [](Form& form) {
        // Only the about box is closed by a click, which is why it alone appears in closedForms
        // below.
        if (form.name() == "AboutBox") form.Get("OKButton").onClick();
    };
    // Set after the dialog was built, so 42 can only show if opening it fills it again.
    app.korvelle().timeRecord.totalChars = 42; // refreshed on every showing
    app.korvelle().form.Get("btnTool").onClick();
    EXPECT_EQ(app.pagesDlg().form.Get("pnAllChar").caption(), "42");
    app.korvelle().form.Get("btnAbout").onClick();
    EXPECT_EQ(platform.modalForms, (std::vector<std::string>{"PagesDlg", "AboutBox"}));
    EXPECT_EQ(platform.closedForms, std::vector<std::string>{"AboutBox"});
    const Form& about = app.aboutBox().form;
    EXPECT_EQ(about.caption, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(about.Find("Version")->caption(), "Version　1.0");
    EXPECT_EQ(about.Find("SpeedButton1")->picture, "logo");
}

TEST_F(KorvexAppTest, ExceptionEscapingStartUpIsShownAndTheResultIsZero)
{
    // Thrown after the forms were built, which shows that the loop is covered as well as their
    // construction.
    const int result = RunKorvex(platform, files, [](TKorvexApp&) { throw std::runtime_error("broken"); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(platform.messages, std::vector<std::string>{"broken"});
}

} // namespace
} // namespace korvex
