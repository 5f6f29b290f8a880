#include "common/qt/desktop_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace trainers {
namespace {

constexpr char kJapaneseTranslator[] = "trainersQtJapanese";
constexpr char kIconLookup[] = "trainersInstalledIconLookup";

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
                const QIcon installed = QIcon::fromTheme(iconName_);
                if (!installed.isNull()) QGuiApplication::setWindowIcon(installed);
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
