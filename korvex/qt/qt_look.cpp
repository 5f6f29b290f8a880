/*
 * Turns the trainer's colours and fonts into Qt ones. One fixed table of system colours is the
 * base: the palette is filled from it, and colour values that name a system colour are looked up
 * in it instead of being unpacked. A control whose font has an empty face takes the form's font as
 * a whole, and its text colour follows the same test, so both come from one source. No state is
 * kept between calls.
 */
#include "qt_look.h"

#include <QFontMetricsF>

#include <algorithm>

namespace korvex {

QColor ClassicColour(SystemColour colour)
{
    switch (colour) {
    case SystemColour::ButtonFace: return QColor(212, 208, 200);
    case SystemColour::ButtonHighlight: return QColor(255, 255, 255);
    case SystemColour::ButtonShadow: return QColor(128, 128, 128);
    case SystemColour::DarkShadow: return QColor(64, 64, 64);
    case SystemColour::Light: return QColor(212, 208, 200);
    case SystemColour::ButtonText: return QColor(0, 0, 0);
    case SystemColour::Window: return QColor(255, 255, 255);
    case SystemColour::WindowText: return QColor(0, 0, 0);
    case SystemColour::WindowFrame: return QColor(0, 0, 0);
    case SystemColour::Highlight: return QColor(10, 36, 106);
    case SystemColour::HighlightText: return QColor(255, 255, 255);
    case SystemColour::GrayText: return QColor(128, 128, 128);
    case SystemColour::InfoBackground: return QColor(255, 255, 225);
    case SystemColour::InfoText: return QColor(0, 0, 0);
    case SystemColour::ActiveCaption: return QColor(10, 36, 106);
    case SystemColour::GradientActiveCaption: return QColor(166, 202, 240);
    case SystemColour::CaptionText: return QColor(255, 255, 255);
    }
    // Each enumerator has its own case, so only a value cast from outside the enumeration ends
    // here, as black.
    return QColor(0, 0, 0);
}

QPalette ClassicPalette()
{
    struct Role {
        QPalette::ColorRole role;
        SystemColour colour;
    };
    constexpr Role kRoles[] = {
        {QPalette::Window, SystemColour::ButtonFace},
        {QPalette::WindowText, SystemColour::WindowText},
        {QPalette::Base, SystemColour::Window},
        {QPalette::AlternateBase, SystemColour::ButtonFace},
        {QPalette::Text, SystemColour::WindowText},
        {QPalette::Button, SystemColour::ButtonFace},
        {QPalette::ButtonText, SystemColour::ButtonText},
        {QPalette::Light, SystemColour::ButtonHighlight},
        {QPalette::Midlight, SystemColour::Light},
        {QPalette::Mid, SystemColour::ButtonShadow},
        {QPalette::Dark, SystemColour::ButtonShadow},
        {QPalette::Shadow, SystemColour::DarkShadow},
        {QPalette::Highlight, SystemColour::Highlight},
        {QPalette::HighlightedText, SystemColour::HighlightText},
        {QPalette::ToolTipBase, SystemColour::InfoBackground},
        {QPalette::ToolTipText, SystemColour::InfoText},
        {QPalette::PlaceholderText, SystemColour::GrayText},
    };
    QPalette palette;
    for (const Role& r : kRoles) palette.setColor(r.role, ClassicColour(r.colour));
    // The loop above sets a role for all colour groups at once, so the grey for disabled text has
    // to come after it or it would be overwritten.
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, text, ClassicColour(SystemColour::GrayText));
    return palette;
}

QColor ToQColor(Colour colour)
{
    // These two values have to be caught before the channels are unpacked, or their bits would be
    // read as an ordinary colour.
    if (colour == kButtonFaceColour) return ClassicColour(SystemColour::ButtonFace);
    if (colour == kWindowTextColour) return ClassicColour(SystemColour::WindowText);
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0. Bits above the third
    // byte are dropped.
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
    // With an empty face the control's own size and boldness are ignored too, not just the missing
    // name.
    const Font& source = font.face.empty() ? formFont : font;
    QFont result(DesktopFontFamily(source.face));
    int pixels = source.pixels > 0 ? source.pixels : 12;
    // The cap tests the trainer's face name, not the desktop family: "Terminal" at 24 pixels
    // becomes 20, while another face mapped to IPAGothic stays at 24.
    if (source.face == "Terminal") pixels = std::min(pixels, kTerminalLargestPixels);
    result.setPixelSize(pixels);
    result.setBold(source.bold);
    return result;
}

QColor FontColour(const Font& font, const Font& formFont)
{
    return ToQColor(font.face.empty() ? formFont.colour : font.colour);
}

QFont FitFontToWidth(QFont font, const QString& text, int width)
{
    constexpr int kSmallestPixels = 8;
    // At 8 pixels the loop stops without measuring, so a very long text can still be wider than
    // asked. A font sized in points reports a pixel size of -1 and comes back unchanged.
    while (font.pixelSize() > kSmallestPixels && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace korvex
