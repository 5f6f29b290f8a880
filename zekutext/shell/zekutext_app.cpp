#include "zekutext_app.h"

#include "app_icon.h"
#include "main_frame.h"
#include "shell_texts.h"
#include "sjis_text.h"
#include "zekutext_view.h"

#include <QApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zekutext {
namespace {

constexpr int kFailedStartExitCode = 1;

// The document of this program holds nothing, so opening one only needs the file to be readable.
// A FIFO or a directory is no document and must not block the start.
bool CanOpenDocument(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

} // namespace

CZekutextApp::CZekutextApp() = default;
CZekutextApp::~CZekutextApp() = default;

bool CZekutextApp::InitInstance(const QStringList& arguments)
{
    QCoreApplication::setApplicationName(QStringLiteral("zekutext"));
    QGuiApplication::setWindowIcon(MakeAppIcon());

    frame_ = std::make_unique<CMainFrame>();
    if (arguments.size() > 1 && !CanOpenDocument(arguments.at(1))) return false;

    frame_->setWindowTitle(FromSjis(kWindowTitle));
    frame_->show();
    return true;
}

void CZekutextApp::ExitInstance()
{
    if (exited_ || !frame_) return;
    exited_ = true;
    frame_->View().Program().ShutdownPracticeData();
}

int CZekutextApp::Run(const QStringList& arguments)
{
    if (!InitInstance(arguments)) {
        ExitInstance();
        return kFailedStartExitCode;
    }
    const int exitCode = QApplication::exec();
    ExitInstance();
    return exitCode;
}

} // namespace zekutext
