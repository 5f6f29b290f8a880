#pragma once

#include "forms/component.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace korvex {

// The home-row character of "no finger": the space bar and the keys that no finger owns.
constexpr char kNoFinger = ' ';

// The rows of the keyboard picture, top to bottom. Enter stands in the upper row and reaches down
// into the home row.
enum class KeyRow : std::uint8_t { Number, Upper, Home, Lower, Bottom };

// How a key panel looks.
enum class KeyFace : std::uint8_t {
    Character, // raised, border, Terminal 19
    Large,     // as Character with Terminal 23 (; : , .)
    Small,     // as Character with the Gothic 12 (/)
    Special,   // raised, Gothic 12
    Flat,      // no bevel, single line, Gothic 12
    SpaceBar,  // raised, border, Gothic 12
};

// One key of the on-screen JIS keyboard.
struct KeyRecord {
    std::string_view panel;   // name of the key panel on the main form
    std::string_view caption; // the keycap, which the panel shows until Shift changes it
    Geometry rect;            // in the main window's client area
    std::uint16_t code;       // virtual-key code; the two Shift keys share one
    char plain;               // character typed without Shift; NUL for a key that types none
    char shifted;             // character typed with Shift
    char home;                // home-row character of the striking finger, or kNoFinger
    bool captionFollowsShift; // the caption shows the shifted character while Shift is held
    KeyRow row;
    KeyFace face;
};

// Every key of the picture, in the order the main form defines its panels.
std::span<const KeyRecord> KeyboardLayout();

// The key whose panel has this name; none for any other name.
const KeyRecord* KeyRecordOfPanel(std::string_view panel);

// The key whose keycap shows the character; none for a character on no keycap.
const KeyRecord* KeyRecordOfCaption(char c);

} // namespace korvex
