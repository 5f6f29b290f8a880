/*
 * Builds the modal version box in its constructor: the Shift-JIS texts pass through FromSjis,
 * MakeAppIcon supplies the picture, and a grid places icon, texts and button in three columns. The
 * widgets are children of the dialog and are deleted with it.
 */
#include "about_dialog.h"

#include "app_icon.h"
#include "shell_texts.h"
#include "sjis_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zekutext {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(FromSjis(kAboutCaption));
    setModal(true);
    QFont dialogFont;
    // The second family stands in where the first is not installed.
    dialogFont.setFamilies({FromSjis(kAboutFontFace), QStringLiteral("IPAPGothic")});
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    auto* icon = new QLabel(this);
    icon->setPixmap(MakeAppIcon().pixmap(32, 32));
    auto* version = new QLabel(FromSjis(kAboutVersion), this);
    auto* copyright = new QLabel(QStringLiteral("Copyright (C) 2024 the zekutext authors"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(copyright, 1, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    // Holds the dialog at its size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace zekutext
