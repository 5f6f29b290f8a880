/*
 * Mirrors a component's range and position in a progress bar. Refresh sorts the bounds first
 * because std::clamp needs low <= high: a range of 50 to 0 with position 60 shows 50.
 */
#include "progress_bar_widget.h"

#include <algorithm>

namespace korvex {

ProgressBarWidget::ProgressBarWidget(Component& component, QWidget* parent)
    : QProgressBar(parent), component_(component)
{
    setTextVisible(false);
    ApplyGeometry(*this, component_);
    Refresh();
}

void ProgressBarWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    const int low = std::min(component_.minimum(), component_.maximum());
    const int high = std::max(component_.minimum(), component_.maximum());
    setRange(low, high);
    setValue(std::clamp(component_.position(), low, high)); // QProgressBar ignores values out of range
}

} // namespace korvex
