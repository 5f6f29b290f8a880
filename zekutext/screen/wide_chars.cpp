/*
 * Turns key bytes into two-byte Shift-JIS glyphs, and sorts the bytes of a string into single,
 * lead and trail. PrintWideChar gets its glyph from WideGlyphFor, which leaves kana to
 * ToFullWidthKana's table, and draws it with PrintScaled. ClassifySjisBytes works apart from that
 * path, and nothing here keeps state between calls.
 */
#include "text_screen.h"

#include <cstring>

namespace zekutext {

namespace {

constexpr unsigned char kFirstHalfWidthKana = 0xA1;
constexpr unsigned char kLastHalfWidthKana = 0xDF;

// The full-width forms of the half-width bytes 0xA1 to 0xDF, two Shift-JIS bytes each.
constexpr char kFullWidthKana[] = "。「」、・ヲァィゥェォャュョッー"
                                  "アイウエオカキクケコサシスセソタチツテトナニヌネノ"
                                  "ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// 63 characters of two bytes and the terminator make 127. A build that stored the literal as UTF-8
// stops here instead of cutting characters apart.
static_assert(sizeof kFullWidthKana == 2 * (kLastHalfWidthKana - kFirstHalfWidthKana + 1) + 1);

constexpr char kWideSpace[] = "\x81\x40";

void SetGlyph(char out[3], unsigned char lead, unsigned char trail)
{
    out[0] = static_cast<char>(lead);
    out[1] = static_cast<char>(trail);
    out[2] = '\0';
}

// Narrower than the table: 0xA1 to 0xA5 and 0xA7 to 0xB0 have an entry there, yet as keys they
// show a wide space.
bool IsWideKanaKey(unsigned char c) { return c == 0xA6 || (c >= 0xB1 && c <= 0xDF); }

// The full-width glyph shown for a key character; anything without one shows as a wide space.
void WideGlyphFor(unsigned char c, char out[3])
{
    // Shift-JIS has no trail byte 0x7F, so small letters need one more: 'A' 0x41 becomes 0x60, 'a'
    // 0x61 becomes 0x81.
    if (c >= 'A' && c <= 'Z')
        SetGlyph(out, 0x82, c + 0x1F);
    else if (c >= 'a' && c <= 'z')
        SetGlyph(out, 0x82, c + 0x20);
    else if (c >= '0' && c <= '9')
        SetGlyph(out, 0x82, c + 0x1F);
    else if (IsWideKanaKey(c))
        ToFullWidthKana(c, out);
    else if (c == ',')
        SetGlyph(out, 0x81, 0x43);
    else if (c == '.')
        SetGlyph(out, 0x81, 0x44);
    else if (c == ':')
        SetGlyph(out, 0x81, 0x46);
    else if (c == ';')
        SetGlyph(out, 0x81, 0x47);
    else if (c == '\'')
        SetGlyph(out, 0x81, 0x66);
    else if (c == '\r')
        std::memcpy(out, "CR", 3);
    else
        std::memcpy(out, kWideSpace, 3);
}

} // namespace

void ToFullWidthKana(unsigned char c, char out[3])
{
    if (c < kFirstHalfWidthKana || c > kLastHalfWidthKana) {
        std::memcpy(out, kWideSpace, 3);
        return;
    }
    // 0xB1 gives 2 * 16 = 32, the byte where ア starts.
    const int at = 2 * (c - kFirstHalfWidthKana);
    out[0] = kFullWidthKana[at];
    out[1] = kFullWidthKana[at + 1];
    out[2] = '\0';
}

void ClassifySjisBytes(const char* text, int* classes)
{
    bool inCharacter = false;
    for (int i = 0; text[i] != '\0'; ++i) {
        // A lead byte counts only outside a character, since a trail byte can have the same value.
        // The terminator gets no entry: classes needs one element per byte of text.
        if (!inCharacter && IsSjisLeadByte(static_cast<unsigned char>(text[i]))) {
            classes[i] = 1;
            inCharacter = true;
        } else if (inCharacter) {
            classes[i] = 2;
            inCharacter = false;
        } else {
            classes[i] = 0;
        }
    }
}

void TextScreen::PrintWideChar(DrawingSurface& s, int y, int x, unsigned char c, double scale) const
{
    char glyph[3];
    WideGlyphFor(c, glyph);
    PrintScaled(s, y, x, glyph, scale);
}

} // namespace zekutext
