#pragma once

#include "forms/component.h"

#include <cstdint>

class QKeyEvent;

namespace korvex {

// The key of a JIS keyboard that yields a Qt key code. `shifted`: the character is typed with Shift.
struct JisKey {
    std::uint16_t code = 0; // Windows virtual-key code; 0 when no key yields it
    bool shifted = false;
};
JisKey JisKeyFromQtKey(int qtKey);

// A key event as the trainer sees it: the virtual-key code and the modifiers held.
struct KeyStroke {
    std::uint16_t code = 0;
    ShiftState shift;
};

// The physical key of the event when it carries an X11/evdev scan code; otherwise the key that
// yields its Qt key code (events sent by programs carry no scan code).
KeyStroke TranslateKeyEvent(const QKeyEvent& event);

} // namespace korvex
