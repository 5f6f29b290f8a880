#include "common/qt/desktop_fit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace trainers {
namespace {

constexpr char kJapaneseTranslator[] = "trainersQtJapanese";
constexpr char kIconLookup[] = "trainersInstalledIconLookup";

// Whether a file of the icon is in a folder.
bool HasIconFile(const QString& folder, const QString& iconName)
{
    for (const char* suffix : {".png", ".svg", ".xpm"})
        if (QFileInfo::exists(folder + QLatin1Char('/') + iconName + QLatin1String(suffix))) return true;
    return false;
}

// Whether any icon theme, or the folders searched after them, has a file of the icon, in the
// layouts themes use: THEME/SIZE/apps/NAME and THEME/apps/SIZE/NAME. Without one the theme's own
// search is left out: it reads and parses the index of the theme and of those it inherits
// (hicolor's alone has some 650 folders: a megabyte and several milliseconds), only to find nothing.
bool MayBeInstalled(const QString& iconName)
{
    for (const QString& folder : QIcon::fallbackSearchPaths())
        if (HasIconFile(folder, iconName)) return true;
    constexpr QDir::Filters kFolders = QDir::Dirs | QDir::NoDotAndDotDot;
    for (const QString& root : QIcon::themeSearchPaths()) {
        const QDir themes(root);
        for (const QString& theme : themes.entryList(kFolders)) {
            const QDir folder(themes.filePath(theme));
            for (const QString& size : folder.entryList(kFolders))
                if (HasIconFile(folder.filePath(size + QLatin1String("/apps")), iconName)) return true;
            const QDir apps(folder.filePath(QStringLiteral("apps")));
            for (const QString& size : apps.entryList(kFolders))
                if (HasIconFile(apps.filePath(size), iconName)) return true;
        }
    }
    return false;
}

// The installed icon at the sizes the window carries. Taken whole, a theme's icon would send every
// size it has, up to 256 or 512 pixels, to the window system with each window and keep them all.
QIcon SmallIcon(const QIcon& installed)
{
    QIcon small;
    for (const int size : kWindowIconSizes) small.addPixmap(installed.pixmap(QSize(size, size), 1.0));
    return small;
}

// Waits for the first window to be drawn and then gives the windows the installed icon, where the
// icon theme has one. Searching the theme reads its index and folders: that waits until the
// learner sees the window.
class InstalledIconLookup final : public QObject {
public:
    InstalledIconLookup(const char* iconName, QObject* parent)
        : QObject(parent), iconName_(QString::fromLatin1(iconName))
    {
        setObjectName(QLatin1String(kIconLookup));
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window draws on its first expose; the timer runs once that has been handled.
        if (event->type() == QEvent::Expose && watched->isWindowType() && !scheduled_) {
            scheduled_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const QIcon installed = MayBeInstalled(iconName_) ? QIcon::fromTheme(iconName_) : QIcon();
                if (!installed.isNull()) QGuiApplication::setWindowIcon(SmallIcon(installed));
                deleteLater();
            });
        }
        return false;
    }

private:
    QString iconName_;
    bool scheduled_ = false;
};

} // namespace

void FitDesktop(const char* applicationName, const DesktopEntry& entry, const QIcon& builtInIcon)
{
    QCoreApplication::setApplicationName(QString::fromUtf8(applicationName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(entry.id));
    QGuiApplication::setWindowIcon(builtInIcon);
    QCoreApplication* application = QCoreApplication::instance();
    delete application->findChild<QObject*>(QLatin1String(kIconLookup), Qt::FindDirectChildrenOnly);
    new InstalledIconLookup(entry.iconName, application);
    LoadQtJapanese();
}

bool LoadQtJapanese()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application->findChild<QTranslator*>(QLatin1String(kJapaneseTranslator), Qt::FindDirectChildrenOnly))
        return true;
    // The learner's desktop may speak any language; the programs speak Japanese in every one, so
    // the texts are loaded by name and not by the system's locale.
    auto* translator = new QTranslator(application);
    translator->setObjectName(QLatin1String(kJapaneseTranslator));
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace trainers
