#pragma once

#include "forms/form.h"
#include "key_table.h"

#include <vector>

namespace korvex {

// One key panel of the keyboard picture and the virtual-key code it stands for.
struct KeyOnPicture {
    Component* panel;
    int code;
};

// The key panels of a form whose key table has been built, in the form's order, each with the code
// of its key in the keyboard layout. Both Shift panels count, though the table refers to the right
// one only.
std::vector<KeyOnPicture> KeysOnPicture(Form& form, const TKeyTable& table);

} // namespace korvex
