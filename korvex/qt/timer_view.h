#pragma once

#include "component_view.h"

#include <QTimer>

namespace korvex {

// A timer component: ticks every `interval` milliseconds while enabled.
class TimerView : public ComponentView {
public:
    explicit TimerView(Component& component);

    QWidget* widget() override { return nullptr; }
    void Refresh() override;

    bool active() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

private:
    Component& component_;
    QTimer timer_;
};

} // namespace korvex
