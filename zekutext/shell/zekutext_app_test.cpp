/*
 * Drives CZekutextApp through start, message loop and exit in a temporary folder, and judges it by
 * exit code, message boxes and the files left behind. Run blocks until the program ends, so keys,
 * closes and signals are queued beforehand on zero-delay timers that fire once the loop turns.
 * Message boxes block too, in a loop of their own, so a repeating timer finds and answers them.
 * The exit step adds one line to zekutext.log, which makes the line count the measure of how often
 * it ran.
 */
#include "zekutext_app.h"

#include "main_frame.h"
#include "zekutext_view.h"

#include "practice/practice_folder.h"
#include "practice/testing/fixture_files.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/entered_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace zekutext {
namespace {

// Runs every test in a fresh working directory, where the program keeps its files.
class ZekutextAppTest : public ::testing::Test {
protected:
    ZekutextAppTest()
    {
        dir_.Write("zeku001.zkt", "Fox\r\nThe fox\r\n");
        // A loop that does not end by itself fails the test instead of hanging it.
        watchdog_.setSingleShot(true);
        // No test expects 99, so a Run that returns it shows that the loop had to be cut off.
        QObject::connect(&watchdog_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog_.start(10000);
    }
    long RunLogLines() const
    {
        const std::string log = dir_.Read("zekutext.log");
        return std::count(log.begin(), log.end(), '\n');
    }

    // sendEvent delivers at once and needs no keyboard focus, so the view has handled the key when
    // this returns. The main frame must exist by then, hence the calls from timers that fire
    // inside Run.
    static void Press(CZekutextApp& app, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&app.mainFrame()->view(), &press);
    }

    trainer_testing::TempFolder dir_;
    // Takes its path from dir_, so it must be declared after it; destruction in reverse order
    // keeps the folder there until this is gone.
    trainer_testing::EnteredFolder entered_{dir_.path()};
    QTimer watchdog_;
};

TEST_F(ZekutextAppTest, StartShowsOneBareWindowWithTheTitle)
{
    CZekutextApp app;
    ASSERT_TRUE(app.InitInstance({"zekutext"}));
    CMainFrame* frame = app.mainFrame();
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf16(u"ゼクTEXT"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->centralWidget(), &frame->view());
    EXPECT_EQ(frame->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(frame->findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(frame->findChild<QToolBar*>(), nullptr);
    EXPECT_GE(frame->view().width(), 640);
    EXPECT_GE(frame->view().height(), 400);
    EXPECT_FALSE(frame->windowIcon().isNull());
    app.ExitInstance();
    // The second call finds exitStep_ done and returns without writing, so the log still has one
    // line.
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
    QTimer::singleShot(0, [&] { app.mainFrame()->close(); });
    EXPECT_EQ(app.Run({"zekutext"}), 0);
    EXPECT_EQ(RunLogLines(), 1);
}

TEST_F(ZekutextAppTest, FailedStartStillRunsTheExitStepOnce)
{
    // One name does not exist and the other is a directory. Both are refused after the frame is
    // made, so ExitInstance still has a program to save.
    for (const char* document : {"missing.doc", "."}) {
        std::filesystem::remove(dir_.path() / "zekutext.log");
        // A new app for each pass, since exitStep_ runs once in the life of its object.
        CZekutextApp app;
        EXPECT_EQ(app.Run({"zekutext", document}), 1) << document;
        EXPECT_EQ(RunLogLines(), 1) << document;
    }
}

TEST_F(ZekutextAppTest, QuitSignalsEndTheProgramWithOneExitStepAndStatusZero)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        std::filesystem::remove(dir_.path() / "zekutext.log");
        std::filesystem::remove(dir_.path() / "zekutext.sei");
        CZekutextApp app;
        // Raised from inside the loop, when Run has already set up its QuitSignals; before that
        // the default action would end the test program.
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        EXPECT_EQ(app.Run({"zekutext"}), 0) << signal;
        EXPECT_EQ(RunLogLines(), 1) << signal;
        EXPECT_TRUE(dir_.Exists("zekutext.sei")) << signal;
    }
}

TEST_F(ZekutextAppTest, SecondCopyInTheFolderSaysSoAndEndsWithoutTouchingTheRecords)
{
    const std::string records = "records of the first copy\n";
    dir_.Write("zekutext.sei", records);
    // The test holds the folder's lock itself, so the app's own FolderLock finds it InUse.
    const FolderLock firstCopy(kFolderLockFileName);
    ASSERT_EQ(firstCopy.state(), FolderLock::LockState::Held);

    QString caption;
    QString text;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    CZekutextApp app;
    EXPECT_EQ(app.Run({"zekutext"}), 1);
    EXPECT_EQ(caption, QString::fromUtf16(u"ゼクTEXT"));
    EXPECT_EQ(text, QString::fromUtf16(u"このフォルダではゼクTEXTがすでに起動しています。"));
    // InitInstance gave up before making the frame, and without one ExitInstance returns before it
    // writes anything.
    EXPECT_EQ(app.mainFrame(), nullptr);
    EXPECT_FALSE(dir_.Exists("zekutext.log"));
    EXPECT_EQ(dir_.Read("zekutext.sei"), records);
}

TEST_F(ZekutextAppTest, LostWaylandConnectionWritesTheRecordsAtOnceAndOnlyOnce)
{
    CZekutextApp app;
    long linesAfterWarning = -1;
    QTimer::singleShot(0, [&] {
        // Qt's own warning, right before it ends the process with _exit.
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
        // The message handler runs inside qWarning on this thread, so the records are already
        // written here, before the ordinary exit step.
        linesAfterWarning = RunLogLines();
        app.mainFrame()->close();
    });
    EXPECT_EQ(app.Run({"zekutext"}), 0);
    EXPECT_EQ(linesAfterWarning, 1);
    EXPECT_TRUE(dir_.Exists("zekutext.sei"));
    EXPECT_EQ(RunLogLines(), 1);
}

TEST_F(ZekutextAppTest, AHistoryThatCannotBeKeptIsToldOnceInTheProgramsOwnBox)
{
    // A directory under the history's name cannot be opened as a database file.
    std::filesystem::create_directory(dir_.path() / "history.sqlite3");
    QStringList captions;
    QStringList texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            captions << box->windowTitle();
            texts << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    CZekutextApp app;
    QTimer::singleShot(0, [&] {
        Press(app, Qt::Key_Space, QStringLiteral(" "));
        Press(app, Qt::Key_1, QStringLiteral("1"));
        for (int run = 0; run < 2; ++run) {
            for (const QChar c : QStringLiteral("The fox")) Press(app, c.unicode(), QString(c));
            Press(app, Qt::Key_Return, QStringLiteral("\r")); // the end of the text
            Press(app, Qt::Key_Return, QStringLiteral("\r")); // the same text again
        }
        // The problem box is itself put off by a timer; 200 ms leaves about twenty ticks of the 10
        // ms answer timer before the window closes.
        QTimer::singleShot(200, [&] { app.mainFrame()->close(); });
    });
    EXPECT_EQ(app.Run({"zekutext"}), 0);
    EXPECT_EQ(app.mainFrame()->view().program().records[0].practiceCount, 2);
    // Stops the test here on a wrong count, before the lines below index the lists.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(captions[0], QString::fromUtf16(u"ゼクTEXT"));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("history.sqlite3")));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "history.sqlite3"));
}

TEST_F(ZekutextAppTest, FilesThatCannotBeWrittenAreNamedAtTheExitUnlessASignalEndedIt)
{
    std::filesystem::create_directory(dir_.path() / "zekutext.sei");
    std::filesystem::create_directory(dir_.path() / "zekutext.log");
    QString text;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    {
        // The inner scope destroys this app and its folder lock before the second app asks for the
        // same lock.
        CZekutextApp app;
        QTimer::singleShot(0, [&] { app.mainFrame()->close(); });
        // Still 0 with both files unwritten: the box was answered, so ExitInstance counts the
        // failure as read.
        EXPECT_EQ(app.Run({"zekutext"}), 0);
    }
    EXPECT_TRUE(text.contains(QStringLiteral("zekutext.log")));
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"記録ファイル zekutext.sei に保存できませんでした。")));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "zekutext.sei"));

    // The answer timer keeps running, so a box in the second pass would fill this again.
    text.clear();
    CZekutextApp app;
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    EXPECT_EQ(app.Run({"zekutext"}), 1) << "a logout that left records unsaved ends with a failure";
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
} // namespace zekutext
