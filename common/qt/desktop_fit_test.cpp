#include "common/qt/desktop_fit.h"

#include "trainer_testing/application_environment.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace trainers {
namespace {

TEST(DesktopFitTest, NamesTheEntryAndSpeaksJapaneseInQtsDialogs)
{
    QLocale::setDefault(QLocale(QLocale::English)); // a desktop in another language

    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    FitDesktop("Trainer", DesktopEntry{"org.example.trainer", "trainer"}, QIcon(picture));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Trainer"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.example.trainer"));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}

} // namespace
} // namespace trainers
