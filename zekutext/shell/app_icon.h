#pragma once

#include <QIcon>

namespace zekutext {

// The program's icon, 32 x 32 and 16 x 16: a key cap with a Z on it.
QIcon MakeAppIcon();

} // namespace zekutext
