/*
 * Holds the picture of the on-screen keyboard as one constant table and answers questions about
 * it. Each record joins a panel name to its keycap, rectangle, key code, typed characters, finger,
 * row and look, so a key is changed in one place. The whole table is handed out as a span, from
 * which the main form builds its panels, while the two lookups scan it from the top and return a
 * pointer to the record itself. Nothing is copied or allocated, and spans and pointers stay valid
 * for the life of the program.
 */
#include "keyboard_layout.h"

#include "platform/virtual_key_codes.h"

namespace korvex {
namespace {

using enum KeyRow;
using enum KeyFace;

// Rows start 28 apart (96, 124, 152, 180, 208), one less than this height, so neighbouring rows
// share a pixel line, just as keys 25 wide stand 24 apart. Enter covers two rows with 28 + 29 =
// 57: from 124 it ends at 181, where the home row ends too (152 + 29).
constexpr int kKeyHeight = 29;
// Set for keys whose two characters are both symbols or digits, such as 2 and ". The _ key has it
// as well, but types the same character either way, so its caption never looks different.
constexpr bool kShifts = true; // the caption follows Shift
// Letters use this although they type q or Q, because the keycap shows the capital from the start.
// Keys that type nothing need it too: their shifted character is NUL, which would be no caption to
// show.
constexpr bool kFixed = false;

// The rectangle of a key of the common size, 25 x 29.
constexpr Geometry At(int left, int top) { return {left, top, 25, kKeyHeight}; }

// The order is the form's: the key table reads the panels in it, and of the two Shift keys the
// later one stands for the code.
// Panel, keycap, rectangle, code, without Shift, with Shift, finger, caption, row, face.
constexpr KeyRecord kKeyboard[] = {
    {"K1", "1", At(32, 96), '1', '1', '!', 'a', kShifts, Number, Character},
    {"Panel2", "2", At(56, 96), '2', '2', '"', 's', kShifts, Number, Character},
    {"Panel3", "3", At(80, 96), '3', '3', '#', 'd', kShifts, Number, Character},
    {"Panel4", "4", At(104, 96), '4', '4', '$', 'f', kShifts, Number, Character},
    {"Panel5", "5", At(128, 96), '5', '5', '%', 'f', kShifts, Number, Character},
    {"Panel6", "6", At(152, 96), '6', '6', '&', 'j', kShifts, Number, Character},
    {"Panel7", "7", At(176, 96), '7', '7', '\'', 'j', kShifts, Number, Character},
    {"Panel8", "8", At(200, 96), '8', '8', '(', 'k', kShifts, Number, Character},
    {"Panel9", "9", At(224, 96), '9', '9', ')', 'l', kShifts, Number, Character},
    {"Panel10", "0", At(248, 96), '0', '0', '~', ';', kShifts, Number, Character},
    {"Panel11", "-", At(272, 96), kVkMinus, '-', '=', kNoFinger, kShifts, Number, Character},
    {"Panel12", "^", At(296, 96), kVkCaret, '^', '~', kNoFinger, kShifts, Number, Character},
    {"Panel13", "\\", At(320, 96), kVkYen, '\\', '|', kNoFinger, kShifts, Number, Character},
    {"Panel14", "Q", At(40, 124), 'Q', 'q', 'Q', 'a', kFixed, Upper, Character},
    {"Panel15", "W", At(64, 124), 'W', 'w', 'W', 's', kFixed, Upper, Character},
    {"Panel16", "E", At(88, 124), 'E', 'e', 'E', 'd', kFixed, Upper, Character},
    {"Panel17", "R", At(112, 124), 'R', 'r', 'R', 'f', kFixed, Upper, Character},
    {"Panel18", "T", At(136, 124), 'T', 't', 'T', 'f', kFixed, Upper, Character},
    {"Panel19", "Y", At(160, 124), 'Y', 'y', 'Y', 'j', kFixed, Upper, Character},
    {"Panel20", "U", At(184, 124), 'U', 'u', 'U', 'j', kFixed, Upper, Character},
    {"Panel21", "I", At(208, 124), 'I', 'i', 'I', 'k', kFixed, Upper, Character},
    {"Panel22", "O", At(232, 124), 'O', 'o', 'O', 'l', kFixed, Upper, Character},
    {"Panel23", "P", At(256, 124), 'P', 'p', 'P', ';', kFixed, Upper, Character},
    {"Panel24", "@", At(280, 124), kVkAt, '@', '`', kNoFinger, kShifts, Upper, Character},
    {"Panel25", "[", At(304, 124), kVkOpenBracket, '[', '{', kNoFinger, kShifts, Upper, Character},
    {"Panel26", "A", At(48, 152), 'A', 'a', 'A', 'a', kFixed, Home, Character},
    {"Panel27", "S", At(72, 152), 'S', 's', 'S', 's', kFixed, Home, Character},
    {"Panel28", "D", At(96, 152), 'D', 'd', 'D', 'd', kFixed, Home, Character},
    {"Panel29", "F", At(120, 152), 'F', 'f', 'F', 'f', kFixed, Home, Character},
    {"Panel30", "G", At(144, 152), 'G', 'g', 'G', 'f', kFixed, Home, Character},
    {"Panel31", "H", At(168, 152), 'H', 'h', 'H', 'j', kFixed, Home, Character},
    {"Panel32", "J", At(192, 152), 'J', 'j', 'J', 'j', kFixed, Home, Character},
    {"Panel33", "K", At(216, 152), 'K', 'k', 'K', 'k', kFixed, Home, Character},
    {"Panel34", "L", At(240, 152), 'L', 'l', 'L', 'l', kFixed, Home, Character},
    {"Panel35", ";", At(264, 152), kVkSemicolon, ';', '+', ';', kShifts, Home, Large},
    {"Panel36", ":", At(288, 152), kVkColon, ':', '*', kNoFinger, kShifts, Home, Large},
    {"Panel37", "]", At(312, 152), kVkCloseBracket, ']', '}', kNoFinger, kShifts, Home, Character},
    {"Panel38", "Z", At(60, 180), 'Z', 'z', 'Z', 'a', kFixed, Lower, Character},
    {"Panel39", "X", At(84, 180), 'X', 'x', 'X', 's', kFixed, Lower, Character},
    {"Panel40", "C", At(108, 180), 'C', 'c', 'C', 'd', kFixed, Lower, Character},
    {"Panel41", "V", At(132, 180), 'V', 'v', 'V', 'f', kFixed, Lower, Character},
    {"Panel42", "B", At(156, 180), 'B', 'b', 'B', 'f', kFixed, Lower, Character},
    {"Panel43", "N", At(180, 180), 'N', 'n', 'N', 'j', kFixed, Lower, Character},
    {"Panel44", "M", At(204, 180), 'M', 'm', 'M', 'j', kFixed, Lower, Character},
    {"Panel45", ",", At(228, 180), kVkComma, ',', '<', 'k', kShifts, Lower, Large},
    {"Panel46", ".", At(252, 180), kVkPeriod, '.', '>', 'l', kShifts, Lower, Large},
    {"Panel47", "/", At(276, 180), kVkSlash, '/', '?', ';', kShifts, Lower, Small},
    {"Panel48", "_", At(300, 180), kVkRo, '_', '_', kNoFinger, kShifts, Lower, Character},
    {"ShiftLeftPB", "Shift", {8, 180, 53, kKeyHeight}, kVkShift, '\0', '\0', kNoFinger, kFixed, Lower, Special},
    {"LockPB", "Lock", {8, 152, 41, kKeyHeight}, kVkLock, '\0', '\0', kNoFinger, kFixed, Home, Flat},
    {"Panel51", "Esc", At(8, 96), kVkEscape, '\0', '\0', kNoFinger, kFixed, Number, Special},
    {"Panel52", "Tab", {8, 124, 33, kKeyHeight}, kVkTab, '\0', '\0', kNoFinger, kFixed, Upper, Flat},
    {"ShiftRightPB", "Shift", {324, 180, 45, kKeyHeight}, kVkShift, '\0', '\0', kNoFinger, kFixed, Lower, Special},
    {"Panel55", "BS", At(344, 96), kVkBack, '\0', '\0', kNoFinger, kFixed, Number, Special},
    {"pnSP", " ", {144, 208, 73, 25}, kVkSpace, ' ', ' ', kNoFinger, kFixed, Bottom, SpaceBar},
    {"Panel57", "Enter", {336, 124, 33, 57}, kVkReturn, '\0', '\0', kNoFinger, kFixed, Upper, Special},
    {"CtrlPB", "Ctrl", {8, 208, 41, kKeyHeight}, kVkControl, '\0', '\0', kNoFinger, kFixed, Bottom, Special},
};

} // namespace

// The span views the table itself, so its order is the order of the records above, and callers can
// read but not change them.
std::span<const KeyRecord> KeyboardLayout() { return kKeyboard; }

// Compares the full name, with case. Names are unique in the table, so the first match is the only
// one. The first key is called K1, not Panel1: the main form gives that name to its tool bar, and
// asking for it here yields nullptr.
const KeyRecord* KeyRecordOfPanel(std::string_view panel)
{
    for (const KeyRecord& key : kKeyboard)
        if (key.panel == panel) return &key;
    // Reached for names of form components that are not keys, such as Memo, so the result must be
    // tested before use.
    return nullptr;
}

// Matches what is printed on the keycap, not what the key types: 'Q' finds Panel14, while 'q' and
// '!' find nothing. A space finds pnSP, whose caption is a single blank.
const KeyRecord* KeyRecordOfCaption(char c)
{
    // The length test comes first, so the character is read only from a caption that has exactly
    // one, and words such as Esc or Enter never answer for their first letter.
    for (const KeyRecord& key : kKeyboard)
        if (key.caption.size() == 1 && key.caption[0] == c) return &key;
    return nullptr;
}

} // namespace korvex
