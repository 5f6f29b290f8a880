#pragma once

#include "screen/text_screen.h"

namespace zekutext {

// The elapsed-time field: whole seconds while typing, two decimals once exactTime is set.
void ShowElapsed(const TextScreen& screen, DrawingSurface& surface, double seconds, bool exactTime);
// The speed field in characters and words per minute.
void ShowSpeed(const TextScreen& screen, DrawingSurface& surface, double cpm, double wpm);

} // namespace zekutext
