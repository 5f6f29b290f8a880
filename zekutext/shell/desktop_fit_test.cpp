#include "desktop_fit.h"
#include "main_frame.h"
#include "test_application.h"
#include "zekutext_app.h"

#include "practice/testing/fixture_files.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace zekutext {
namespace {

TEST(DesktopFitTest, TheStartNamesTheEntryAndQtsDialogsSpeakJapanese)
{
    QLocale::setDefault(QLocale(QLocale::English)); // a desktop in another language
    testing::TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        CZekutextApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("zekutext")}));
        EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("zekutext"));
        EXPECT_FALSE(app.MainFrame()->windowIcon().isNull());
        app.SaveWithoutWindow();
    }
    std::filesystem::current_path(previous);

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
}

} // namespace
} // namespace zekutext
