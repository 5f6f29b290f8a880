#include "zekutext_app.h"

#include "after_first_paint.h"
#include "app_icon.h"
#include "common/qt/desktop_fit.h"
#include "lock_texts.h"
#include "lost_display.h"
#include "main_frame.h"
#include "shell_texts.h"
#include "sjis_text.h"
#include "zekutext_view.h"

#include "history/history_store.h"
#include "practice/practice_folder.h"
#include "practice/record_files.h"
#include "common/open_regular.h"
#include "common/qt/quit_signals.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace zekutext {
namespace {

constexpr int kFailedStartExitCode = 1;
constexpr int kUnsavedExitCode = 1;

// The document of this program holds nothing, so opening one only needs the file to be readable.
// A FIFO or a directory is no document and must not block the start.
bool CanOpenDocument(const QString& path)
{
    const int fd = trainers::OpenRegular(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

void ShowFolderInUse()
{
    QMessageBox box(QMessageBox::Information, FromSjis(kWindowTitle), FromSjis(kFolderInUseText), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void FitZekutextDesktop() { trainers::FitDesktop("zekutext", trainers::kZekutextEntry, MakeAppIcon()); }

CZekutextApp::CZekutextApp() = default;
CZekutextApp::~CZekutextApp() = default;

bool CZekutextApp::InitInstance(const QStringList& arguments)
{
    FitZekutextDesktop();

    // A second copy would read the records of the first and overwrite them at its end. The lock is
    // taken before the view reads anything.
    lock_ = std::make_unique<FolderLock>(kFolderLockFileName);
    if (lock_->state() == FolderLock::LockState::InUse) {
        ShowFolderInUse();
        return false;
    }

    frame_ = std::make_unique<CMainFrame>();
    if (arguments.size() > 1 && !CanOpenDocument(arguments.at(1))) return false;

    KeepHistory();
    frame_->setWindowTitle(FromSjis(kWindowTitle));
    frame_->show();
    // The older bests come into a folder's first history once the window is up, not at the first run's end.
    new AfterFirstPaint(&frame_->view(), [&program = frame_->view().program()] {
        program.history.ImportBestsAtStart(program.totals.runStart);
    });
    return true;
}

void CZekutextApp::KeepHistory()
{
    PracticeProgram& program = frame_->view().program();
    const std::filesystem::path folder = std::filesystem::current_path();
    program.history.KeepIn((folder / history::kHistoryFileName).string(), (folder / kBestLogName).string());
    // Told after the keystroke that ended the run has been handled, in the program's own box.
    program.history.onProblem = [frame = frame_.get()](const std::string& message) {
        QTimer::singleShot(0, frame, [frame, text = QString::fromStdString(message)] {
            QMessageBox box(QMessageBox::Warning, FromSjis(kWindowTitle), text, QMessageBox::Ok, frame);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        });
    };
}

bool CZekutextApp::ExitInstance()
{
    if (!frame_) return true;
    std::vector<FileFailure> failures;
    if (!exitStep_.Run([&] { failures = frame_->view().program().ShutdownPracticeData(); })) return true;
    if (failures.empty()) return true;
    QString text;
    for (const FileFailure& failure : failures) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += FromSjis(FailureMessage(failure).c_str());
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // A learner who ends the program from its window is told there; an end by a signal (a logout,
    // Ctrl+C) must not wait for an answer.
    if (quitBySignal_) return false;
    QMessageBox box(QMessageBox::Warning, FromSjis(kWindowTitle), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return true; // the learner has read it
}

void CZekutextApp::SaveWithoutWindow()
{
    if (!frame_) return;
    // Whatever the exit work reports, there is no window left to show it in.
    exitStep_.Run([this] { static_cast<void>(frame_->view().program().ShutdownPracticeData()); });
}

int CZekutextApp::Run(const QStringList& arguments)
{
    // A signal that comes during start-up is read once the message loop runs (or ends the message
    // box of a folder in use).
    const trainers::QuitSignals quitSignals([this] {
        quitBySignal_ = true;
        QCoreApplication::exit(0);
    });
    if (!InitInstance(arguments)) {
        ExitInstance();
        return kFailedStartExitCode;
    }
    // Set up after start-up: exit handlers run in reverse order, so what start-up created is still
    // there when this one saves.
    const LostDisplayGuard lostDisplay([this] { SaveWithoutWindow(); });
    const int exitCode = QApplication::exec();
    // After a logout or Ctrl+C nobody has read a failure: the status tells the one who ended it.
    return ExitInstance() ? exitCode : kUnsavedExitCode;
}

} // namespace zekutext
