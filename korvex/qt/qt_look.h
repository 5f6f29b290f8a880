#pragma once

#include "forms/component.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace korvex {

// A colour of the trainer (0x00BBGGRR or one of the system-colour stand-ins) as Qt draws it.
QColor ToQColor(Colour colour, const QPalette& palette);

// The desktop font that stands in for a face of the trainer: "Terminal" is a fixed-pitch face and
// the prompts shown in it are Japanese, so it needs a fixed-pitch face with Japanese glyphs.
QString DesktopFontFamily(const std::string& face);

// The font of a control; an empty face takes the form's font, as controls do by default.
QFont ToQFont(const Font& font, const Font& formFont);
// The text colour of a control's font, taken from the form's font like the rest.
QColor FontColour(const Font& font, const Font& formFont, const QPalette& palette);

// The font, made smaller pixel by pixel (down to 8 pixels) until the text fits the width. The
// desktop's stand-ins for the trainer's faces run wider than the originals, and a caption cut off
// at a panel's bevels would hide part of a prompt.
QFont FitFontToWidth(QFont font, const QString& text, int width);

} // namespace korvex
