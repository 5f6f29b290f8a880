#include "common/qt/desktop_fit.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/temp_folder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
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

// A theme of icons of one colour at the given sizes, found under `root` alone.
void MakeTheme(const std::filesystem::path& root, const char* name, const char* iconName,
               std::initializer_list<int> sizes)
{
    const std::filesystem::path theme = root / name;
    std::string directories, sections;
    for (const int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(theme / folder);
        directories += (directories.empty() ? "" : ",") + folder;
        sections += "\n[" + folder + "]\nSize=" + std::to_string(size) + "\nType=Fixed\n";
        QImage installed(size, size, QImage::Format_RGB32);
        installed.fill(Qt::blue);
        ASSERT_TRUE(installed.save(QString::fromStdString((theme / folder / iconName).string() + ".png")));
    }
    trainer_testing::WriteFileBytes(theme / "index.theme", "[Icon Theme]\nName=" + std::string(name) +
                                                               "\nDirectories=" + directories + "\n" + sections);
    QIcon::setThemeSearchPaths({QString::fromStdString(root.string())});
    QIcon::setThemeName(QString::fromLatin1(name));
}

// Shows a window and waits until the lookup of the installed icon has run.
void ShowAWindowAndAwaitTheLookup()
{
    QWidget window;
    window.resize(64, 64);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (QCoreApplication::instance()->findChild<QObject*>(QStringLiteral("trainersInstalledIconLookup")) &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents();
}

// The windows show the built-in picture at once and the installed icon once the first window has
// been drawn; where none is installed they keep the picture.
TEST(DesktopFitTest, TheInstalledIconReplacesTheBuiltInPictureAfterTheFirstFrame)
{
    trainer_testing::TempFolder themes;
    MakeTheme(themes.path(), "hicolor", "trainer", {16, 256});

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
        // Only the small sizes the window manager shows go to the window system, not the theme's largest.
        const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
        EXPECT_TRUE(std::all_of(sizes.begin(), sizes.end(), [](const QSize& s) { return s.width() <= 64; }));
    }
    QIcon::setThemeName(QString());
}

// Where no theme has a file of the icon, the themes' indexes are not read: the built-in picture
// stays without the cost of parsing them.
TEST(DesktopFitTest, NoThemeIndexIsReadWhereNoThemeHasTheIcon)
{
    trainer_testing::TempFolder themes;
    MakeTheme(themes.path(), "unread", "other-program", {16});
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (themes.path() / "unread/index.theme").c_str(), IN_OPEN), 0);

    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    FitDesktop("Trainer", DesktopEntry{"org.example.trainer", "not-installed"}, QIcon(picture));
    ShowAWindowAndAwaitTheLookup();
    EXPECT_EQ(WindowIconColour(), qRgb(255, 0, 0));
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the theme's index was opened";
    close(watch);
    QIcon::setThemeName(QString());
}

} // namespace
} // namespace trainers
