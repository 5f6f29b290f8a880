#include "keyboard_keys.h"

namespace korvex {
namespace {

int CodeOfPanel(const TKeyTable& table, const Component& panel)
{
    for (int code = 0; code < kKeyCodeCount; ++code)
        if (table[static_cast<std::size_t>(code)].panel == &panel) return code;
    for (int code = 0; code < kKeyCodeCount; ++code) {
        const Component* keyPanel = table[static_cast<std::size_t>(code)].panel;
        if (keyPanel && keyPanel->caption() == panel.caption()) return code;
    }
    return -1;
}

} // namespace

std::vector<KeyOnPicture> KeysOnPicture(Form& form, const TKeyTable& table)
{
    std::vector<KeyOnPicture> keys;
    for (Component& component : form.components()) {
        if (component.cls != ComponentClass::Panel) continue;
        const int code = CodeOfPanel(table, component);
        if (code >= 0) keys.push_back({&component, code});
    }
    return keys;
}

} // namespace korvex
