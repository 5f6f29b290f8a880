#include "qt_look.h"

#include <QFontMetrics>

namespace korvex {

QColor ToQColor(Colour colour, const QPalette& palette)
{
    if (colour == kButtonFaceColour) return palette.color(QPalette::Button);
    if (colour == kWindowTextColour) return palette.color(QPalette::WindowText);
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QString DesktopFontFamily(const std::string& face)
{
    if (face == "Terminal") return QStringLiteral("IPAGothic");
    if (face == "ＭＳ Ｐゴシック") return QStringLiteral("IPAPGothic");
    if (face == "ＭＳ ゴシック") return QStringLiteral("IPAGothic");
    return QString::fromStdString(face);
}

QFont ToQFont(const Font& font, const Font& formFont)
{
    const Font& source = font.face.empty() ? formFont : font;
    QFont result(DesktopFontFamily(source.face));
    result.setPixelSize(source.pixels > 0 ? source.pixels : 12);
    result.setBold(source.bold);
    return result;
}

QColor FontColour(const Font& font, const Font& formFont, const QPalette& palette)
{
    return ToQColor(font.face.empty() ? formFont.colour : font.colour, palette);
}

QFont FitFontToWidth(QFont font, const QString& text, int width)
{
    constexpr int kSmallestPixels = 8;
    while (font.pixelSize() > kSmallestPixels && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace korvex
