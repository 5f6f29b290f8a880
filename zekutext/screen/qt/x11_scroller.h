#pragma once

#include "qt_surface.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class QWindow;

namespace zekutext {

// Moves pixels of a window on the X server itself (a copy from the window to the window), so that
// a scroll of the practice area sends no pixels to the server but those of the new line. It does
// so only while no other window and no edge of the screen covers any part of the window: the
// server cannot copy pixels that are not there.
class X11Scroller final : public ScreenScroller {
public:
    // Null when the application does not run on X11.
    static std::unique_ptr<X11Scroller> ForThisApplication();
    ~X11Scroller() override;

    // The window whose pixels move and where the surface's image lies in it, in device pixels; once
    // for every event that draws.
    void Aim(QWindow* window, QPoint origin);

    bool MoveOnScreen(const QRect& area, int dy) override;

    // Called with each area of the window, in its device pixels, that a move could not fill
    // because its source was covered by another window after the server last said that nothing
    // covered it; the area must be shown again.
    void OnUncopied(std::function<void(const QRect&)> show);

private:
    struct Connection;
    explicit X11Scroller(std::unique_ptr<Connection> connection);
    // Follows whether anything covers the aimed window, from the first event that draws on it.
    void Watch();

    std::unique_ptr<Connection> connection_;
    QWindow* window_ = nullptr;
    QPoint origin_;
    bool synced_ = false; // the server has read every pixel shown before this event
};

} // namespace zekutext
