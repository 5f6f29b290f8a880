/*
 * Checks that starting the trainer, or only its progress window, gives the process its desktop
 * identity and Qt's Japanese dialog texts. Both tests change settings of the whole process, so
 * each first sets a value that would show if the start did nothing.
 */
#include "main_frame.h"
#include "run_progress_window.h"
#include "zekutext_app.h"

#include "practice/testing/fixture_files.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/only_window.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zekutext {
namespace {

TEST(DesktopFitTest, TheStartNamesTheEntryAndQtsDialogsSpeakJapanese)
{
    // With an English default locale, the Japanese texts checked below can only come from the
    // start itself.
    QLocale::setDefault(QLocale(QLocale::English)); // a desktop in another language
    trainer_testing::TempFolder dir;
    {
        // Declared before the application, so it is destroyed after it.
        const trainer_testing::EnteredFolder entered(dir.path());
        CZekutextApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("zekutext")}));
        EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.korvex_zekutext.zekutext"));
        EXPECT_FALSE(app.mainFrame()->windowIcon().isNull());
        app.SaveWithoutWindow();
    }

    // The application object is gone by now, so these texts must come from translations that
    // outlive it.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}

// `zekutext --progress`: the window on its own starts as the trainer does, so the desktop groups it
// with the trainer's entry and its dialogs speak Japanese.
TEST(DesktopFitTest, TheProgressWindowOnItsOwnIsZekutextToTheDesktop)
{
    // A different name first, so that nothing left from an earlier start can pass for the result.
    QCoreApplication::setApplicationName(QStringLiteral("progress"));
    trainer_testing::TempFolder folder;
    FitZekutextDesktop();
    // The first function opens the window and yields the exit status, the second inspects the
    // window.
    const int status = trainer_testing::WithOnlyWindow(
        [&] { return RunProgressWindow(folder.path().string()); },
        [](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), QStringLiteral("上達の記録 - ゼクTEXT"));
            trainer_testing::ExpectProgramToTheDesktop(window, QStringLiteral("zekutext"),
                                                       QStringLiteral("io.github.korvex_zekutext.zekutext"));
        });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace zekutext
