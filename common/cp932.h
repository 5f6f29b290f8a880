#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Code page 932 (the trainers' Shift-JIS) and UTF-8: telling one from the other, and converting
// between them. Both trainers, their history and zekutext's build tool convert here alone, through
// the C library's iconv under the name "CP932", the one GCC's -fexec-charset=CP932 uses too.
namespace trainers {

// A UTF-8 lead byte: how many bytes follow it (-1 when it starts no character), and the range of the
// first of them, which rules out overlong forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
    int following;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};
Utf8Lead ClassifyUtf8Lead(unsigned char byte);

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Judges, byte by byte, whether a Japanese text is in UTF-8 or in CP932, the trainers' Shift-JIS.
// Both readings are followed at once, and the evidence of each is weighed (see cp932.cpp).
class EncodingProbe {
public:
    // Takes the next byte; false once the verdict can no longer change (a byte-order mark, or a byte
    // that no UTF-8 text holds there).
    bool Add(unsigned char byte);
    // Whether the bytes taken so far are UTF-8. `ended`: they are the whole text, so a character cut
    // off at their end is no character; otherwise more would follow and the cut is no evidence.
    bool IsUtf8(bool ended) const;

private:
    enum class Verdict { Open, Utf8, Cp932 };
    void AddUtf8(unsigned char byte);
    void AddCp932(unsigned char byte);

    Verdict verdict_ = Verdict::Open;
    int taken_ = 0; // up to the length of a byte-order mark
    bool markSoFar_ = true;
    bool nonAscii_ = false;

    // The UTF-8 reading: the character under way, and the counts of its characters.
    int utf8Due_ = 0;
    int utf8Length_ = 0;
    unsigned char utf8Low_ = 0x80;
    unsigned char utf8High_ = 0xBF;
    char32_t codePoint_ = 0;
    long japanese_ = 0; // three-byte characters a Japanese text is made of
    long foreign_ = 0;  // characters no Japanese text holds

    // The CP932 reading: a lead byte waiting for its trail, and whether every byte fits.
    int cp932Lead_ = -1;
    bool cp932Fits_ = true;
    long rare_ = 0; // level-2 kanji and the NEC and IBM extensions
};

// Whether a Japanese text given whole is UTF-8 rather than CP932, by EncodingProbe's rule.
bool IsUtf8Text(std::string_view text);

enum class Cp932Direction { ToUtf8, FromUtf8 };

// A conversion set up once and used for many texts, or for one text that comes in pieces: opening
// it costs far more than converting a line. CP932 and UTF-8 carry no state from one character to the
// next, so every call starts afresh and a failed one leaves nothing behind.
class Cp932Converter {
public:
    explicit Cp932Converter(Cp932Direction direction);
    ~Cp932Converter();
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    // False when the system has no such conversion; then every call answers Invalid.
    bool usable() const;

    enum class Result {
        Done,       // all of `in` converted
        OutputFull, // `out` has no room for the next character
        Invalid,    // the next bytes are no character of the source encoding, or one the target lacks
        Incomplete, // `in` ends inside a character: more bytes may complete it
    };
    // Converts from the front of `in` into the front of `out`, moving both past what was done: a
    // character is converted whole or not at all.
    Result Convert(std::string_view& in, std::span<char>& out);
    // The same, appending to `out` until `in` is done or a character stops it; `in` is left at that
    // character.
    Result Append(std::string_view& in, std::string& out);

    // All of `text` converted; nothing when a character stops it.
    std::optional<std::string> Whole(std::string_view text);

private:
    void* descriptor_; // an iconv_t
};

// CP932 bytes as UTF-8; nothing when a byte sequence is no CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
// UTF-8 as CP932 bytes; nothing when the bytes are no UTF-8 or a character has no CP932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

} // namespace trainers
