/*
 * Runs ShowProgressWindow on temporary practice folders, one with a history and one without. The
 * first case stores a run through HistoryStore, opens the window on the same folder and closes it
 * again; the second expects an empty window and an untouched folder. Both cast the returned
 * QWidget to ProgressWindow to read its runs.
 */
#include "run_progress_window.h"

#include "progress_window.h"
#include "render_checks.h"

#include "history/history_store.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

namespace zekutext {
namespace {

TEST(ZekutextProgressWindowTest, ShowsTheRunsOfThePracticeFolderAndGoesWhenClosed)
{
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.path()).toStdString();
    {
        // The writing store lives only in this block, so it is gone before the window opens the
        // same folder.
        history::OpenResult opened =
            history::HistoryStore::Open(path + "/history.sqlite3", history::OpenMode::ReadWrite);
        ASSERT_TRUE(opened.store) << opened.reason;
        history::Run run;
        run.startUtc = std::time(nullptr) - 3600;
        run.startLocal = history::LocalTimeText(run.startUtc);
        run.program = history::Program::Zekutext;
        run.kind = history::RunKind::ZekutextText;
        run.name = "zeku001.zkt";
        run.title = "きつねの話";
        run.seconds = 90;
        run.characters = 300;
        // Agrees with the two fields above: 300 characters in 90 seconds are 200 a minute.
        run.speed = 200;
        ASSERT_TRUE(opened.store->Add(run).ok());
    }
    QWidget trainer;
    QPointer<QWidget> shown = ShowProgressWindow(path, &trainer);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isWindow());
    EXPECT_TRUE(shown->isVisible());
    auto* window = dynamic_cast<progress::ProgressWindow*>(shown.data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ShownRuns().size(), 1u);
    EXPECT_EQ(window->windowTitle(), "上達の記録 - ゼクTEXT");

    shown->close();
    // No event loop runs here, so the deletion that close() queues through WA_DeleteOnClose has to
    // be delivered by hand before the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
}

TEST(ZekutextProgressWindowTest, AFolderWithoutHistoryShowsNoRuns)
{
    QTemporaryDir folder;
    QPointer<QWidget> shown = ShowProgressWindow(QFile::encodeName(folder.path()).toStdString(), nullptr);
    auto* window = dynamic_cast<progress::ProgressWindow*>(shown.data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ShownRuns().empty());
    EXPECT_EQ(window->Store(), nullptr);
    // Reading only: the window never makes a history file.
    EXPECT_FALSE(QFile::exists(folder.filePath("history.sqlite3")));
    // It has no parent and was not closed, so nothing else would delete it.
    delete window;
}

} // namespace
} // namespace zekutext
