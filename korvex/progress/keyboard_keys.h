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

// The key panels of a form whose key table has been built, in the form's order. A panel the table
// does not refer to still counts when it wears the caption of one it does: the left Shift key,
// which shares code 16 with the right one.
std::vector<KeyOnPicture> KeysOnPicture(Form& form, const TKeyTable& table);

} // namespace korvex
