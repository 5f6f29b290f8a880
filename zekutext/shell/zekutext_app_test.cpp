#include "zekutext_app.h"

#include "main_frame.h"
#include "test_application.h"
#include "zekutext_view.h"

#include "practice/testing/fixture_files.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zekutext {
namespace {

// Runs every test in a fresh working directory, where the program keeps its files.
class ZekutextAppTest : public ::testing::Test {
protected:
    ZekutextAppTest() : previous_(std::filesystem::current_path())
    {
        dir_.Write("zeku001.zkt", "Fox\r\nThe fox\r\n");
        std::filesystem::current_path(dir_.path());
        // A loop that does not end by itself fails the test instead of hanging it.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog_.start(10000);
    }
    ~ZekutextAppTest() override { std::filesystem::current_path(previous_); }

    long RunLogLines() const
    {
        const std::string log = dir_.Read("zekutext.log");
        return std::count(log.begin(), log.end(), '\n');
    }

    static void Press(CZekutextApp& app, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&app.MainFrame()->View(), &press);
    }

    testing::TempDir dir_;
    std::filesystem::path previous_;
    QTimer watchdog_;
};

TEST_F(ZekutextAppTest, StartShowsOneBareWindowWithTheTitle)
{
    CZekutextApp app;
    ASSERT_TRUE(app.InitInstance({"zekutext"}));
    CMainFrame* frame = app.MainFrame();
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf16(u"ゼクTEXT"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->centralWidget(), &frame->View());
    EXPECT_EQ(frame->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(frame->findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(frame->findChild<QToolBar*>(), nullptr);
    EXPECT_GE(frame->View().width(), 640);
    EXPECT_GE(frame->View().height(), 400);
    EXPECT_FALSE(frame->windowIcon().isNull());
    app.ExitInstance();
    app.ExitInstance();
    EXPECT_EQ(RunLogLines(), 1);
    EXPECT_TRUE(dir_.Exists("zekutext.sei"));
}

TEST_F(ZekutextAppTest, ExitItemOfTheMenuEndsTheProgramWithOneExitStep)
{
    CZekutextApp app;
    QTimer::singleShot(0, [&] {
        Press(app, Qt::Key_Space, " ");
        Press(app, Qt::Key_8, "8");
    });
    EXPECT_EQ(app.Run({"zekutext"}), 0);
    EXPECT_EQ(RunLogLines(), 1);
}

TEST_F(ZekutextAppTest, ClosingTheWindowEndsTheProgramWithOneExitStep)
{
    CZekutextApp app;
    QTimer::singleShot(0, [&] { app.MainFrame()->close(); });
    EXPECT_EQ(app.Run({"zekutext"}), 0);
    EXPECT_EQ(RunLogLines(), 1);
}

TEST_F(ZekutextAppTest, FailedStartStillRunsTheExitStepOnce)
{
    for (const char* document : {"missing.doc", "."}) {
        std::filesystem::remove(dir_.path() / "zekutext.log");
        CZekutextApp app;
        EXPECT_EQ(app.Run({"zekutext", document}), 1) << document;
        EXPECT_EQ(RunLogLines(), 1) << document;
    }
}

} // namespace
} // namespace zekutext
