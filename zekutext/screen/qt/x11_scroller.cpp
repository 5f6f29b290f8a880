#include "x11_scroller.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <optional>

#ifdef ZEKUTEXT_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace zekutext {

#ifdef ZEKUTEXT_WITH_XCB

// The copies' graphics context, and the exposure events the server answers a copy with: where
// the source of a copy was covered by another window (on a desktop without a compositor), the
// server cannot fill the destination, and only these events say so. An expose of the uncovered
// window would not, since the destination itself was never covered.
//
// Those events come after the key that scrolled has been shown, and until they are handled the
// rows the copy could not fill show stale pixels. So the window is watched too: only while the
// server has said that nothing covers any of it (no other window, no edge of the screen) does a
// scroll copy on the server; otherwise the scrolled pixels are sent, and the window is right at
// once. The events still repair a window that another one covers while a key is being drawn.
struct X11Scroller::Connection final : QAbstractNativeEventFilter {
    xcb_connection_t* xcb = nullptr;
    xcb_gcontext_t gc = 0;
    xcb_window_t gcWindow = 0;
    std::function<void(const QRect&)> showUncopied;
    xcb_window_t watched = 0;
    bool unobscured = false; // what the server last said of the watched window
    // A copy of the whole window onto itself, which changes no pixel: the server answers it with
    // exposures exactly when something covers part of the window. It tells how the window lies
    // when the watch begins, since the server reports only changes after that.
    std::optional<std::uint16_t> probe;

    ~Connection() override
    {
        if (gc != 0) xcb_free_gc(xcb, gc);
    }
    xcb_gcontext_t ContextFor(xcb_window_t window)
    {
        if (gc != 0 && gcWindow == window) return gc;
        if (gc != 0) xcb_free_gc(xcb, gc);
        gc = xcb_generate_id(xcb);
        const std::uint32_t exposures = 1;
        xcb_create_gc(xcb, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
        gcWindow = window;
        return gc;
    }
    void Watch(xcb_window_t window)
    {
        if (window == watched) return;
        watched = window;
        unobscured = false;
        probe.reset();
        const auto attributesAsked = xcb_get_window_attributes(xcb, window);
        const auto geometryAsked = xcb_get_geometry(xcb, window);
        auto* attributes = xcb_get_window_attributes_reply(xcb, attributesAsked, nullptr);
        auto* geometry = xcb_get_geometry_reply(xcb, geometryAsked, nullptr);
        if (attributes != nullptr && geometry != nullptr) {
            // The toolkit's own events, and the changes of what covers the window besides.
            const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
            xcb_change_window_attributes(xcb, window, XCB_CW_EVENT_MASK, &mask);
            probe = static_cast<std::uint16_t>(
                xcb_copy_area(xcb, window, window, ContextFor(window), 0, 0, 0, 0, geometry->width, geometry->height)
                    .sequence);
            xcb_flush(xcb);
        }
        std::free(attributes);
        std::free(geometry);
    }
    bool IsProbe(std::uint16_t sequence) const { return probe.has_value() && *probe == sequence; }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_VISIBILITY_NOTIFY: {
            const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
            if (watched == 0 || visibility->window != watched) return false;
            unobscured = visibility->state == XCB_VISIBILITY_UNOBSCURED;
            return true;
        }
        case XCB_GRAPHICS_EXPOSURE: {
            const auto* exposure = reinterpret_cast<const xcb_graphics_exposure_event_t*>(event);
            if (gc == 0 || exposure->drawable != gcWindow) return false;
            if (IsProbe(exposure->sequence)) {
                unobscured = false;
                if (exposure->count == 0) probe.reset();
            } else if (showUncopied) {
                showUncopied(QRect(exposure->x, exposure->y, exposure->width, exposure->height));
            }
            return true;
        }
        case XCB_NO_EXPOSURE: { // the copy filled everything
            const auto* none = reinterpret_cast<const xcb_no_exposure_event_t*>(event);
            if (gc == 0 || none->drawable != gcWindow) return false;
            if (IsProbe(none->sequence)) {
                unobscured = true;
                probe.reset();
            }
            return true;
        }
        default: return false;
        }
    }
    // Waits until the server has handled every request sent so far, the reads of the shared
    // memory behind the backing store among them.
    void Sync() { std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr)); }
};

std::unique_ptr<X11Scroller> X11Scroller::ForThisApplication()
{
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->xcb = x11->connection();
    qApp->installNativeEventFilter(connection.get()); // the filter leaves the application with it
    return std::unique_ptr<X11Scroller>(new X11Scroller(std::move(connection)));
}

bool X11Scroller::MoveOnScreen(const QRect& area, int dy)
{
    if (window_ == nullptr || !window_->isExposed()) return false;
    const auto window = static_cast<xcb_window_t>(window_->winId());
    if (connection_->watched != window || !connection_->unobscured) return false;
    // The backing store's pixels are shared with the server, which may still be reading those of
    // the last paint; the surface moves them in memory right after this.
    if (!synced_) connection_->Sync();
    synced_ = true;
    const QRect from = area.translated(origin_);
    xcb_copy_area(connection_->xcb, window, window, connection_->ContextFor(window),
                  static_cast<std::int16_t>(from.x()), static_cast<std::int16_t>(from.y()),
                  static_cast<std::int16_t>(from.x()), static_cast<std::int16_t>(from.y() + dy),
                  static_cast<std::uint16_t>(from.width()), static_cast<std::uint16_t>(from.height()));
    // The server copies while the surface moves the same pixels in its memory.
    xcb_flush(connection_->xcb);
    return true;
}

void X11Scroller::OnUncopied(std::function<void(const QRect&)> show) { connection_->showUncopied = std::move(show); }

void X11Scroller::Watch()
{
    if (window_ != nullptr && window_->handle() != nullptr)
        connection_->Watch(static_cast<xcb_window_t>(window_->winId()));
}

#else

struct X11Scroller::Connection {};

std::unique_ptr<X11Scroller> X11Scroller::ForThisApplication() { return nullptr; }

bool X11Scroller::MoveOnScreen(const QRect&, int) { return false; }

void X11Scroller::OnUncopied(std::function<void(const QRect&)>) {}

void X11Scroller::Watch() {}

#endif

X11Scroller::X11Scroller(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Scroller::~X11Scroller() = default;

void X11Scroller::Aim(QWindow* window, QPoint origin)
{
    window_ = window;
    origin_ = origin;
    synced_ = false;
    Watch();
}

} // namespace zekutext
