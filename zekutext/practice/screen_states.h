#pragma once

namespace zekutext {

// Screen states and menu item codes are one numbering: 0 the title, 1 the menu, 11 to 99 a screen of
// its own (39 the records), 1101 to 1199 the practice screen of text n - 1100, 9001 to 9998 an item
// ESC chooses that leads to screen n - 9000, 9999 the end of the program.
constexpr int kTitleScreen = 0;
constexpr int kMenuScreen = 1;
constexpr int kRecordsScreen = 39;
constexpr int kPracticeScreenBase = 1100; // + text number
constexpr int kPracticeScreenEnd = 1200;
constexpr int kEscapeItemBase = 9000; // + the screen the item leads to
constexpr int kEndingScreen = 9999;

// A screen of its own such as the records, 11 to 99.
constexpr bool IsOwnScreen(int state) { return state > 10 && state < 100; }
// The practice screen of a text, 1101 to 1199.
constexpr bool IsPracticeScreen(int state) { return state > kPracticeScreenBase && state < kPracticeScreenEnd; }
// An item ESC chooses, 9001 to 9998.
constexpr bool IsEscapeItem(int code) { return code > kEscapeItemBase && code < kEndingScreen; }

} // namespace zekutext
