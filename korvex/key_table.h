#pragma once

#include "forms/form.h"
#include "keyboard_layout.h"
#include "platform/virtual_key_codes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvex {

constexpr int kKeyCodeCount = 256;
constexpr int kShiftCaptionCapacity = 30;

// One virtual-key code of the on-screen keyboard.
struct TKeyEntry {
    Component* panel = nullptr; // none: the code has no key on the picture
    char home = kNoFinger;      // home-row character of the striking finger
    char shiftChar = ' ';
    char plainChar = ' ';
};

// The model behind the keyboard picture, indexed by virtual-key code.
struct TKeyTable {
    std::array<TKeyEntry, kKeyCodeCount> entries{};
    // Keys whose caption follows the Shift state.
    std::array<std::int32_t, kShiftCaptionCapacity> shiftCaptionKeys{};
    int shiftCaptionCount = 0;

    TKeyEntry& operator[](std::size_t code) { return entries[code]; }
    const TKeyEntry& operator[](std::size_t code) const { return entries[code]; }
};

// Empties every entry and the caption list.
void ResetKeyTable(TKeyTable& table);
// Gives each key of the keyboard layout the form's panel of that name (class Panel only, in
// ownership order, so that of two panels with one code the later stands for it), with the key's
// characters and finger. Captions play no part. Expects a reset table.
void ReadKeyPanels(TKeyTable& table, Form& form);
// ResetKeyTable followed by ReadKeyPanels.
void BuildKeyTable(TKeyTable& table, Form& form);

// Index of a finger into the finger colours (0 left little .. 7 right little), -1 for no finger.
int FingerIndex(char home);

// Shows the shifted or the plain characters on the keys that follow Shift.
void ShowShiftCaptions(const TKeyTable& table, bool shifted);

// Virtual-key code of the key whose keycap shows the character (the key that types it without
// Shift, letters by their capitals); any other character gives its own code.
int KeyForChar(char c);

} // namespace korvex
