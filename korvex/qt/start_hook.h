#pragma once

#include "forms/form.h"

namespace korvex {

// Called once the main window is shown, before the message loop runs. The program does nothing
// here; a build of it for measuring acts there as a learner would.
void AtStart(Form& mainForm);

} // namespace korvex
