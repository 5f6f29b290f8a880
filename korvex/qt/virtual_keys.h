#pragma once

#include <cstdint>

namespace korvex {

// The Windows virtual-key code of a JIS 106 keyboard for a physical key, found from its Linux evdev
// code (the codes of <linux/input-event-codes.h>); 0 for keys without one. Knowing the key by its
// place rather than by its character lights up the key under the learner's finger whatever keyboard
// layout the desktop uses.
std::uint16_t VirtualKeyFromEvdev(unsigned evdevCode);

// The same for an X11 keycode, which is the evdev code plus 8.
std::uint16_t VirtualKeyFromXKeycode(unsigned xKeycode);

} // namespace korvex
