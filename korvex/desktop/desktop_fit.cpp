#include "desktop_fit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvex {

void FitDesktop(const QIcon& builtInIcon)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopName));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kDesktopName), builtInIcon));
    LoadQtJapanese();
}

bool LoadQtJapanese()
{
    // The learner's desktop may speak any language; the trainer speaks Japanese in every one.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace korvex
