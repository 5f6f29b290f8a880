#include "command_line.h"
#include "common/qt/display_check.h"
#include "shell_texts.h"
#include "sjis_text.h"
#include "run_progress_window.h"
#include "zekutext_app.h"

#include "practice/practice_folder.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

void ShowFolderFailure(const zekutext::PracticeFolder& folder)
{
    const QString text =
        QStringLiteral("練習フォルダ %1 を使えません: %2")
            .arg(QFile::decodeName(folder.path.c_str()), QString::fromLocal8Bit(std::strerror(folder.error)));
    std::fprintf(stderr, "zekutext: %s\n", text.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Warning, zekutext::FromSjis(zekutext::kWindowTitle), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const zekutext::CommandLine commandLine = zekutext::ParseCommandLine(argc, argv);
    if (commandLine.action != zekutext::CommandLine::Action::Run &&
        commandLine.action != zekutext::CommandLine::Action::Progress)
        return zekutext::AnswerOnTerminal(commandLine);
    // Without a display Qt would abort with a page of plugin help; one line says what is wrong.
    if (!trainers::CheckDisplay("zekutext")) return 1;
    if (commandLine.action == zekutext::CommandLine::Action::Progress) {
        // Only reads the history, beside a trainer that may be practising in the folder: no lock.
        const std::filesystem::path folder =
            commandLine.folder.empty()
                ? zekutext::DefaultPracticeFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                : std::filesystem::absolute(commandLine.folder);
        // The trainer's own program to the desktop: its name, entry, icon and Japanese dialogs.
        QApplication application(argc, argv);
        zekutext::FitZekutextDesktop();
        return zekutext::RunProgressWindow(folder.string());
    }
    // A document named relative to where the program was started, before it moves to its folder.
    const std::filesystem::path document =
        commandLine.document.empty() ? std::filesystem::path() : std::filesystem::absolute(commandLine.document);

    QApplication application(argc, argv);
    // Qt has taken the desktop's locale for the C library. The records, the logs and the screens
    // are written and read with a decimal point in every locale.
    std::setlocale(LC_NUMERIC, "C");

    // The texts and the records are found in the practice folder, so it is entered before the
    // program locks it and reads anything there.
    const zekutext::PracticeFolder folder = zekutext::EnterPracticeFolder(commandLine.folder);
    if (folder.error != 0) {
        ShowFolderFailure(folder);
        return 1;
    }

    QStringList arguments{QApplication::arguments().value(0)};
    if (!document.empty()) arguments << QFile::decodeName(document.c_str());
    zekutext::CZekutextApp app;
    return app.Run(arguments);
}
