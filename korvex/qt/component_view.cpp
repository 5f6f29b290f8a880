#include "component_view.h"

#include <QWidget>

namespace korvex {

void ApplyCommonProperties(QWidget& widget, const Component& component)
{
    widget.setEnabled(component.enabled());
    widget.setVisible(component.visible());
    // A new tool tip is announced to the widget: a key's repaint leaves an unchanged one alone.
    const QString hint = QString::fromStdString(component.hint());
    if (widget.toolTip() != hint) widget.setToolTip(hint);
}

void ApplyGeometry(QWidget& widget, const Component& component)
{
    const Geometry& g = component.geometry;
    if (component.align == Align::Top && widget.parentWidget()) {
        widget.setGeometry(0, 0, widget.parentWidget()->width(), g.height);
        return;
    }
    widget.setGeometry(g.left, g.top, g.width, g.height);
}

} // namespace korvex
