/*
 * Runs FitDesktop under an English default locale and checks the desktop name, the window icon and
 * the Japanese texts of Qt's dialogs.
 */
#include "desktop_fit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(DesktopFitTest, NamesTheEntryAndSpeaksJapaneseInQtsDialogs)
{
    int argc = 1;
    char name[] = "korvex_desktop_test";
    char* argv[] = {name, nullptr};
    // Has to exist before the pixmap, and before FitDesktop, whose translator is parented to the
    // application instance and installed in it.
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English)); // a desktop in another language

    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    FitDesktop(QIcon(picture));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("korvex"));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}

} // namespace
} // namespace korvex
