#pragma once

#include <QString>
#include <Qt>

#include <vector>

namespace zekutext {

// The character codes that one key press hands to the screens: ASCII as it is, Enter 13,
// Backspace 8, Esc 27, Tab and Shift+Tab 9, katakana and kana punctuation, full-width or half-width,
// as their single half-width Shift-JIS byte (0xA1 to 0xDF).
// Keys without a character, the accelerator keys and Alt combinations give none.
std::vector<int> CharCodesForKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace zekutext
