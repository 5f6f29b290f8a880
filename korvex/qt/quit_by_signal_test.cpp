#include "common/qt/quit_signals.h"
#include "qt_platform.h"

#include <QCoreApplication>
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

} // namespace
} // namespace korvex
