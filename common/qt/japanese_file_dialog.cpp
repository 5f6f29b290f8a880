#include "common/qt/japanese_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace trainers {
namespace {

// The columns of the dialog's detail view, as QFileSystemModel numbers them.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

QLocale Japanese() { return QLocale(QLocale::Japanese, QLocale::Japan); }

// The model writes sizes and dates in the system's locale, whatever the dialog's is, and names
// file types from the system's type database in the system's language; these are our own.
class JapaneseCells : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            if (!files->isDir(source)) return Japanese().formattedDataSize(files->size(source));
            break;
        case kTypeColumn: return JapaneseFileType(files->fileInfo(source));
        case kDateColumn: return Japanese().toString(files->lastModified(source), QLocale::ShortFormat);
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// A dialog leaves a tenth of the screen free around it.
int WidestDialog(const QWidget& dialog)
{
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() * 9 / 10 : dialog.width();
}

// Widens each column to what it shows, and the dialog with them as far as the screen allows.
void FitColumns(QFileDialog& dialog, QTreeView& view)
{
    QHeaderView& header = *view.header();
    const QAbstractItemView& items = view; // where the width of a column's contents is public
    int wanted = 0;
    for (int column = 0; column < header.count(); ++column) {
        if (header.isSectionHidden(column)) continue;
        const int width = std::max(items.sizeHintForColumn(column), header.sectionSizeHint(column));
        if (header.sectionSize(column) < width) header.resizeSection(column, width);
        wanted += header.sectionSize(column);
    }
    const int missing = wanted - view.viewport()->width();
    if (missing > 0)
        dialog.resize(std::max(dialog.width(), std::min(dialog.width() + missing, WidestDialog(dialog))),
                      dialog.height());
}

} // namespace

QString JapaneseFileType(const QFileInfo& info)
{
    if (info.isDir()) return QStringLiteral("フォルダー");
    const QString suffix = info.suffix();
    if (suffix.isEmpty()) return QStringLiteral("ファイル");
    return QStringLiteral("%1 ファイル").arg(suffix.toUpper());
}

void MakeFileDialogJapanese(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(Japanese());
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setProxyModel(new JapaneseCells(&dialog));

    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model) return;
    // Wide enough for a name, its size, its type and its date side by side on most screens.
    dialog.resize(std::max(dialog.width(), std::min(860, WidestDialog(dialog))), std::max(dialog.height(), 520));
    // A folder's entries come in after the dialog is shown; each folder the learner opens is fitted.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [&dialog, view] { FitColumns(dialog, *view); });
}

} // namespace trainers
