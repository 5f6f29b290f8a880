#include "sjis_text.h"

#include <cerrno>
#include <iconv.h>

namespace zekutext {
namespace {

// One conversion descriptor for the whole program: opening one costs far more than a conversion.
class Cp932Decoder {
public:
    Cp932Decoder() : cd_(iconv_open("UTF-16LE", "CP932")) {}
    ~Cp932Decoder()
    {
        if (cd_ != kNone) iconv_close(cd_);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Converts as much as it can; returns false on an invalid or incomplete sequence, leaving `in`
    // at the offending byte.
    bool Convert(std::string_view& in, QString& out)
    {
        if (cd_ == kNone) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char16_t buffer[256];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = reinterpret_cast<char*>(buffer);
            std::size_t dstLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int error = errno;
            out.append(reinterpret_cast<const QChar*>(buffer),
                       static_cast<qsizetype>((sizeof buffer - dstLeft) / sizeof(char16_t)));
            in.remove_prefix(in.size() - srcLeft);
            if (result == static_cast<std::size_t>(-1) && error != E2BIG) return false;
        }
        return true;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t cd_;
};

Cp932Decoder& Decoder()
{
    static Cp932Decoder decoder;
    return decoder;
}

} // namespace

QString FromSjis(std::string_view sjis)
{
    QString out;
    out.reserve(static_cast<qsizetype>(sjis.size()));
    while (!Decoder().Convert(sjis, out)) {
        if (sjis.empty()) break;
        out.append(QChar::ReplacementCharacter);
        sjis.remove_prefix(1);
    }
    return out;
}

QString SjisGlyphText(std::string_view sjis)
{
    QString out;
    if (sjis.empty() || !Decoder().Convert(sjis, out)) return {};
    return out.size() == 1 ? out : QString();
}

} // namespace zekutext
