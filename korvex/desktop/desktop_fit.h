#pragma once

#include <QIcon>

namespace korvex {

// The name of the desktop entry and of the icon that an installed trainer brings.
inline constexpr char kDesktopName[] = "korvex";

// Makes the running program one with its desktop entry: task bars and Wayland match the windows to
// korvex.desktop, the windows take the installed icon (the built-in picture where none is
// installed), and Qt's own dialogs speak Japanese like the rest of the trainer.
void FitDesktop(const QIcon& builtInIcon);

// Loads Qt's own Japanese texts, whatever the locale; false when they are not installed.
bool LoadQtJapanese();

} // namespace korvex
