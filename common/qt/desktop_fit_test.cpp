#include "common/qt/desktop_fit.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/temp_folder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <filesystem>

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

// The colour of the window icon's picture at 16 pixels.
QRgb WindowIconColour() { return QGuiApplication::windowIcon().pixmap(16, 16).toImage().pixel(8, 8); }

// The windows show the built-in picture at once and the installed icon once the first window has
// been drawn; where none is installed they keep the picture.
TEST(DesktopFitTest, TheInstalledIconReplacesTheBuiltInPictureAfterTheFirstFrame)
{
    trainer_testing::TempFolder themes;
    const std::filesystem::path theme = themes.path() / "hicolor";
    std::filesystem::create_directories(theme / "16x16/apps");
    trainer_testing::WriteFileBytes(theme / "index.theme", "[Icon Theme]\nName=hicolor\nDirectories=16x16/apps\n\n"
                                                           "[16x16/apps]\nSize=16\nType=Fixed\n");
    QImage installed(16, 16, QImage::Format_RGB32);
    installed.fill(Qt::blue);
    ASSERT_TRUE(installed.save(QString::fromStdString((theme / "16x16/apps/trainer.png").string())));
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.path().string())});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    struct Case {
        const char* iconName;
        QRgb shown; // after the first frame
    };
    for (const Case& c : {Case{"trainer", qRgb(0, 0, 255)}, Case{"not-installed", qRgb(255, 0, 0)}}) {
        SCOPED_TRACE(c.iconName);
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        FitDesktop("Trainer", DesktopEntry{"org.example.trainer", c.iconName}, QIcon(picture));
        EXPECT_EQ(WindowIconColour(), qRgb(255, 0, 0)); // before any window is drawn

        QWidget window;
        window.resize(64, 64);
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (WindowIconColour() != c.shown && waited.elapsed() < 5000) QCoreApplication::processEvents();
        EXPECT_EQ(WindowIconColour(), c.shown);
        EXPECT_EQ(window.windowIcon().pixmap(16, 16).toImage().pixel(8, 8), c.shown);
    }
    QIcon::setThemeName(QString());
}

} // namespace
} // namespace trainers
