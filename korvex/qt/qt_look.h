#pragma once

#include "forms/component.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace korvex {

// The system colours the forms name, and those their controls are drawn with.
enum class SystemColour {
    ButtonFace,
    ButtonHighlight, // the light edge of a raised bevel
    ButtonShadow,    // its dark edge
    DarkShadow,
    Light, // the inner light edge of a 3-D frame
    ButtonText,
    Window, // the inside of an edit field
    WindowText,
    WindowFrame, // a single-line border
    Highlight,
    HighlightText,
    GrayText,
    InfoBackground,
    InfoText,
    ActiveCaption,         // a caption runs from this colour on the left
    GradientActiveCaption, // to this one on the right
    CaptionText,
};

// A system colour in the classic scheme that the forms were drawn for: on its grey button face the
// white of the lesson guide and of the default finger colours stands out, whatever the desktop's
// own scheme is.
QColor ClassicColour(SystemColour colour);

// The palette of the trainer's windows, made of the classic system colours.
QPalette ClassicPalette();

// A colour of the trainer (0x00BBGGRR or one of the system-colour stand-ins) as Qt draws it.
QColor ToQColor(Colour colour);

// The desktop font that stands in for a face of the trainer: "Terminal" is a fixed-pitch face and
// the prompts shown in it are Japanese, so it needs a fixed-pitch face with Japanese glyphs.
QString DesktopFontFamily(const std::string& face);

// The largest pixel size at which the stand-in for "Terminal" is used. A line of the memo holds one
// piece of a practice text, 34 characters, in 361 pixels; the half-width cells of IPAGothic are
// half its pixel size wide, so at 20 pixels 34 of them take 340 pixels and fit.
constexpr int kTerminalLargestPixels = 20;

// The font of a control; an empty face takes the form's font, as controls do by default.
QFont ToQFont(const Font& font, const Font& formFont);
// The text colour of a control's font, taken from the form's font like the rest.
QColor FontColour(const Font& font, const Font& formFont);

// The font, made smaller pixel by pixel (down to 8 pixels) until the text fits the width. The
// desktop's stand-ins for the trainer's faces run wider than the originals, and a caption cut off
// at a panel's bevels would hide part of a prompt.
QFont FitFontToWidth(QFont font, const QString& text, int width);

} // namespace korvex
