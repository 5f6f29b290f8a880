/*
 * Times keys from outside the programs under test: it fakes key presses through XTEST and reads
 * the DAMAGE events that the X server sends when a watched window is drawn. Open must succeed
 * first; Watch then gives each window the index that the other methods take. All waiting goes
 * through NextReport, which removes events from the one queue of the connection, so a report
 * consumed by one wait is not seen by a later one.
 */
#include "x_key_timer.h"

#include <xcb/xtest.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace zekutext::latency {
namespace {

// xcb hands out replies allocated with malloc, so they are released with free; a failed request
// leaves the pointer null.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Owned(T* reply) { return Reply<T>(reply, &std::free); }

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE stands
    // for a failed request.
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

std::unique_ptr<XKeyTimer> XKeyTimer::Open(const char* display, std::string& error)
{
    int screenNumber = 0;
    // xcb_connect gives a connection object even on failure, and that too has to be released with
    // xcb_disconnect.
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        error = std::string("cannot connect to the X display ") + (display ? display : "");
        return nullptr;
    }
    // Both replies belong to the connection: they must not be freed here, nor read after
    // xcb_disconnect.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present) {
        xcb_disconnect(connection);
        error = "the X server has no DAMAGE or no XTEST extension";
        return nullptr;
    }
    // The server answers damage requests only from a client that has asked for the version.
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    // The server assigns event numbers to extensions at run time, so the damage event is known
    // only as an offset from the first one.
    std::unique_ptr<XKeyTimer> timer(new XKeyTimer(connection, damage->first_event + XCB_DAMAGE_NOTIFY));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    timer->root_ = screens.data->root;
    return timer;
}

XKeyTimer::XKeyTimer(xcb_connection_t* connection, int damageEvent)
    : connection_(connection), root_(XCB_WINDOW_NONE), damageEvent_(damageEvent)
{
}

XKeyTimer::~XKeyTimer()
{
    for (const Watched& watched : windows_) xcb_damage_destroy(connection_, watched.damage);
    xcb_disconnect(connection_);
}

// Looks through the direct children of the root window for a visible one whose _NET_WM_PID is the
// given process. It searches at least once, then every 50 ms until the timeout, since the program
// may still be starting.
xcb_window_t XKeyTimer::FindWindow(pid_t pid, Ms timeout)
{
    const xcb_atom_t pidAtom = InternAtom(connection_, "_NET_WM_PID");
    const Clock::time_point deadline = Clock::now() + timeout;
    do {
        auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; i < count; ++i) {
            auto attributes = Owned(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            // A window may vanish after the tree was read; it then has no attributes and is passed
            // over.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            auto property = Owned(xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
            // Exactly four bytes make one 32-bit value; a window without the property has a length
            // of 0.
            if (property && xcb_get_property_value_length(property.get()) == 4 &&
                *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid))
                return children[i];
        }
        std::this_thread::sleep_for(Ms(50));
    } while (Clock::now() < deadline);
    return XCB_WINDOW_NONE;
}

int XKeyTimer::Watch(xcb_window_t window)
{
    const xcb_damage_damage_t damage = xcb_generate_id(connection_);
    // At this level the server reports each drawing without waiting for earlier damage to be
    // subtracted, so nothing has to be acknowledged between keys.
    xcb_damage_create(connection_, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
    windows_.push_back({window, damage});
    return static_cast<int>(windows_.size()) - 1;
}

bool XKeyTimer::Place(int window, int x, int y, int width, int height)
{
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
                               static_cast<uint32_t>(height)};
    xcb_configure_window(connection_, windows_[window].id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // The server handles requests in order, so this answer shows the geometry after the configure
    // request. It differs from the wish if the request was not carried out as sent, and the result
    // is then false.
    auto geometry =
        Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, windows_[window].id), nullptr));
    return geometry && geometry->x == x && geometry->y == y && geometry->width == width && geometry->height == height;
}

void XKeyTimer::Focus(int window)
{
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, windows_[window].id, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

// Gives the next report of a watched window, or one with a negative window index at the deadline
// or when the connection fails.
XKeyTimer::Report XKeyTimer::NextReport(Clock::time_point deadline)
{
    for (;;) {
        // The queue is emptied before poll sleeps, because xcb may already have read events from
        // the socket, and poll would not wake for those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Report report;
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7f) == damageEvent_) {
                const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                // The time at which the event is read here, so delivery from the server is part of
                // every measured time.
                report.at = Clock::now();
                report.pixels = static_cast<long long>(notify->area.width) * notify->area.height;
                for (std::size_t i = 0; i < windows_.size(); ++i)
                    if (windows_[i].damage == notify->damage) report.window = static_cast<int>(i);
            }
            std::free(event);
            if (report.window >= 0) return report;
        }
        const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection_)) return {};
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Rounded up, so that a deadline less than a millisecond away is not a busy loop.
        poll(&descriptor, 1, static_cast<int>(left) + 1);
    }
}

// Returns once no watched window has reported for the quiet time, and gives up early when another
// full quiet time would reach the limit. With 200 ms of quiet and a limit of 10000, a report at
// 9850 moves the end to 10050, and the wait stops at once.
void XKeyTimer::WaitQuiet(Ms quiet, Ms limit)
{
    const Clock::time_point end = Clock::now() + limit;
    Clock::time_point quietUntil = Clock::now() + quiet;
    while (quietUntil < end) {
        const Report report = NextReport(quietUntil);
        if (report.window < 0) return;
        quietUntil = report.at + quiet;
    }
}

std::optional<Clock::time_point> XKeyTimer::AwaitUnasked(int window, Ms limit)
{
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
        // Reports of the other windows are taken from the queue and dropped.
        const Report report = NextReport(end);
        if (report.window < 0) return std::nullopt;
        if (report.window == window) return report.at;
    }
}

xcb_keycode_t XKeyTimer::KeycodeOf(xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = Owned(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
    if (!mapping) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Compares only the first keysym of each key, the one without modifiers, so a character that
    // needs Shift is normally not found. The result 0 is free as a failure value, since X keycodes
    // start at 8.
    for (int i = 0; i < count; ++i)
        if (keysyms[i * mapping->keysyms_per_keycode] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + i);
    return 0;
}

KeyDamage XKeyTimer::PressKey(int window, xcb_keysym_t keysym, Ms quiet, Ms limit)
{
    // Looked up before the clock starts, so that this round trip to the server does not count as
    // latency.
    const xcb_keycode_t keycode = KeycodeOf(keysym);
    KeyDamage result;
    if (keycode == 0) return result;
    const Clock::time_point sent = Clock::now();
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(connection_);
    // Released at once, so the key does not start to repeat and its next press counts as a new
    // one.
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(connection_);
    const Clock::time_point end = sent + limit;
    // The first report may take the whole limit; after that each one allows only the quiet time.
    // With 60 ms of quiet, reports at 5 and 12 ms end the wait at 72, and the latency is 12.
    Clock::time_point quietUntil = end;
    while (Clock::now() < quietUntil) {
        const Report report = NextReport(quietUntil);
        if (report.window < 0) break;
        if (report.window != window) continue;
        result.damaged = true;
        result.lastAt = report.at;
        ++result.reports;
        // A sum over the reports, so an area drawn twice counts twice.
        result.pixels += report.pixels;
        quietUntil = std::min(end, report.at + quiet);
    }
    if (result.damaged) result.lastMs = std::chrono::duration<double, std::milli>(result.lastAt - sent).count();
    return result;
}

// On failure the pair comes back without its timer, which is what callers test; the reason has
// been printed by then.
WatchedPair WatchProgramAndFloor(pid_t program, pid_t floor, const char* tool, const char* programName)
{
    WatchedPair pair;
    std::string error;
    std::unique_ptr<XKeyTimer> x = XKeyTimer::Open(nullptr, error);
    if (!x) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return pair;
    }
    const xcb_window_t programWindow = x->FindWindow(program, Ms(20000));
    const xcb_window_t floorWindow = x->FindWindow(floor, Ms(20000));
    if (programWindow == XCB_WINDOW_NONE || floorWindow == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "%s: no window of %s\n", tool,
                     programWindow == XCB_WINDOW_NONE ? programName : "the floor");
        return pair;
    }
    pair.program = x->Watch(programWindow);
    pair.floor = x->Watch(floorWindow);
    // Handed over last, after both windows are watched, so a pair with a timer has both indices
    // set.
    pair.x = std::move(x);
    return pair;
}

} // namespace zekutext::latency
