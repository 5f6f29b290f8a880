#pragma once

#include "forms/form.h"
#include "platform/platform.h"

namespace korvex {

constexpr const char* kGothicFace = "ＭＳ Ｐゴシック";
constexpr const char* kTerminalFace = "Terminal";
constexpr Colour kDisplayColour = 0x0080FFFF; // light yellow
constexpr Colour kLcdColour = 0x00FFFF80;     // light cyan

// Fills an empty form with the main window: the tool bar, the display panels, the memo, a key panel
// for each key of the keyboard layout (in the layout's order), the progress bar, the copyright
// label, the one-second timer and the open dialog.
void DefineMainForm(Form& form);

} // namespace korvex
