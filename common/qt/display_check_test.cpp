/*
 * Runs the choice of platforms and the Wayland probe over tables of made-up variables, handed in
 * as arguments so that the environment of the test run has no say. The probe meets real sockets,
 * which ListeningSocket opens in a temporary folder. A failed row prints its variables and the
 * loop goes on to the next.
 */
#include "common/qt/display_check.h"

#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace trainers {
namespace {

using Kinds = std::vector<DisplayKind>;
constexpr DisplayKind X11 = DisplayKind::X11;
constexpr DisplayKind Wayland = DisplayKind::Wayland;
constexpr DisplayKind OwnScreen = DisplayKind::OwnScreen;

TEST(DisplayCheckTest, TriesThePlatformsQtWould)
{
    struct Case {
        const char* qpaPlatform;
        const char* desktopType;
        const char* waylandDisplay;
        Kinds expected;
    };
    // The first five rows leave QT_QPA_PLATFORM unset or empty, so the other two variables decide;
    // in the rest it overrules them. In the last row the options after ':' are dropped, the empty
    // entry between the semicolons is skipped, and vnc, being neither xcb nor wayland, counts as
    // OwnScreen.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, {X11}},
        {nullptr, "tty", "", {X11}},
        {nullptr, "wayland", nullptr, {Wayland, X11}},
        {nullptr, "x11", "wayland-1", {Wayland, X11}},
        {"", "wayland", nullptr, {Wayland, X11}}, // empty is not set
        {"offscreen", "wayland", "wayland-0", {OwnScreen}},
        {"XCB", "wayland", "wayland-0", {X11}},
        {"wayland-egl;xcb", nullptr, nullptr, {Wayland, X11}},
        {"xcb:option=1;;vnc:size=800x600", nullptr, nullptr, {X11, OwnScreen}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplaysQtWouldTry(c.qpaPlatform, c.desktopType, c.waylandDisplay), c.expected)
            << "QT_QPA_PLATFORM=" << (c.qpaPlatform ? c.qpaPlatform : "(unset)")
            << " XDG_SESSION_TYPE=" << (c.desktopType ? c.desktopType : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
}

// A socket that listens as a compositor's does, closed with the object.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // Nothing accepts the connections: a connect succeeds as soon as the socket listens and
        // waits in its queue. The cases below make two to wayland-7 and one to wayland-0, within
        // the 4 asked for.
        listening_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 4) == 0;
    }
    ~ListeningSocket() { close(fd_); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool listening() const { return listening_; }

private:
    // Owned by this object; a copy would close the same descriptor twice, hence no copying.
    int fd_;
    bool listening_ = false;
};

TEST(DisplayCheckTest, FindsTheCompositorWhereTheWaylandLibraryWouldLook)
{
    // Declared before the sockets, so that it is destroyed after them.
    const trainer_testing::TempFolder runtime;
    const std::string folder = runtime.path().string();
    const ListeningSocket named(folder + "/wayland-7");
    const ListeningSocket byDefault(folder + "/wayland-0");
    ASSERT_TRUE(named.listening() && byDefault.listening());
    // A plain file: the path exists, but a connect to it is refused.
    trainer_testing::WriteFileBytes(runtime.path() / "not-a-socket", "");

    struct Case {
        const char* waylandDisplay;
        const char* runtimeDir;
        const char* waylandSocket;
        bool answers;
    };
    // Kept in a variable, as is the folder, because the table holds bare pointers into the
    // strings.
    const std::string absolute = folder + "/wayland-7";
    const Case cases[] = {
        {"wayland-7", folder.c_str(), nullptr, true},
        {absolute.c_str(), nullptr, nullptr, true},
        {nullptr, folder.c_str(), nullptr, true}, // wayland-0
        {"wayland-8", folder.c_str(), nullptr, false},
        {"wayland-7", nullptr, nullptr, false}, // a name needs XDG_RUNTIME_DIR
        {"not-a-socket", folder.c_str(), nullptr, false},
        {"", folder.c_str(), nullptr, false},
        {"wayland-8", folder.c_str(), "5", true}, // a socket handed over is not probed
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaylandCompositorAnswers(c.waylandDisplay, c.runtimeDir, c.waylandSocket), c.answers)
            << "WAYLAND_DISPLAY=" << (c.waylandDisplay ? c.waylandDisplay : "(unset)")
            << " XDG_RUNTIME_DIR=" << (c.runtimeDir ? c.runtimeDir : "(unset)")
            << " WAYLAND_SOCKET=" << (c.waylandSocket ? c.waylandSocket : "(unset)");
}

} // namespace
} // namespace trainers
