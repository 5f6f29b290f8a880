#include "x11_scroller.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>

#ifdef ZEKUTEXT_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace zekutext {

#ifdef ZEKUTEXT_WITH_XCB

// The copies' graphics context, and the exposure events the server answers a copy with: where
// the source of a copy was covered by another window (on a desktop without a compositor), the
// server cannot fill the destination, and only these events say so. An expose of the uncovered
// window would not, since the destination itself was never covered.
struct X11Scroller::Connection final : QAbstractNativeEventFilter {
    xcb_connection_t* xcb = nullptr;
    xcb_gcontext_t gc = 0;
    xcb_window_t gcWindow = 0;
    std::function<void(const QRect&)> showUncopied;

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
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (gc == 0 || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_GRAPHICS_EXPOSURE: {
            const auto* exposure = reinterpret_cast<const xcb_graphics_exposure_event_t*>(event);
            if (exposure->drawable != gcWindow) return false;
            if (showUncopied) showUncopied(QRect(exposure->x, exposure->y, exposure->width, exposure->height));
            return true;
        }
        case XCB_NO_EXPOSURE: // the copy filled everything
            return reinterpret_cast<const xcb_no_exposure_event_t*>(event)->drawable == gcWindow;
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
    // The backing store's pixels are shared with the server, which may still be reading those of
    // the last paint; the surface moves them in memory right after this.
    if (!synced_) connection_->Sync();
    synced_ = true;
    const auto window = static_cast<xcb_window_t>(window_->winId());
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

#else

struct X11Scroller::Connection {};

std::unique_ptr<X11Scroller> X11Scroller::ForThisApplication() { return nullptr; }

bool X11Scroller::MoveOnScreen(const QRect&, int) { return false; }

void X11Scroller::OnUncopied(std::function<void(const QRect&)>) {}

#endif

X11Scroller::X11Scroller(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Scroller::~X11Scroller() = default;

void X11Scroller::Aim(QWindow* window, QPoint origin)
{
    window_ = window;
    origin_ = origin;
    synced_ = false;
}

} // namespace zekutext
