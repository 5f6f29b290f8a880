#include "common/qt/desktop_fit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace trainers {

void FitDesktop(const char* desktopName, const QIcon& builtInIcon)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopName));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(desktopName), builtInIcon));
    LoadQtJapanese();
}

bool LoadQtJapanese()
{
    // The learner's desktop may speak any language; the programs speak Japanese in every one.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace trainers
