#pragma once

#include "component_view.h"

#include <QProgressBar>

namespace korvex {

// A bar of the range and position of the component; positions outside the range show at its ends.
class ProgressBarWidget : public QProgressBar, public ComponentView {
public:
    ProgressBarWidget(Component& component, QWidget* parent);

    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
};

} // namespace korvex
