#include "common/qt/japanese_file_dialog.h"

#include "common/qt/desktop_fit.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/file_dialog_checks.h"

#include <QFileDialog>

#include <gtest/gtest.h>

namespace trainers {
namespace {

// Run also in an English and a neutral locale on a GNOME desktop, whose own dialog and type names
// speak English.
TEST(JapaneseFileDialogTest, QtsOwnDialogWithJapaneseTextsDatesTypesAndFittingColumns)
{
    ASSERT_TRUE(LoadQtJapanese());
    trainer_testing::DialogFolder folder;
    QFileDialog dialog(nullptr, QStringLiteral("開く"), folder.path(), QStringLiteral("CSV (*.csv)"));
    MakeFileDialogJapanese(dialog);
    trainer_testing::WithFileDialog([&] { dialog.exec(); }, trainer_testing::DialogFolder::kEntries,
                                    [&](QFileDialog& shown) {
                                        ASSERT_EQ(&shown, &dialog);
                                        trainer_testing::ExpectJapaneseDialog(shown, QStringLiteral("runs.csv"),
                                                                              QStringLiteral("CSV ファイル"));
                                    });
}

} // namespace
} // namespace trainers
