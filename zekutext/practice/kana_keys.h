#pragma once

namespace zekutext {

// For the half-width katakana codes 0xA0-0xDF: the ASCII character on the same key of a Japanese
// keyboard, letters in upper case.
extern const char kanaKeyTable[64];

// The code a key stands for: kana-mode codes become the key's ASCII character, codes that no key
// of the practice produces become 0. The result is always below 128.
int TranslateKey(int code);

} // namespace zekutext
