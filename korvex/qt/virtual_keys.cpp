#include "virtual_keys.h"

#include "platform/virtual_key_codes.h"

#include <array>

namespace korvex {
namespace {

struct EvdevKey {
    unsigned evdev;
    std::uint16_t vk;
};

// Physical keys of a JIS 106 keyboard as Linux numbers them, and the codes Windows gives them.
// On JIS keycaps the US names of evdev are misleading: KEY_EQUAL is ^, KEY_LEFTBRACE is @,
// KEY_RIGHTBRACE is [, KEY_APOSTROPHE is :, KEY_BACKSLASH is ], KEY_GRAVE is 半角/全角. Some
// keyboards give 半角/全角 a code of its own (85); 86, the key left of Z on ISO keyboards, is ろ
// there; 96 and 97 are the keypad's Enter and the right Ctrl.
constexpr EvdevKey kEvdevKeys[] = {
    {1, kVkEscape},
    {2, '1'},
    {3, '2'},
    {4, '3'},
    {5, '4'},
    {6, '5'},
    {7, '6'},
    {8, '7'},
    {9, '8'},
    {10, '9'},
    {11, '0'},
    {12, kVkMinus},
    {13, kVkCaret},
    {14, kVkBack},
    {15, kVkTab},
    {16, 'Q'},
    {17, 'W'},
    {18, 'E'},
    {19, 'R'},
    {20, 'T'},
    {21, 'Y'},
    {22, 'U'},
    {23, 'I'},
    {24, 'O'},
    {25, 'P'},
    {26, kVkAt},
    {27, kVkOpenBracket},
    {28, kVkReturn},
    {29, kVkControl},
    {30, 'A'},
    {31, 'S'},
    {32, 'D'},
    {33, 'F'},
    {34, 'G'},
    {35, 'H'},
    {36, 'J'},
    {37, 'K'},
    {38, 'L'},
    {39, kVkSemicolon},
    {40, kVkColon},
    {41, kVkZenkaku},
    {42, kVkShift},
    {43, kVkCloseBracket},
    {44, 'Z'},
    {45, 'X'},
    {46, 'C'},
    {47, 'V'},
    {48, 'B'},
    {49, 'N'},
    {50, 'M'},
    {51, kVkComma},
    {52, kVkPeriod},
    {53, kVkSlash},
    {54, kVkShift},
    {55, kVkMultiply},
    {56, kVkAlt},
    {57, kVkSpace},
    {58, kVkLock},
    {59, kVkF1},
    {60, kVkF1 + 1},
    {61, kVkF1 + 2},
    {62, kVkF1 + 3},
    {63, kVkF1 + 4},
    {64, kVkF1 + 5},
    {65, kVkF1 + 6},
    {66, kVkF1 + 7},
    {67, kVkF1 + 8},
    {68, kVkF1 + 9},
    {69, kVkNumLock},
    {70, kVkScrollLock},
    {71, kVkNumpad0 + 7},
    {72, kVkNumpad0 + 8},
    {73, kVkNumpad0 + 9},
    {74, kVkSubtract},
    {75, kVkNumpad0 + 4},
    {76, kVkNumpad0 + 5},
    {77, kVkNumpad0 + 6},
    {78, kVkAdd},
    {79, kVkNumpad0 + 1},
    {80, kVkNumpad0 + 2},
    {81, kVkNumpad0 + 3},
    {82, kVkNumpad0},
    {83, kVkDecimal},
    {85, kVkZenkaku},
    {86, kVkRo},
    {87, kVkF1 + 10},
    {88, kVkF1 + 11},
    {89, kVkRo},
    {92, kVkConvert},
    {93, kVkKana},
    {94, kVkNonConvert},
    {96, kVkReturn},
    {97, kVkControl},
    {98, kVkDivide},
    {99, kVkPrint},
    {100, kVkAlt},
    {102, kVkHome},
    {103, kVkUp},
    {104, kVkPageUp},
    {105, kVkLeft},
    {106, kVkRight},
    {107, kVkEnd},
    {108, kVkDown},
    {109, kVkPageDown},
    {110, kVkInsert},
    {111, kVkDelete},
    {119, kVkPause},
    {124, kVkYen},
    {125, kVkLeftWindows},
    {126, kVkRightWindows},
    {127, kVkMenu},
    {183, kVkF1 + 12},
    {184, kVkF1 + 13},
    {185, kVkF1 + 14},
    {186, kVkF1 + 15},
    {187, kVkF1 + 16},
    {188, kVkF1 + 17},
    {189, kVkF1 + 18},
    {190, kVkF1 + 19},
    {191, kVkF1 + 20},
    {192, kVkF1 + 21},
    {193, kVkF1 + 22},
    {194, kVkF1 + 23},
};
constexpr unsigned kEvdevLimit = 256;

constexpr std::array<std::uint16_t, kEvdevLimit> BuildEvdevTable()
{
    std::array<std::uint16_t, kEvdevLimit> table{};
    for (const EvdevKey& key : kEvdevKeys) table[key.evdev] = key.vk;
    return table;
}

constexpr std::array<std::uint16_t, kEvdevLimit> kEvdevTable = BuildEvdevTable();

constexpr unsigned kXKeycodeOffset = 8;

} // namespace

std::uint16_t VirtualKeyFromEvdev(unsigned evdevCode) { return evdevCode < kEvdevLimit ? kEvdevTable[evdevCode] : 0; }

std::uint16_t VirtualKeyFromXKeycode(unsigned xKeycode)
{
    return xKeycode >= kXKeycodeOffset ? VirtualKeyFromEvdev(xKeycode - kXKeycodeOffset) : 0;
}

} // namespace korvex
