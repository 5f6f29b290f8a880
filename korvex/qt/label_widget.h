#pragma once

#include "component_view.h"

#include <QLabel>

namespace korvex {

// A text in the control's font and colour, sized to fit its text.
class LabelWidget : public QLabel, public ComponentView {
public:
    LabelWidget(Component& component, const Font& formFont, QWidget* parent);

    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
    const Font& formFont_;
};

} // namespace korvex
