#include "timer_view.h"

namespace korvex {

TimerView::TimerView(Component& component) : component_(component)
{
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Fire(component_.onTimer); });
    Refresh();
}

void TimerView::Refresh()
{
    // Restarting a running timer would shift its ticks, so only changes are passed on.
    if (timer_.interval() != component_.interval) timer_.setInterval(component_.interval);
    if (component_.timerEnabled() && !timer_.isActive()) timer_.start();
    if (!component_.timerEnabled() && timer_.isActive()) timer_.stop();
}

} // namespace korvex
