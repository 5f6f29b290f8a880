/*
 * Finds the menu item for a key by its place in the list and moves the selected mark to it.
 */
#include "practice/menu.h"

#include "practice/key_codes.h"
#include "practice/screen_states.h"

namespace zekutext {
namespace {

constexpr int kMaxKeyItems = 9;

} // namespace

int MenuSelect(MenuItem* items, int code)
{
    if (items == nullptr) return 0;
    if (code == kEscape) {
        // Escape answers the first escape item and leaves the mark alone.
        for (int i = 0; i < kMaxKeyItems && items[i].text != nullptr; ++i)
            if (IsEscapeItem(items[i].code)) return items[i].code;
        return 0;
    }
    if (code < '0' || code > '9') return 0;
    MenuItem* matched = nullptr;
    MenuItem* previous = nullptr;
    for (int i = 0; i < kMaxKeyItems && items[i].text != nullptr; ++i) {
        // Key 3 matches index 2; key 0 matches nothing.
        if (i + 1 == code - '0') matched = &items[i];
        if (items[i].selected) previous = &items[i];
    }
    if (matched == nullptr) return 0;
    if (matched->code >= kEscapeItemBase) return matched->code; // the exit item keeps the mark where it is
    // Cleared before the new mark is set, so choosing the marked item again keeps it marked.
    if (previous != nullptr) previous->selected = false;
    matched->selected = true;
    return matched->code;
}

} // namespace zekutext
