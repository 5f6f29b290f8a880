#include "main_frame.h"
#include "zekutext_app.h"

#include "practice/testing/fixture_files.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/entered_folder.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zekutext {
namespace {

TEST(DesktopFitTest, TheStartNamesTheEntryAndQtsDialogsSpeakJapanese)
{
    QLocale::setDefault(QLocale(QLocale::English)); // a desktop in another language
    trainer_testing::TempFolder dir;
    {
        const trainer_testing::EnteredFolder entered(dir.path());
        CZekutextApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("zekutext")}));
        EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("zekutext"));
        EXPECT_FALSE(app.mainFrame()->windowIcon().isNull());
        app.SaveWithoutWindow();
    }

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}

} // namespace
} // namespace zekutext
