#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace history {

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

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
