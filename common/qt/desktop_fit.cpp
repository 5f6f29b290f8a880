#include "common/qt/desktop_fit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace trainers {
namespace {

constexpr char kJapaneseTranslator[] = "trainersQtJapanese";

} // namespace

void FitDesktop(const char* applicationName, const DesktopEntry& entry, const QIcon& builtInIcon)
{
    QCoreApplication::setApplicationName(QString::fromUtf8(applicationName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(entry.id));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(entry.iconName), builtInIcon));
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
