#include "keyboard_layout.h"

#include "platform/virtual_key_codes.h"

namespace korvex {
namespace {

using enum KeyRow;
using enum KeyFace;

constexpr int kKeyWidth = 25;
constexpr int kKeyHeight = 29;
constexpr bool kFollowsShift = true;
constexpr bool kKeepsCaption = false;

// The order is the form's: the key table reads the panels in it, and of the two Shift keys the
// later one stands for the code.
constexpr KeyRecord kKeyboard[] = {
    {"K1", "1", {32, 96, kKeyWidth, kKeyHeight}, '1', '1', '!', 'a', kFollowsShift, Number, Character},
    {"Panel2", "2", {56, 96, kKeyWidth, kKeyHeight}, '2', '2', '"', 's', kFollowsShift, Number, Character},
    {"Panel3", "3", {80, 96, kKeyWidth, kKeyHeight}, '3', '3', '#', 'd', kFollowsShift, Number, Character},
    {"Panel4", "4", {104, 96, kKeyWidth, kKeyHeight}, '4', '4', '$', 'f', kFollowsShift, Number, Character},
    {"Panel5", "5", {128, 96, kKeyWidth, kKeyHeight}, '5', '5', '%', 'f', kFollowsShift, Number, Character},
    {"Panel6", "6", {152, 96, kKeyWidth, kKeyHeight}, '6', '6', '&', 'j', kFollowsShift, Number, Character},
    {"Panel7", "7", {176, 96, kKeyWidth, kKeyHeight}, '7', '7', '\'', 'j', kFollowsShift, Number, Character},
    {"Panel8", "8", {200, 96, kKeyWidth, kKeyHeight}, '8', '8', '(', 'k', kFollowsShift, Number, Character},
    {"Panel9", "9", {224, 96, kKeyWidth, kKeyHeight}, '9', '9', ')', 'l', kFollowsShift, Number, Character},
    {"Panel10", "0", {248, 96, kKeyWidth, kKeyHeight}, '0', '0', '~', ';', kFollowsShift, Number, Character},
    {"Panel11", "-", {272, 96, kKeyWidth, kKeyHeight}, kVkMinus, '-', '=', kNoFinger, kFollowsShift, Number, Character},
    {"Panel12", "^", {296, 96, kKeyWidth, kKeyHeight}, kVkCaret, '^', '~', kNoFinger, kFollowsShift, Number, Character},
    {"Panel13", "\\", {320, 96, kKeyWidth, kKeyHeight}, kVkYen, '\\', '|', kNoFinger, kFollowsShift, Number, Character},
    {"Panel14", "Q", {40, 124, kKeyWidth, kKeyHeight}, 'Q', 'q', 'Q', 'a', kKeepsCaption, Upper, Character},
    {"Panel15", "W", {64, 124, kKeyWidth, kKeyHeight}, 'W', 'w', 'W', 's', kKeepsCaption, Upper, Character},
    {"Panel16", "E", {88, 124, kKeyWidth, kKeyHeight}, 'E', 'e', 'E', 'd', kKeepsCaption, Upper, Character},
    {"Panel17", "R", {112, 124, kKeyWidth, kKeyHeight}, 'R', 'r', 'R', 'f', kKeepsCaption, Upper, Character},
    {"Panel18", "T", {136, 124, kKeyWidth, kKeyHeight}, 'T', 't', 'T', 'f', kKeepsCaption, Upper, Character},
    {"Panel19", "Y", {160, 124, kKeyWidth, kKeyHeight}, 'Y', 'y', 'Y', 'j', kKeepsCaption, Upper, Character},
    {"Panel20", "U", {184, 124, kKeyWidth, kKeyHeight}, 'U', 'u', 'U', 'j', kKeepsCaption, Upper, Character},
    {"Panel21", "I", {208, 124, kKeyWidth, kKeyHeight}, 'I', 'i', 'I', 'k', kKeepsCaption, Upper, Character},
    {"Panel22", "O", {232, 124, kKeyWidth, kKeyHeight}, 'O', 'o', 'O', 'l', kKeepsCaption, Upper, Character},
    {"Panel23", "P", {256, 124, kKeyWidth, kKeyHeight}, 'P', 'p', 'P', ';', kKeepsCaption, Upper, Character},
    {"Panel24", "@", {280, 124, kKeyWidth, kKeyHeight}, kVkAt, '@', '`', kNoFinger, kFollowsShift, Upper, Character},
    {"Panel25",
     "[",
     {304, 124, kKeyWidth, kKeyHeight},
     kVkOpenBracket,
     '[',
     '{',
     kNoFinger,
     kFollowsShift,
     Upper,
     Character},
    {"Panel26", "A", {48, 152, kKeyWidth, kKeyHeight}, 'A', 'a', 'A', 'a', kKeepsCaption, Home, Character},
    {"Panel27", "S", {72, 152, kKeyWidth, kKeyHeight}, 'S', 's', 'S', 's', kKeepsCaption, Home, Character},
    {"Panel28", "D", {96, 152, kKeyWidth, kKeyHeight}, 'D', 'd', 'D', 'd', kKeepsCaption, Home, Character},
    {"Panel29", "F", {120, 152, kKeyWidth, kKeyHeight}, 'F', 'f', 'F', 'f', kKeepsCaption, Home, Character},
    {"Panel30", "G", {144, 152, kKeyWidth, kKeyHeight}, 'G', 'g', 'G', 'f', kKeepsCaption, Home, Character},
    {"Panel31", "H", {168, 152, kKeyWidth, kKeyHeight}, 'H', 'h', 'H', 'j', kKeepsCaption, Home, Character},
    {"Panel32", "J", {192, 152, kKeyWidth, kKeyHeight}, 'J', 'j', 'J', 'j', kKeepsCaption, Home, Character},
    {"Panel33", "K", {216, 152, kKeyWidth, kKeyHeight}, 'K', 'k', 'K', 'k', kKeepsCaption, Home, Character},
    {"Panel34", "L", {240, 152, kKeyWidth, kKeyHeight}, 'L', 'l', 'L', 'l', kKeepsCaption, Home, Character},
    {"Panel35", ";", {264, 152, kKeyWidth, kKeyHeight}, kVkSemicolon, ';', '+', ';', kFollowsShift, Home, Large},
    {"Panel36", ":", {288, 152, kKeyWidth, kKeyHeight}, kVkColon, ':', '*', kNoFinger, kFollowsShift, Home, Large},
    {"Panel37",
     "]",
     {312, 152, kKeyWidth, kKeyHeight},
     kVkCloseBracket,
     ']',
     '}',
     kNoFinger,
     kFollowsShift,
     Home,
     Character},
    {"Panel38", "Z", {60, 180, kKeyWidth, kKeyHeight}, 'Z', 'z', 'Z', 'a', kKeepsCaption, Lower, Character},
    {"Panel39", "X", {84, 180, kKeyWidth, kKeyHeight}, 'X', 'x', 'X', 's', kKeepsCaption, Lower, Character},
    {"Panel40", "C", {108, 180, kKeyWidth, kKeyHeight}, 'C', 'c', 'C', 'd', kKeepsCaption, Lower, Character},
    {"Panel41", "V", {132, 180, kKeyWidth, kKeyHeight}, 'V', 'v', 'V', 'f', kKeepsCaption, Lower, Character},
    {"Panel42", "B", {156, 180, kKeyWidth, kKeyHeight}, 'B', 'b', 'B', 'f', kKeepsCaption, Lower, Character},
    {"Panel43", "N", {180, 180, kKeyWidth, kKeyHeight}, 'N', 'n', 'N', 'j', kKeepsCaption, Lower, Character},
    {"Panel44", "M", {204, 180, kKeyWidth, kKeyHeight}, 'M', 'm', 'M', 'j', kKeepsCaption, Lower, Character},
    {"Panel45", ",", {228, 180, kKeyWidth, kKeyHeight}, kVkComma, ',', '<', 'k', kFollowsShift, Lower, Large},
    {"Panel46", ".", {252, 180, kKeyWidth, kKeyHeight}, kVkPeriod, '.', '>', 'l', kFollowsShift, Lower, Large},
    {"Panel47", "/", {276, 180, kKeyWidth, kKeyHeight}, kVkSlash, '/', '?', ';', kFollowsShift, Lower, Small},
    {"Panel48", "_", {300, 180, kKeyWidth, kKeyHeight}, kVkRo, '_', '_', kNoFinger, kFollowsShift, Lower, Character},
    {"ShiftLeftPB", "Shift", {8, 180, 53, kKeyHeight}, kVkShift, '\0', '\0', kNoFinger, kKeepsCaption, Lower, Special},
    {"LockPB", "Lock", {8, 152, 41, kKeyHeight}, kVkLock, '\0', '\0', kNoFinger, kKeepsCaption, Home, Flat},
    {"Panel51",
     "Esc",
     {8, 96, kKeyWidth, kKeyHeight},
     kVkEscape,
     '\0',
     '\0',
     kNoFinger,
     kKeepsCaption,
     Number,
     Special},
    {"Panel52", "Tab", {8, 124, 33, kKeyHeight}, kVkTab, '\0', '\0', kNoFinger, kKeepsCaption, Upper, Flat},
    {"ShiftRightPB",
     "Shift",
     {324, 180, 45, kKeyHeight},
     kVkShift,
     '\0',
     '\0',
     kNoFinger,
     kKeepsCaption,
     Lower,
     Special},
    {"Panel55", "BS", {344, 96, kKeyWidth, kKeyHeight}, kVkBack, '\0', '\0', kNoFinger, kKeepsCaption, Number, Special},
    {"pnSP", " ", {144, 208, 73, 25}, kVkSpace, ' ', ' ', kNoFinger, kKeepsCaption, Bottom, SpaceBar},
    {"Panel57", "Enter", {336, 124, 33, 57}, kVkReturn, '\0', '\0', kNoFinger, kKeepsCaption, Upper, Special},
    {"CtrlPB", "Ctrl", {8, 208, 41, kKeyHeight}, kVkControl, '\0', '\0', kNoFinger, kKeepsCaption, Bottom, Special},
};

} // namespace

std::span<const KeyRecord> KeyboardLayout() { return kKeyboard; }

const KeyRecord* KeyRecordOfPanel(std::string_view panel)
{
    for (const KeyRecord& key : kKeyboard)
        if (key.panel == panel) return &key;
    return nullptr;
}

const KeyRecord* KeyRecordOfCaption(char c)
{
    for (const KeyRecord& key : kKeyboard)
        if (key.caption.size() == 1 && key.caption[0] == c) return &key;
    return nullptr;
}

} // namespace korvex
