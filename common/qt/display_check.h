#pragma once

#include <vector>

namespace trainers {

// Qt ends the program with an abort and a page of plugin help when it finds no window system to
// show windows on. These checks ask the window systems Qt would try before it is started.

// Where a platform of Qt shows its windows.
enum class DisplayKind {
    X11,
    Wayland,
    OwnScreen, // offscreen, a VNC server, the frame buffer...: nothing of the desktop to reach
};

// The platforms Qt tries in turn for this environment: those QT_QPA_PLATFORM names ("a;b", each
// maybe with ":options"), or without it Wayland where XDG_SESSION_TYPE or WAYLAND_DISPLAY says so, then
// X11. Null pointers stand for variables that are not set.
std::vector<DisplayKind> DisplaysQtWouldTry(const char* qpaPlatform, const char* desktopType,
                                            const char* waylandDisplay);

// Whether a Wayland compositor accepts a connection where the Wayland client library would look
// for it: WAYLAND_DISPLAY ("wayland-0" when not set), a path or a name in XDG_RUNTIME_DIR. A socket
// handed over in WAYLAND_SOCKET is taken as answering: connecting would use it up.
bool WaylandCompositorAnswers(const char* waylandDisplay, const char* runtimeDir, const char* waylandSocket);

// Whether the X server of DISPLAY accepts a connection, its authorisation included.
bool XServerAnswers();

// Whether one of the platforms Qt would try for the environment of the process can show windows.
bool QtCanShowWindows();

// Says on stderr, in one line after the program's name, that no display can be reached, and returns
// false, where Qt could show no window; true otherwise.
bool CheckDisplay(const char* program);

} // namespace trainers
