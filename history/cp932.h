#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace history {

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

// CP932 (Shift-JIS) bytes as UTF-8; nothing when a byte sequence is no CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// The same for many texts: the converter is set up once, not for each text.
class Cp932Decoder {
public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    std::optional<std::string> ToUtf8(std::string_view cp932);

private:
    void* converter_; // an iconv_t
};

} // namespace history
