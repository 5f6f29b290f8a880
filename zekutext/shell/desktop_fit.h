#pragma once

#include <QIcon>

namespace zekutext {

// The name of the desktop entry and of the icon that the installed program brings.
inline constexpr char kDesktopName[] = "zekutext";

// Makes the running program one with its desktop entry: task bars and Wayland match the windows to
// zekutext.desktop, the windows take the installed icon (the built-in picture where none is
// installed), and Qt's own dialogs speak Japanese like the rest of the program.
void FitDesktop(const QIcon& builtInIcon);

// Loads Qt's own Japanese texts, whatever the locale; false when they are not installed.
bool LoadQtJapanese();

} // namespace zekutext
