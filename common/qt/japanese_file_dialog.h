#pragma once

class QFileDialog;
class QFileInfo;
class QString;

namespace trainers {

// Makes `dialog` speak Japanese on every desktop: Qt's own dialog instead of the desktop's (which
// speaks the system's language), dates and sizes written the Japanese way, file types named in
// Japanese instead of by the system's type database, and columns as wide as what they show.
// Qt's Japanese texts must be loaded before the dialog is made (LoadQtJapanese).
void MakeFileDialogJapanese(QFileDialog& dialog);

// The type of a file as the dialog names it: "フォルダー", "CSV ファイル", "ファイル".
QString JapaneseFileType(const QFileInfo& info);

} // namespace trainers
