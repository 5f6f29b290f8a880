#pragma once

#include <QIcon>

namespace trainers {

// Makes the running program one with its desktop entry: task bars and Wayland match the windows to
// `desktopName`.desktop, the windows take the installed icon of that name (the built-in picture
// where none is installed), and Qt's own dialogs speak Japanese like the rest of the program.
void FitDesktop(const char* desktopName, const QIcon& builtInIcon);

// Loads Qt's own Japanese texts, whatever the locale; false when they are not installed.
bool LoadQtJapanese();

} // namespace trainers
