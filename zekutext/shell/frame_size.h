#pragma once

#include <QSize>

namespace zekutext {

// The size the main window opens in on a screen with this free area: the 640 x 400-dot screen at
// one and a half times its size with its one-pixel margins, or, where that takes more than nine
// tenths of the free area in either direction, as large as fits there in the same 8:5 shape.
QSize DefaultFrameSize(QSize available);

} // namespace zekutext
