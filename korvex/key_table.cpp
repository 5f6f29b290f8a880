/*
 * Fills the table behind the keyboard picture by matching the form's panels to layout records by
 * name. It also keeps a list of the keys whose captions change with Shift, which ShowShiftCaptions
 * walks to relabel the panels. The table points at the form's components, so the form must outlive
 * it.
 */
#include "key_table.h"

#include <string_view>

namespace korvex {
namespace {

// Home-row characters of the fingers, in the order of the finger colours.
constexpr std::string_view kFingerHomes = "asdfjkl;";

void AddShiftCaptionKey(TKeyTable& table, int code)
{
    // Keys beyond the capacity are dropped silently, and their captions then stay as they are.
    if (table.shiftCaptionCount >= kShiftCaptionCapacity) return;
    table.shiftCaptionKeys[static_cast<std::size_t>(table.shiftCaptionCount++)] = code;
}

void ReadPanel(TKeyTable& table, Component& panel)
{
    const KeyRecord* key = KeyRecordOfPanel(panel.name);
    if (!key) return;
    TKeyEntry& entry = table[key->code];
    entry.panel = &panel;
    entry.plainChar = key->plain;
    entry.shiftChar = key->shifted;
    entry.home = key->home;
    if (key->captionFollowsShift) AddShiftCaptionKey(table, key->code);
}

} // namespace

void ResetKeyTable(TKeyTable& table)
{
    table.entries.fill(TKeyEntry{});
    table.shiftCaptionCount = 0;
}

void ReadKeyPanels(TKeyTable& table, Form& form)
{
    for (Component& component : form.components())
        if (component.cls == ComponentClass::Panel) ReadPanel(table, component);
}

void BuildKeyTable(TKeyTable& table, Form& form)
{
    // Without the reset, a second build would append the Shift-dependent keys to the list again.
    ResetKeyTable(table);
    ReadKeyPanels(table, form);
}

int FingerIndex(char home)
{
    const std::size_t index = kFingerHomes.find(home);
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

void ShowShiftCaptions(const TKeyTable& table, bool shifted)
{
    for (int i = 0; i < table.shiftCaptionCount; ++i) {
        const TKeyEntry& entry = table[static_cast<std::size_t>(table.shiftCaptionKeys[static_cast<std::size_t>(i)])];
        if (!entry.panel) continue;
        if (!shifted)
            entry.panel->SetCaption(std::string(1, entry.plainChar));
        else if (entry.shiftChar == '&')
            entry.panel->SetCaption("＆");
        else
            entry.panel->SetCaption(std::string(1, entry.shiftChar));
    }
}

int KeyForChar(char c)
{
    const KeyRecord* key = KeyRecordOfCaption(c);
    // The cast keeps bytes above 127 from turning into negative codes where char is signed; 0xE9
    // gives 233.
    return key ? key->code : static_cast<unsigned char>(c);
}

} // namespace korvex
