#pragma once

#include <QIcon>

namespace trainers {

// What the desktop knows a program by: its entry's file name without ".desktop" (its AppStream
// component ID) and the name of its installed icon.
struct DesktopEntry {
    const char* id;
    const char* iconName;
};

inline constexpr DesktopEntry kKorvexEntry{"io.github.korvex_zekutext.korvex", "korvex"};
inline constexpr DesktopEntry kZekutextEntry{"io.github.korvex_zekutext.zekutext", "zekutext"};

// The sizes a window's icon carries: the window manager shows it small, and a desktop that shows it
// larger takes the installed icon of the entry.
inline constexpr int kWindowIconSizes[] = {16, 22, 24, 32, 48, 64};

// Makes the running program one with its desktop entry: the application name is the class of its
// windows (WM_CLASS), task bars and Wayland match the windows to the entry, the windows take its
// installed icon (the built-in picture where none is installed), and Qt's own
// dialogs speak Japanese like the rest of the program. The trainer and its progress window opened
// on its own start alike, so that the desktop takes them for one program.
// The windows show the built-in picture at once; the icon theme is searched for the installed icon
// only once the first window has been drawn, so that the search does not hold up the first frame,
// and only where a theme has a file of that name; the windows take it at kWindowIconSizes.
void FitDesktop(const char* applicationName, const DesktopEntry& entry, const QIcon& builtInIcon);

// Loads Qt's own Japanese texts, whatever the locale, once per application; false when they are
// not installed.
bool LoadQtJapanese();

} // namespace trainers
