#include "progress_launch.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QThreadPool>

#include <filesystem>
#include <memory>

namespace progress {

QString OpenProblemText(const history::OpenResult& opened)
{
    if (opened.problem == history::Problem::None || opened.problem == history::Problem::Missing) return {};
    if (opened.problem == history::Problem::Newer)
        return QStringLiteral("記録ファイル %1 は新しい版のプログラムが書いたもので、この版では表示できません。"
                              "新しい版でご覧ください (%2)。")
            .arg(QFile::decodeName(opened.file.c_str()), QString::fromStdString(opened.reason));
    return QStringLiteral("記録ファイル %1 を読めないので、これまでの記録は表示できません (%2)。")
        .arg(QFile::decodeName(opened.file.c_str()), QString::fromStdString(opened.reason));
}

ProgressWindow* MakeProgressWindow(const std::string& folder, history::Program program, QWidget* parent)
{
    const std::filesystem::path file = std::filesystem::path(folder) / history::kHistoryFileName;
    history::OpenResult opened = history::HistoryStore::Open(file.string(), history::OpenMode::ReadOnly);
    auto* window = new ProgressWindow(std::move(opened.store), program, std::time(nullptr), parent);
    const QString problem = OpenProblemText(opened);
    if (!problem.isEmpty()) {
        // The charts say why they are empty: there are records, but not for this version to show.
        const QString empty = opened.problem == history::Problem::Newer
                                  ? QStringLiteral("新しい版のプログラムが書いた記録です")
                                  : QStringLiteral("記録を読めませんでした");
        window->SpeedChart()->SetEmptyText(empty);
        window->PracticeChart()->SetEmptyText(empty);
        QMessageBox::warning(parent, window->windowTitle(), problem);
    }
    return window;
}

int RunUntilClosed(const std::function<QWidget*()>& make)
{
    // Qt fills a shape taller than about a hundred pixels (the frame of the tabs, of the list) in
    // strips on the threads of the global pool, and starts as many threads as the machine has cores
    // for the window's first frame. The window on its own fills nothing large enough to gain from
    // them: one thread starts it sooner and holds less memory. Nothing else here uses the pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    std::unique_ptr<QWidget> window(make());
    window->show();
    return QApplication::exec();
}

} // namespace progress
