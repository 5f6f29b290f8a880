#pragma once

#include "forms/form.h"

namespace korvex {

constexpr Colour kValuePanelColour = RgbColour(255, 255, 128);

// Fills an empty form with the settings and records dialog: four tabs (settings, records, miss map,
// finger colours) above the OK button and the hidden Cancel and Help buttons.
void DefinePagesForm(Form& form);

} // namespace korvex
