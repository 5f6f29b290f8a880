#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace trainer_testing {

// A folder as a learner's may hold it, for dialogs that show "*.csv" or "*.txt": of each kind a
// file of four bytes written on 2024-03-05 at 14:07 and one with a long Japanese name, and a
// subfolder; each dialog shows three rows.
class DialogFolder {
public:
    DialogFolder()
    {
        // The dialog keeps its column widths in the user's Qt settings: the tests keep theirs apart.
        static QTemporaryDir settings;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
        for (const QString& name : {QStringLiteral("runs.csv"), QStringLiteral("Lesson1.txt")}) {
            Write(name, "a,b\n");
            QFile file(filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(
                file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
        }
        for (const char* suffix : {".csv", ".txt"})
            Write(QStringLiteral("二〇二四年三月の練習記録をまとめた、とても長い名前のファイル") +
                      QLatin1String(suffix),
                  "");
        QDir(dir_.path()).mkdir(QStringLiteral("old"));
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    static constexpr int kEntries = 3;

private:
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir_;
};

// The detail view of Qt's own file dialog; null for the desktop's dialog, which has none.
inline QTreeView* DetailView(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }

// Whether each shown column of the detail view is as wide as its title and its widest cell.
inline bool ColumnsFit(QTreeView& view)
{
    const QAbstractItemView& items = view;
    const QHeaderView& header = *view.header();
    for (int column = 0; column < header.count(); ++column) {
        if (header.isSectionHidden(column)) continue;
        if (header.sectionSize(column) < std::max(items.sizeHintForColumn(column), header.sectionSizeHint(column)))
            return false;
    }
    return true;
}

// Runs `open`, which shows a modal file dialog, and hands the dialog to `check` once it shows the
// folder's `entries` with its columns fitted (or after five seconds without), then cancels it.
// Fails when no file dialog comes.
inline void WithFileDialog(const std::function<void()>& open, int entries,
                           const std::function<void(QFileDialog&)>& check)
{
    bool checked = false;
    const QDeadlineTimer deadline(5000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        QTreeView* view = DetailView(*dialog);
        const bool ready = view && view->model()->rowCount(view->rootIndex()) == entries && ColumnsFit(*view);
        if (!ready && !deadline.hasExpired()) return;
        poll.stop();
        checked = true;
        check(*dialog);
        dialog->reject();
    });
    poll.start(20);
    open();
    EXPECT_TRUE(checked) << "no file dialog came up";
}

// The texts a learner reads in the dialog's labels, buttons, tool tips and column titles that hold
// Latin letters, so are not Japanese: empty for a dialog that speaks Japanese.
inline QStringList LatinTexts(QFileDialog& dialog)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible()) texts << QString(label->text()).remove(mnemonic);
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        texts << QString(button->text()).remove(mnemonic) << button->toolTip();
    }
    if (QTreeView* view = DetailView(dialog)) {
        const QAbstractItemModel& model = *view->model();
        for (int column = 0; column < model.columnCount(view->rootIndex()); ++column)
            if (!view->isColumnHidden(column)) texts << model.headerData(column, Qt::Horizontal).toString();
    }
    QStringList latinTexts;
    for (const QString& text : texts)
        if (text.contains(latin)) latinTexts << text;
    return latinTexts;
}

// The cells of the row of `name` in the detail view, by column: name, size, type, date.
inline QStringList RowTexts(QFileDialog& dialog, const QString& name)
{
    QStringList cells;
    QTreeView* view = DetailView(dialog);
    if (!view) return cells;
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
        if (model.index(row, 0, view->rootIndex()).data().toString() != name) continue;
        for (int column = 0; column < model.columnCount(view->rootIndex()); ++column)
            cells << model.index(row, column, view->rootIndex()).data().toString();
    }
    return cells;
}

// What each dialog of the programs shows of the folder, whatever the desktop's language; `shortName`
// is the dated file of four bytes the dialog shows, `type` the name of its type.
inline void ExpectJapaneseDialog(QFileDialog& dialog, const QString& shortName, const QString& type)
{
    QTreeView* view = DetailView(dialog);
    ASSERT_NE(view, nullptr) << "the desktop's own dialog, not Qt's";
    EXPECT_TRUE(view->isVisible()) << "the list without dates and types";
    EXPECT_EQ(LatinTexts(dialog).join(QStringLiteral(" | ")).toStdString(), "");
    EXPECT_TRUE(ColumnsFit(*view));
    // All columns in sight, or the dialog as wide as it may be made.
    int columnsWidth = 0;
    for (int column = 0; column < view->header()->count(); ++column)
        if (!view->header()->isSectionHidden(column)) columnsWidth += view->header()->sectionSize(column);
    if (columnsWidth > view->viewport()->width()) {
        EXPECT_GE(dialog.width(), dialog.screen()->availableGeometry().width() * 9 / 10)
            << "columns " << columnsWidth << " wide in a view of " << view->viewport()->width();
    }
    const QStringList expected{shortName, QStringLiteral("4 バイト"), type, QStringLiteral("2024/03/05 14:07")};
    EXPECT_EQ(RowTexts(dialog, shortName).join(QStringLiteral(" | ")).toStdString(),
              expected.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(RowTexts(dialog, QStringLiteral("old")).value(2).toStdString(), "フォルダー");
}

} // namespace trainer_testing
