#include "start_hook.h"

namespace korvex {

void AtStart(Form&) {}

} // namespace korvex
