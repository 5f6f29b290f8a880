#include "key_router.h"

#include "form_window.h"
#include "key_event_translation.h"

#include <QKeyEvent>
#include <QWidget>

namespace korvex {

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* window = widget ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
    if (!window || !window->HandlesKeys()) return false;

    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    // A held key repeats its key-down only, as the trainer counts repeats; X11 also sends a key-up
    // before each repeat, which must not be taken for a release.
    if (!down && keyEvent->isAutoRepeat()) return true;

    const KeyStroke stroke = TranslateKeyEvent(*keyEvent);
    if (stroke.code == 0) return true;
    std::uint16_t code = stroke.code;
    Form& form = window->form();
    if (down && form.onKeyDown) form.onKeyDown(code, stroke.shift);
    if (!down && form.onKeyUp) form.onKeyUp(code, stroke.shift);
    return true; // the controls themselves do nothing with the trainer's keys
}

} // namespace korvex
