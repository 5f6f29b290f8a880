#include "progress_launch.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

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
    std::unique_ptr<QWidget> window(make());
    window->show();
    return QApplication::exec();
}

} // namespace progress
