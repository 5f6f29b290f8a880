/*
 * Maps key codes to characters: those below 128 pass unchanged, and the kana range is looked up in
 * a table.
 */
#include "practice/kana_keys.h"

namespace zekutext {

const char kanaKeyTable[64] = {
    ' ',  '[', '[', ']', ',', '/', '0', '3', 'E', '4', '5', '6', '7', '8', '9', 'Z', // A0
    '\\', '3', 'E', '4', '5', '6', 'T', 'G', 'H', ':', 'B', 'X', 'D', 'R', 'P', 'C', // B0
    'Q',  'A', 'Z', 'W', 'S', 'U', 'I', '1', ',', 'K', 'F', 'V', '2', '^', '-', 'J', // C0
    'N',  ']', '/', 'M', '7', '8', '9', 'O', 'L', '.', ';', ' ', '0', 'Y', '@', '[', // D0
};

int TranslateKey(int code)
{
    if (code > 255) return 0;
    if (code < 128) return code;
    // The table starts at 0xA0: code 0xB1 reads index 17, the character 3.
    if (code >= 0xA0 && code <= 0xDF) return kanaKeyTable[code - 0xA0];
    return 0;
}

} // namespace zekutext
