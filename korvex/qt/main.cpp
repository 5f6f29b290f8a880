#include "command_line.h"
#include "common/qt/display_check.h"
#include "file_layer.h"
#include "korvex_app.h"
#include "lesson_requests.h"
#include "practice_folder.h"
#include "qt_platform.h"
#include "common/qt/quit_signals.h"
#include "run_progress_window.h"
#include "start_hook.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Takes the windows away before the forms they show, however the message loop ends.
struct WindowsOfTheForms {
    korvex::QtPlatform& platform;
    ~WindowsOfTheForms() { platform.DestroyWindows(); }
};

// The weak-key lesson asked for from outside the main window (the command line, another copy, the
// progress window): the window comes forward and the lesson begins from the event loop, unless a
// run, a lesson or a dialog is on.
void BeginWeakKeyLesson(korvex::QtPlatform& platform, korvex::TKorvelle& korvelle)
{
    if (QWidget* window = platform.mainWindow()) {
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    }
    // A timer, not a posted call: the lesson's nested loop inside a posted call would hold back
    // Qt's other posted events, the window's repaints among them, until the lesson ends.
    QTimer::singleShot(1, platform.mainWindow(), [&korvelle] {
        if (!QApplication::activeModalWidget()) korvelle.StartWeakKeyLesson();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const korvex::CommandLine commandLine = korvex::ParseCommandLine(argc, argv);
    if (commandLine.action != korvex::CommandLine::Action::Run &&
        commandLine.action != korvex::CommandLine::Action::Progress &&
        commandLine.action != korvex::CommandLine::Action::WeakKeys)
        return korvex::AnswerOnTerminal(commandLine);
    // Without a display Qt would abort with a page of plugin help; one line says what is wrong.
    if (!trainers::CheckDisplay("korvex")) return 1;
    if (commandLine.action == korvex::CommandLine::Action::Progress) {
        // Only reads the history, beside a trainer that may be practising in the folder: no lock.
        const std::filesystem::path folder =
            commandLine.folder.empty()
                ? korvex::DefaultPracticeFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                : std::filesystem::absolute(commandLine.folder);
        // The trainer's own program to the desktop: its name, entry, icon and Japanese dialogs.
        QApplication application(argc, argv);
        korvex::FitKorvexDesktop();
        // Its button begins the lesson in a Korvex on the folder: a new one, or through it the one
        // that works there already.
        const QStringList weakKeys{QStringLiteral("--weak-keys"), QStringLiteral("--folder"),
                                   QString::fromStdString(folder.string())};
        return korvex::RunProgressWindow(folder.string(), [weakKeys] {
            QProcess::startDetached(QCoreApplication::applicationFilePath(), weakKeys);
        });
    }

    QApplication application(argc, argv);
    // Qt has taken the desktop's locale for the C library. Speeds are shown with a decimal point in
    // every locale, as the trainer has always shown them.
    std::setlocale(LC_NUMERIC, "C");
    korvex::FitKorvexDesktop();

    korvex::QtPlatform platform;
    // A logout, a closed terminal or Ctrl+C ends the trainer as its exit button does. The loops
    // end first, so that a countdown or a lesson that was waiting has finished when it is saved.
    // A save that fails then is said on stderr and in the exit status, not in a box nobody closes.
    bool quitBySignal = false;
    const trainers::QuitSignals quitSignals([&] {
        quitBySignal = true;
        platform.TellOnTerminalFromNow();
        platform.EndMessageLoops();
    });

    // The texts and the record are found in the practice folder, so it is entered before the lock
    // is taken there and the record read.
    const korvex::PracticeFolder folder = korvex::EnterPracticeFolder(commandLine.folder);
    if (folder.error != 0) {
        const std::string text =
            "練習フォルダ " + folder.path.string() + " を使えません: " + std::strerror(folder.error);
        std::fprintf(stderr, "korvex: %s\n", text.c_str());
        platform.ShowMessage(text);
        return 1;
    }

    // A second copy would load the record of the first and overwrite it.
    const korvex::FolderLock lock(korvex::kFolderLockFileName);
    if (lock.state() == korvex::FolderLock::LockState::InUse) {
        // The copy that works there begins the lesson asked for.
        if (commandLine.action == korvex::CommandLine::Action::WeakKeys &&
            korvex::SendWeakKeysRequest(std::filesystem::current_path().string()))
            return 0;
        platform.ShowMessage("このフォルダではKorvelleがすでに起動しています。");
        return 1;
    }

    korvex::PosixFileLayer files;
    const int status = korvex::RunKorvex(platform, files, [&](korvex::TKorvexApp& app) {
        const WindowsOfTheForms windows{platform};
        korvex::TKorvelle& korvelle = app.korvelle();
        const std::string here = std::filesystem::current_path().string(); // the practice folder
        korvelle.KeepHistoryIn(here + "/" + history::kHistoryFileName);
        const auto beginWeakKeys = [&platform, &korvelle] { BeginWeakKeyLesson(platform, korvelle); };
        korvelle.onProgressKey = [&platform, here, beginWeakKeys] {
            korvex::ShowProgressWindow(here, platform.mainWindow(), beginWeakKeys);
        };
        platform.ShowMainWindow(korvelle.form);
        const korvex::LessonRequestServer requests(here, beginWeakKeys);
        if (commandLine.action == korvex::CommandLine::Action::WeakKeys) beginWeakKeys();
        korvex::AtStart(korvelle.form);
        if (!quitBySignal) QApplication::exec();
        // After the exit button the window is closed already.
        if (quitBySignal && platform.mainWindow()->isVisible()) app.korvelle().btnExitClick();
    });
    return platform.toldOnTerminal() ? 1 : status;
}
