#include "start_hook.h"

#include <QTimer>

#include <cstdlib>

namespace korvex {

// KORVEX_CLICK_AT_START names a button of the main window to click once the program runs, so that
// a countdown or a lesson can be started without a learner.
void AtStart(Form& mainForm)
{
    const char* name = std::getenv("KORVEX_CLICK_AT_START");
    if (!name || !*name) return;
    Component* button = mainForm.Find(name);
    if (!button) return;
    QTimer::singleShot(0, [button] {
        if (button->enabled() && button->onClick) button->onClick();
    });
}

} // namespace korvex
