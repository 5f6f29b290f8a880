/*
 * Checks the evdev and X11 keycode lookups against Windows codes, mostly written as plain numbers
 * so that the expectations do not lean on the named constants behind the table. A list of keycaps
 * runs through both lookups, the letter rows are walked by consecutive codes, and the last test
 * covers codes that have no key.
 */
#include "virtual_keys.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

// One expected mapping; the keycap only labels a failed expectation and takes no part in the
// lookup.
struct PhysicalKey {
    const char* keycap;
    unsigned evdev;
    std::uint16_t vk;
};

// Keys of a JIS 106 keyboard, named by their keycaps, where the evdev names (US keycaps) differ.
constexpr PhysicalKey kJisKeys[] = {
    {"1", 2, '1'},         {"0", 11, '0'},           {"-", 12, 189},
    {"^", 13, 222},        {"yen", 124, 220},        {"Q", 16, 'Q'},
    {"P", 25, 'P'},        {"@", 26, 192},           {"[", 27, 219},
    {"A", 30, 'A'},        {"L", 38, 'L'},           {";", 39, 187},
    {":", 40, 186},        {"]", 43, 221},           {"Z", 44, 'Z'},
    {"M", 50, 'M'},        {",", 51, 188},           {".", 52, 190},
    {"/", 53, 191},        {"ro", 89, 226},          {"zenkaku", 41, 243},
    {"eisu", 58, 240},     {"left shift", 42, 16},   {"right shift", 54, 16},
    {"left ctrl", 29, 17}, {"right ctrl", 97, 17},   {"alt", 56, 18},
    {"enter", 28, 13},     {"space", 57, 32},        {"backspace", 14, 8},
    {"tab", 15, 9},        {"esc", 1, 27},           {"left", 105, 37},
    {"up", 103, 38},       {"right", 106, 39},       {"down", 108, 40},
    {"F1", 59, 112},       {"F10", 68, 121},         {"F11", 87, 122},
    {"F12", 88, 123},      {"keypad enter", 96, 13}, {"henkan", 92, 28},
    {"muhenkan", 94, 29},
};

TEST(VirtualKeys, JisKeysGiveTheirWindowsCodes)
{
    for (const PhysicalKey& key : kJisKeys) {
        EXPECT_EQ(VirtualKeyFromEvdev(key.evdev), key.vk) << key.keycap;
        // A has evdev code 30, so it has to be found again from X11 keycode 38.
        EXPECT_EQ(VirtualKeyFromXKeycode(key.evdev + 8), key.vk) << key.keycap;
    }
}

TEST(VirtualKeys, EveryLetterRowKeyIsItsLetter)
{
    constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Evdev numbers the letters of a row without gaps, so a row's first code plus the index gives
    // the key: 16 + 3 is R.
    constexpr unsigned kFirstEvdev[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row)
        for (unsigned i = 0; kRows[row][i] != '\0'; ++i)
            EXPECT_EQ(VirtualKeyFromEvdev(kFirstEvdev[row] + i), static_cast<std::uint16_t>(kRows[row][i]))
                << kRows[row][i];
}

TEST(VirtualKeys, UnknownAndOutOfRangeCodesGiveNoKey)
{
    EXPECT_EQ(VirtualKeyFromEvdev(0), 0);
    EXPECT_EQ(VirtualKeyFromEvdev(84), 0); // a hole in the evdev numbering
    // 255 is the last index of the lookup table and 256 the first past it, so this pair sits on
    // both sides of the bound.
    EXPECT_EQ(VirtualKeyFromEvdev(255), 0);
    EXPECT_EQ(VirtualKeyFromEvdev(256), 0);
    EXPECT_EQ(VirtualKeyFromEvdev(100000), 0);
    EXPECT_EQ(VirtualKeyFromXKeycode(0), 0); // no scan code
    EXPECT_EQ(VirtualKeyFromXKeycode(7), 0); // below the X offset, must not wrap around
}

} // namespace
} // namespace korvex
