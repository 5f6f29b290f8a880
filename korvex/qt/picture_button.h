#pragma once

#include "component_view.h"

#include <QToolButton>

namespace korvex {

// A tool button with its picture (16 x 16, greyed while disabled) and the hint as its tooltip.
class PictureButton : public QToolButton, public ComponentView {
public:
    PictureButton(Component& component, QWidget* parent);

    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
};

} // namespace korvex
