#pragma once

#include "common/qt/desktop_fit.h"

#include <QIcon>
#include <QImage>

namespace zekutext {

// The sizes at which the icon is drawn for the desktop's icon theme.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The sizes the window itself carries; each is drawn at start and sent to the X server with the
// window.
using trainers::kWindowIconSizes;

// The program's icon, size x size pixels: a key cap with a Z on it.
QImage DrawAppIconPicture(int size);

// The program's icon at every size of kWindowIconSizes.
QIcon MakeAppIcon();

} // namespace zekutext
