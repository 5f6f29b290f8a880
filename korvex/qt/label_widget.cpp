#include "label_widget.h"

#include "qt_look.h"

#include <algorithm>

namespace korvex {

LabelWidget::LabelWidget(Component& component, const Font& formFont, QWidget* parent)
    : QLabel(parent), component_(component), formFont_(formFont)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(component_.wordWrap);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyGeometry(*this, component_);
    Refresh();
}

void LabelWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    setFont(ToQFont(component_.font(), formFont_));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, FontColour(component_.font(), formFont_, pal));
    const bool filled = component_.colour() != kButtonFaceColour;
    if (filled) pal.setColor(QPalette::Window, ToQColor(component_.colour(), pal));
    setAutoFillBackground(filled);
    setPalette(pal);
    setText(QString::fromStdString(component_.caption()));

    // Labels size themselves to their text; a wrapping label keeps its width and grows downwards.
    const Geometry& g = component_.geometry;
    if (component_.wordWrap && g.width > 0)
        resize(g.width, std::max(g.height, heightForWidth(g.width)));
    else
        resize(sizeHint());
}

} // namespace korvex
