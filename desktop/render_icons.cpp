// Writes the icons the program windows use into PNG files laid out as the desktop's icon theme:
//   render_icons THEME_FOLDER
// gives THEME_FOLDER/SIZExSIZE/apps/korvex.png and .../zekutext.png for every icon size.
#include "app_icon.h"
#include "button_pictures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

bool WriteIcons(const QDir& folder, const char* program, const std::function<QImage(int)>& draw, const auto& sizes)
{
    for (const int size : sizes) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(apps + QStringLiteral("/%1.png").arg(QLatin1String(program)));
        if (!folder.mkpath(apps) || !draw(size).save(path, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons THEME_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = WriteIcons(folder, "korvex", korvex::DrawAppIcon, korvex::kAppIconSizes) &&
                         WriteIcons(folder, "zekutext", zekutext::DrawAppIconPicture, zekutext::kAppIconSizes);
    return written ? 0 : 1;
}
