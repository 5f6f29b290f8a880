#pragma once

#include <QString>

#include <string_view>

namespace zekutext {

// Decodes Shift-JIS (code page 932) bytes; a byte that starts no valid character becomes U+FFFD.
QString FromSjis(std::string_view sjis);

// Decodes exactly one character (one byte, or a lead and trail byte); empty when the bytes are no
// valid character.
QString SjisGlyphText(std::string_view sjis);

} // namespace zekutext
