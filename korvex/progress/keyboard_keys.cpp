/*
 * Matches a form's panels to keys by looking up their names in the keyboard layout.
 */
#include "keyboard_keys.h"

#include "keyboard_layout.h"

namespace korvex {

std::vector<KeyOnPicture> KeysOnPicture(Form& form, const TKeyTable& table)
{
    std::vector<KeyOnPicture> keys;
    for (Component& component : form.components()) {
        if (component.cls != ComponentClass::Panel) continue;
        const KeyRecord* key = KeyRecordOfPanel(component.name);
        // Tests the table's entry for the code, not for this very panel, so two panels sharing a
        // code both pass.
        if (key && table[key->code].panel) keys.push_back({&component, key->code});
    }
    return keys;
}

} // namespace korvex
