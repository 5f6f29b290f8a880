/*
 * Raises the signals in the test process itself, to check that QuitSignals puts its action off
 * until events are processed and hands the earlier handlers back at its end.
 */
#include "common/qt/quit_signals.h"
#include "trainer_testing/application_environment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>

namespace trainers {
namespace {

TEST(QuitSignalsTest, EachSignalRunsTheActionFromTheEventLoopNotFromTheHandler)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        int calls = 0;
        const QuitSignals quitSignals([&calls] { ++calls; });
        // raise returns only after the handler has run, so both bytes are in the pipe before the
        // count is checked.
        std::raise(signal);
        std::raise(signal);
        EXPECT_EQ(calls, 0) << signal;
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1) << signal; // both signals were read in one go
        std::raise(signal);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 2) << signal;
    }
}

TEST(QuitSignalsTest, HandlersThatWereThereBeforeComeBack)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    {
        // Replaces the ignoring handler and puts it back within this block.
        const QuitSignals quitSignals([] {});
    }
    struct sigaction after {};
    // Reads the handler now in place and restores the one from before the test in a single call.
    sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

} // namespace
} // namespace trainers
