#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string_view>

namespace korvex {

// The 16 x 16 picture of a tool button, with its normal and greyed disabled look. Known names:
// tool, lesson, exercise, file, keyboard, exit, about, start, stop (a button's own name such as
// "btnStart" or "btnKeybord" finds its picture too), and logo, the about box's logo. An unknown
// name gives an empty icon.
QIcon ButtonPicture(std::string_view name);

// The picture alone, as drawn; an unknown name gives a null image.
QImage DrawButtonPicture(std::string_view name);

// The greyed look of a picture for a disabled button.
QImage GreyedPicture(const QImage& picture);

// The corners of the settings button's gear on the unit circle, a sixteenth of a turn apart.
struct GearCorner {
    double cos, sin;
};
extern const GearCorner kGearCorners[16];

// The 44 x 37 logo of the about box.
QPixmap LogoPicture();

// The sizes at which the program's icon is drawn for the window and the desktop's icon theme.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon, size x size pixels: the logo centred on a square.
QImage DrawAppIcon(int size);

} // namespace korvex
