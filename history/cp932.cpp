/*
 * Checks that bytes are well-formed UTF-8 and turns CP932 bytes into UTF-8 through iconv. The
 * check walks the text character by character by its own rules, while the conversion hands the
 * whole text to one converter, opened by the constructor and closed by the destructor. A failed
 * conversion, or a converter that could not be opened, gives an empty optional rather than a
 * partly converted text.
 */
#include "history/cp932.h"

#include <iconv.h>

namespace history {

bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int following = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80)
            following = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            following = 1;
        else if (lead == 0xE0)
            following = 2, low = 0xA0;
        else if (lead == 0xED)
            following = 2, high = 0x9F;
        else if (lead >= 0xE1 && lead <= 0xEF)
            following = 2;
        else if (lead == 0xF0)
            following = 3, low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3)
            following = 3;
        else if (lead == 0xF4)
            following = 3, high = 0x8F;
        else
            return false;
        // A character cut off by the end is not well-formed: E3 81 leaves two bytes where three
        // are needed. This test also keeps text[i + n] below inside the view.
        if (text.size() - i <= static_cast<std::size_t>(following)) return following == 0;
        for (int n = 1; n <= following; ++n) {
            const auto byte = static_cast<unsigned char>(text[i + n]);
            if (byte < (n == 1 ? low : 0x80) || byte > (n == 1 ? high : 0xBF)) return false;
        }
        i += 1 + following;
    }
    return true;
}

Cp932Decoder::Cp932Decoder() : converter_(iconv_open("UTF-8", "CP932")) {}

Cp932Decoder::~Cp932Decoder()
{
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
}

std::optional<std::string> Cp932Decoder::ToUtf8(std::string_view cp932)
{
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr); // a failed text leaves no state behind
    std::string out(cp932.size() * 3 + 4, '\0');           // a half-width kana byte takes three
    char* in = const_cast<char*>(cp932.data());            // iconv's interface; it does not write the input
    std::size_t inLeft = cp932.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter_, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    // iconv counts outLeft down as it writes, so what remains is the unused tail.
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) { return Cp932Decoder().ToUtf8(cp932); }

} // namespace history
