#pragma once

#include <QIcon>
#include <QImage>

namespace zekutext {

// The sizes at which the icon is drawn for the window and the desktop's icon theme.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon, size x size pixels: a key cap with a Z on it.
QImage DrawAppIconPicture(int size);

// The program's icon at every size of kAppIconSizes.
QIcon MakeAppIcon();

} // namespace zekutext
