#include "virtual_keys.h"

#include <array>

namespace korvex {
namespace {

struct EvdevKey {
    unsigned evdev;
    std::uint16_t vk;
};

// Physical keys of a JIS 106 keyboard as Linux numbers them, and the codes Windows gives them.
// On JIS keycaps the US names of evdev are misleading: KEY_EQUAL is ^, KEY_LEFTBRACE is @,
// KEY_RIGHTBRACE is [, KEY_APOSTROPHE is :, KEY_BACKSLASH is ], KEY_GRAVE is 半角/全角.
constexpr EvdevKey kEvdevKeys[] = {
    {1, 27}, // Esc
    {2, '1'},   {3, '2'},   {4, '3'},   {5, '4'},   {6, '5'},   {7, '6'},   {8, '7'},  {9, '8'},
    {10, '9'},  {11, '0'},  {12, 189}, // -
    {13, 222},                         // ^
    {14, 8},                           // Backspace
    {15, 9},                           // Tab
    {16, 'Q'},  {17, 'W'},  {18, 'E'},  {19, 'R'},  {20, 'T'},  {21, 'Y'},  {22, 'U'}, {23, 'I'},
    {24, 'O'},  {25, 'P'},  {26, 192}, // @
    {27, 219},                         // [
    {28, 13},                          // Enter
    {29, 17},                          // left Ctrl
    {30, 'A'},  {31, 'S'},  {32, 'D'},  {33, 'F'},  {34, 'G'},  {35, 'H'},  {36, 'J'}, {37, 'K'},
    {38, 'L'},  {39, 187},                                                                        // ;
    {40, 186},                                                                                    // :
    {41, 243},                                                                                    // 半角/全角
    {42, 16},                                                                                     // left Shift
    {43, 221},                                                                                    // ]
    {44, 'Z'},  {45, 'X'},  {46, 'C'},  {47, 'V'},  {48, 'B'},  {49, 'N'},  {50, 'M'}, {51, 188}, // ,
    {52, 190},                                                                                    // .
    {53, 191},                                                                                    // /
    {54, 16},                                                                                     // right Shift
    {55, 106},                                                                                    // keypad *
    {56, 18},                                                                                     // left Alt
    {57, 32},                                                                                     // space
    {58, 240},                                                                                    // 英数 (Caps Lock)
    {59, 112},  {60, 113},  {61, 114},  {62, 115},  {63, 116},                                    // F1 to F5
    {64, 117},  {65, 118},  {66, 119},  {67, 120},  {68, 121},                                    // F6 to F10
    {69, 144},                                                                                    // Num Lock
    {70, 145},                                                                                    // Scroll Lock
    {71, 103},  {72, 104},  {73, 105},                                                            // keypad 7 8 9
    {74, 109},                                                                                    // keypad -
    {75, 100},  {76, 101},  {77, 102},                                                            // keypad 4 5 6
    {78, 107},                                                                                    // keypad +
    {79, 97},   {80, 98},   {81, 99},                                                             // keypad 1 2 3
    {82, 96},                                                                                     // keypad 0
    {83, 110},                                                                                    // keypad .
    {85, 243},             // 半角/全角 (its own code on some keyboards)
    {86, 226},             // the key left of Z on ISO keyboards, where JIS has ろ
    {87, 122},  {88, 123}, // F11, F12
    {89, 226},             // ろ (\ _)
    {92, 28},              // 変換
    {93, 242},             // カタカナ/ひらがな
    {94, 29},              // 無変換
    {96, 13},              // keypad Enter
    {97, 17},              // right Ctrl
    {98, 111},             // keypad /
    {99, 44},              // Print Screen
    {100, 18},             // right Alt
    {102, 36},             // Home
    {103, 38},             // Up
    {104, 33},             // Page Up
    {105, 37},             // Left
    {106, 39},             // Right
    {107, 35},             // End
    {108, 40},             // Down
    {109, 34},             // Page Down
    {110, 45},             // Insert
    {111, 46},             // Delete
    {119, 19},             // Pause
    {124, 220},            // ￥ (\ |)
    {125, 91},             // left Windows key
    {126, 92},             // right Windows key
    {127, 93},             // menu key
    {183, 124}, {184, 125}, {185, 126}, {186, 127}, {187, 128}, {188, 129}, // F13 to F18
    {189, 130}, {190, 131}, {191, 132}, {192, 133}, {193, 134}, {194, 135}, // F19 to F24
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
