#pragma once

#include <cstdint>

namespace korvex {

// Windows virtual-key codes of a JIS 106 keyboard, as the trainer receives them from the window
// layer. Letters and digits are their upper-case ASCII codes. The punctuation keys are named after
// their JIS keycaps.
constexpr std::uint16_t kVkBack = 8;
constexpr std::uint16_t kVkTab = 9;
constexpr std::uint16_t kVkReturn = 13;
constexpr std::uint16_t kVkShift = 16;
constexpr std::uint16_t kVkControl = 17;
constexpr std::uint16_t kVkAlt = 18;
constexpr std::uint16_t kVkPause = 19;
constexpr std::uint16_t kVkEscape = 27;
constexpr std::uint16_t kVkConvert = 28;    // 変換
constexpr std::uint16_t kVkNonConvert = 29; // 無変換
constexpr std::uint16_t kVkSpace = 32;
constexpr std::uint16_t kVkPageUp = 33;
constexpr std::uint16_t kVkPageDown = 34;
constexpr std::uint16_t kVkEnd = 35;
constexpr std::uint16_t kVkHome = 36;
constexpr std::uint16_t kVkLeft = 37;
constexpr std::uint16_t kVkUp = 38;
constexpr std::uint16_t kVkRight = 39;
constexpr std::uint16_t kVkDown = 40;
constexpr std::uint16_t kVkPrint = 44;
constexpr std::uint16_t kVkInsert = 45;
constexpr std::uint16_t kVkDelete = 46;
constexpr std::uint16_t kVkLeftWindows = 91;
constexpr std::uint16_t kVkRightWindows = 92;
constexpr std::uint16_t kVkMenu = 93;
constexpr std::uint16_t kVkNumpad0 = 96; // keypad 0 to 9 follow in order
constexpr std::uint16_t kVkMultiply = 106;
constexpr std::uint16_t kVkAdd = 107;
constexpr std::uint16_t kVkSubtract = 109;
constexpr std::uint16_t kVkDecimal = 110;
constexpr std::uint16_t kVkDivide = 111;
constexpr std::uint16_t kVkF1 = 112;  // F1 to F24 follow in order
constexpr std::uint16_t kVkF12 = 123; // opens the progress window while the trainer is idle
constexpr std::uint16_t kVkNumLock = 144;
constexpr std::uint16_t kVkScrollLock = 145;
constexpr std::uint16_t kVkColon = 186;        // : *
constexpr std::uint16_t kVkSemicolon = 187;    // ; +
constexpr std::uint16_t kVkComma = 188;        // , <
constexpr std::uint16_t kVkMinus = 189;        // - =
constexpr std::uint16_t kVkPeriod = 190;       // . >
constexpr std::uint16_t kVkSlash = 191;        // / ?
constexpr std::uint16_t kVkAt = 192;           // @ `
constexpr std::uint16_t kVkOpenBracket = 219;  // [ {
constexpr std::uint16_t kVkYen = 220;          // ￥ (\ |)
constexpr std::uint16_t kVkCloseBracket = 221; // ] }
constexpr std::uint16_t kVkCaret = 222;        // ^ ~
constexpr std::uint16_t kVkRo = 226;           // ろ (\ _)
constexpr std::uint16_t kVkLock = 240;         // 英数, the Caps Lock key of Japanese keyboards
constexpr std::uint16_t kVkKana = 242;         // カタカナ/ひらがな
constexpr std::uint16_t kVkZenkaku = 243;      // 半角/全角

} // namespace korvex
