/*
 * Finds out, before Qt is started, whether one of the window systems it would try accepts a
 * connection. CheckDisplay relies on QtCanShowWindows, which reads the environment, has
 * DisplaysQtWouldTry turn it into an ordered list of kinds, and probes these until one answers.
 * Each probe opens a connection of its own and closes it again, so no state outlives a call. The
 * parsing and the Wayland probe get the variables as arguments; the X probe leaves DISPLAY to xcb.
 */
#include "common/qt/display_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace trainers {
namespace {

// Qt finds its platform plugins by name, whatever the case of the letters.
DisplayKind KindOfPlatform(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "xcb") return DisplayKind::X11;
    if (lower.starts_with("wayland")) return DisplayKind::Wayland; // wayland, wayland-egl...
    return DisplayKind::OwnScreen;
}

bool IsSet(const char* variable) { return variable && *variable; }

} // namespace

std::vector<DisplayKind> DisplaysQtWouldTry(const char* qpaPlatform, const char* desktopType,
                                            const char* waylandDisplay)
{
    std::vector<DisplayKind> kinds;
    if (IsSet(qpaPlatform)) {
        std::string_view rest(qpaPlatform);
        while (!rest.empty()) {
            // Without a further ';' find gives npos, cut here to the length of the rest, so the
            // last entry is taken whole.
            const std::size_t end = std::min(rest.find(';'), rest.size());
            const std::string_view entry = rest.substr(0, end);
            const std::string_view name = entry.substr(0, entry.find(':'));
            if (!name.empty()) kinds.push_back(KindOfPlatform(name));
            // Steps over the ';' too, but not past the end, which remove_prefix does not allow:
            // for "a;b" 2 characters go, then 1.
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return kinds;
    }
    if ((IsSet(desktopType) && std::strcmp(desktopType, "wayland") == 0) || IsSet(waylandDisplay))
        kinds.push_back(DisplayKind::Wayland);
    kinds.push_back(DisplayKind::X11);
    return kinds;
}

bool WaylandCompositorAnswers(const char* waylandDisplay, const char* runtimeDir, const char* waylandSocket)
{
    if (IsSet(waylandSocket)) return true;
    // Only a null pointer means the default name; an empty value stays empty, and connecting to
    // the folder itself then fails.
    const std::string name = waylandDisplay ? waylandDisplay : "wayland-0";
    std::string path;
    if (name.starts_with('/')) {
        path = name;
    } else {
        if (!IsSet(runtimeDir)) return false;
        path = std::string(runtimeDir) + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path leaves no room for the terminating zero copied with it, so it is
    // refused rather than cut.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

bool XServerAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error is asked for and the object
    // released either way.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool QtCanShowWindows()
{
    for (const DisplayKind kind : DisplaysQtWouldTry(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"),
                                                     std::getenv("WAYLAND_DISPLAY"))) {
        switch (kind) {
        case DisplayKind::OwnScreen: return true; // Qt decides; nothing to reach beforehand
        case DisplayKind::Wayland:
            if (WaylandCompositorAnswers(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"),
                                         std::getenv("WAYLAND_SOCKET")))
                return true;
            break;
        case DisplayKind::X11:
            if (XServerAnswers()) return true;
            break;
        }
    }
    return false;
}

bool CheckDisplay(const char* program)
{
    if (QtCanShowWindows()) return true;
    std::fprintf(stderr,
                 "%s: 画面（ディスプレイ）に接続できません。DISPLAY または WAYLAND_DISPLAY を確かめてください。\n",
                 program);
    return false;
}

} // namespace trainers
