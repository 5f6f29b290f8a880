#include "common/qt/quit_signals.h"
#include "qt_platform.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace korvex {
namespace {

using trainers::QuitSignals;

// QCoreApplication::exit leaves every later event loop ending at once until the application's
// own loop has run; run it for a moment so that the next test starts afresh.
void ClearEndedLoops()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(QuitSignalsTest, SignalEndsTheNestedWaitOfACountdownOrLessonAndAModalLoop)
{
    QtPlatform platform;
    const QuitSignals quitSignals([&platform] { platform.EndMessageLoops(); });
    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10000);

    // The lesson's wait for a key: no time limit, only the end of the program stops it.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    while (!platform.Quitting() && !watchdogFired) platform.ProcessMessages(-1);
    EXPECT_FALSE(watchdogFired);

    // A modal window's loop that runs when the signal comes ends too.
    ClearEndedLoops();
    QTimer::singleShot(0, [] { std::raise(SIGINT); });
    QEventLoop modal;
    EXPECT_EQ(modal.exec(), 0);
    EXPECT_FALSE(watchdogFired);
    ClearEndedLoops();
}

// A message waits in a box until the learner closes it; once the program ends without a learner
// (by a signal) it goes to stderr at once.
TEST(QuitSignalsTest, AMessageGoesToStderrInsteadOfABoxOnceTheLearnerIsGone)
{
    QtPlatform platform;
    int boxes = 0;
    QTimer learner; // closes each box that opens, as a learner would
    QObject::connect(&learner, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->reject();
        }
    });
    learner.start(10);

    platform.ShowMessage("タイムレコードが出力できませんでした。");
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(platform.toldOnTerminal());

    platform.TellOnTerminalFromNow();
    testing::internal::CaptureStderr();
    platform.ShowMessage("タイムレコードがオープンできませんでした。");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "korvex: タイムレコードがオープンできませんでした。\n");
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(platform.toldOnTerminal());
}

// A box that is open when the signal comes is taken away unread; its text goes to stderr.
TEST(QuitSignalsTest, ABoxOpenAtTheSignalEndsAndItsMessageGoesToStderr)
{
    QtPlatform platform;
    const QuitSignals quitSignals([&platform] {
        platform.TellOnTerminalFromNow();
        platform.EndMessageLoops();
    });
    QTimer signalWhileTheBoxIsOpen;
    QObject::connect(&signalWhileTheBoxIsOpen, &QTimer::timeout, [&] {
        if (!QApplication::activeModalWidget()) return;
        signalWhileTheBoxIsOpen.stop();
        std::raise(SIGHUP);
    });
    signalWhileTheBoxIsOpen.start(10);

    testing::internal::CaptureStderr();
    platform.ShowMessage("タイムレコードが出力できませんでした。");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("korvex: タイムレコードが出力できませんでした。\n"), std::string::npos) << told;
    EXPECT_TRUE(platform.toldOnTerminal());
    ClearEndedLoops();
}

} // namespace
} // namespace korvex
