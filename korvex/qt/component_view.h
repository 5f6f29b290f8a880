#pragma once

#include "forms/component.h"

class QWidget;

namespace korvex {

// The window-system side of one component: it shows the component's live properties and reports
// the learner's clicks, moves and ticks to the component's handlers.
class ComponentView {
public:
    virtual ~ComponentView() = default;

    // The widget that shows the component; nullptr for components that are not seen (timers).
    virtual QWidget* widget() = 0;
    // The widget that holds the component's children.
    virtual QWidget* childHost() { return widget(); }
    // Shows the component's current properties.
    virtual void Refresh() = 0;
};

// Enabled state, visibility and hint, which every visible component has.
void ApplyCommonProperties(QWidget& widget, const Component& component);

// Places the widget as the component's geometry (and alignment) says.
void ApplyGeometry(QWidget& widget, const Component& component);

// Calls a handler the logic may have left unbound.
inline void Fire(const std::function<void()>& handler)
{
    if (handler) handler();
}

} // namespace korvex
