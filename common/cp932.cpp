#include "common/cp932.h"

#include <cerrno>

#include <iconv.h>

namespace trainers {
namespace {

// How a text's encoding is told, from the byte ranges of the two encodings.
//
// CP932 has single bytes (ASCII, half-width kana A1-DF) and double-byte characters of a lead 81-9F or
// E0-FC and a trail 40-7E or 80-FC. UTF-8 puts a lead C2-F4 before one to three bytes 80-BF. The two
// overlap:
// - Half-width kana C2-DF followed by one A1-BF form a UTF-8 two-byte sequence (ﾃｽﾄｱ = C3 BD C4 B1 reads
//   as "ýı"), so a text of half-width kana and ASCII can be valid UTF-8 from end to end. Its bytes stop
//   at DF, so it never forms a three-byte sequence.
// - A three-byte sequence begins with E0-EF where UTF-8 expects a character to start. In CP932 that
//   byte is the lead of a level-2 kanji (E0-EA) or of an IBM extension (ED-EE), or the trail of a
//   double-byte character whose lead 81-9F closed the sequence before, which only a half-width kana
//   C2-DF or another such character can have opened. CP932 text thus forms one (level-2 kanji E3 81,
//   then katakana 83 41, reads as "ぃA") only around rare characters or right after half-width kana.
// - Japanese in UTF-8 is three-byte characters: E3 80-83 xx for kana and CJK punctuation, E4-E9 xx xx
//   for kanji, EF BC-BF xx for full-width forms, E2 xx xx for symbols such as ① and №. Read as CP932,
//   their leads E3-E9 are level-2 kanji leads, so each run of them after ASCII gives a rare character.
//
// The rule, in order:
// 1. A byte-order mark: UTF-8.
// 2. A byte that no UTF-8 holds there, a NUL, or ASCII only: CP932.
// 3. Bytes that are no CP932 text (a lead without a trail, 80, A0, FD-FF, the unassigned leads 85, 86,
//    EB, EC, EF, and the leads F0-F9 of user-defined characters, which no font draws; every four-byte
//    UTF-8 character begins with one of those): UTF-8.
// 4. Otherwise both readings are possible. UTF-8 needs a three-byte character of Japanese, and fewer
//    characters foreign to a Japanese text in its reading than rare characters in the CP932 reading; a
//    tie goes to CP932, the encoding the trainers write. So ﾎｽﾄ画像 (CE BD C4 89 E6 91 9C, "νĉ摜" in
//    UTF-8) stays CP932, while a text that is nothing but a level-2 kanji running into the next
//    character (E3 81 83 41) cannot be told from the UTF-8 it also is, and reads as "ぃA".
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// The three-byte characters of a Japanese text.
bool IsJapanese(char32_t c)
{
    return (c >= 0x2000 && c <= 0x27BF)     // punctuation, ℃ №, arrows, maths, ① ..., box drawing, shapes
           || (c >= 0x3000 && c <= 0x33FF)  // CJK punctuation, kana, ㈱, ㍉
           || (c >= 0x4E00 && c <= 0x9FFF)  // kanji
           || (c >= 0xF900 && c <= 0xFAFF)  // the kanji of the IBM extensions
           || (c >= 0xFF01 && c <= 0xFFEF); // full-width forms and half-width kana
}

// The two-byte characters CP932 holds: signs, Greek and Cyrillic. Any other is foreign.
bool IsCp932TwoByte(char32_t c)
{
    return c == 0xA7 || c == 0xA8 || c == 0xB0 || c == 0xB1 || c == 0xB4 || c == 0xB6 || c == 0xD7 || c == 0xF7 ||
           (c >= 0x391 && c <= 0x3C9) || (c >= 0x401 && c <= 0x451);
}

// Rows 1 to 8 (signs, full-width letters, kana, Greek, Cyrillic, box drawing) and level-1 kanji.
bool IsCommonCp932(int code) { return (code >= 0x8140 && code <= 0x84BE) || (code >= 0x889F && code <= 0x9872); }

} // namespace

Utf8Lead ClassifyUtf8Lead(unsigned char byte)
{
    if (byte < 0x80) return {0};
    if (byte >= 0xC2 && byte <= 0xDF) return {1};
    if (byte == 0xE0) return {2, 0xA0};
    if (byte == 0xED) return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {2};
    if (byte == 0xF0) return {3, 0x90};
    if (byte >= 0xF1 && byte <= 0xF3) return {3};
    if (byte == 0xF4) return {3, 0x80, 0x8F};
    return {-1};
}

bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Lead lead = ClassifyUtf8Lead(static_cast<unsigned char>(text[i]));
        if (lead.following < 0 || text.size() - i <= static_cast<std::size_t>(lead.following))
            return lead.following == 0;
        for (int n = 1; n <= lead.following; ++n) {
            const auto byte = static_cast<unsigned char>(text[i + n]);
            if (byte < (n == 1 ? lead.low : 0x80) || byte > (n == 1 ? lead.high : 0xBF)) return false;
        }
        i += 1 + lead.following;
    }
    return true;
}

bool EncodingProbe::Add(unsigned char byte)
{
    if (verdict_ != Verdict::Open) return false;
    if (taken_ < static_cast<int>(sizeof kByteOrderMark)) {
        markSoFar_ = markSoFar_ && byte == kByteOrderMark[taken_];
        if (++taken_ == sizeof kByteOrderMark && markSoFar_) verdict_ = Verdict::Utf8;
    }
    if (byte == 0) verdict_ = Verdict::Cp932;
    if (verdict_ != Verdict::Open) return false;
    nonAscii_ = nonAscii_ || byte >= 0x80;
    AddUtf8(byte);
    if (verdict_ != Verdict::Open) return false;
    AddCp932(byte);
    return true;
}

void EncodingProbe::AddUtf8(unsigned char byte)
{
    if (utf8Due_ > 0) {
        if (byte < utf8Low_ || byte > utf8High_) {
            verdict_ = Verdict::Cp932;
            return;
        }
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        codePoint_ = codePoint_ << 6 | (byte & 0x3F);
        if (--utf8Due_ > 0) return;
        if (utf8Length_ == 2)
            ++(IsJapanese(codePoint_) ? japanese_ : foreign_);
        else if (utf8Length_ == 3 || !IsCp932TwoByte(codePoint_))
            ++foreign_;
        return;
    }
    const Utf8Lead lead = ClassifyUtf8Lead(byte);
    if (lead.following < 0) verdict_ = Verdict::Cp932;
    if (lead.following <= 0) return;
    utf8Due_ = utf8Length_ = lead.following;
    utf8Low_ = lead.low;
    utf8High_ = lead.high;
    codePoint_ = byte & (0x3F >> lead.following);
}

void EncodingProbe::AddCp932(unsigned char byte)
{
    if (!cp932Fits_) return;
    if (cp932Lead_ >= 0) {
        if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC))
            rare_ += !IsCommonCp932(cp932Lead_ << 8 | byte);
        else
            cp932Fits_ = false;
        cp932Lead_ = -1;
        return;
    }
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) return;
    if (byte == 0x80 || byte == 0xA0 || byte >= 0xF0 || byte == 0x85 || byte == 0x86 || byte == 0xEB || byte == 0xEC ||
        byte == 0xEF) {
        cp932Fits_ = false;
        return;
    }
    cp932Lead_ = byte;
}

bool EncodingProbe::IsUtf8(bool ended) const
{
    if (verdict_ != Verdict::Open) return verdict_ == Verdict::Utf8;
    if (!nonAscii_ || (ended && utf8Due_ > 0)) return false;
    if (!cp932Fits_ || (ended && cp932Lead_ >= 0)) return true;
    return japanese_ > 0 && foreign_ < rare_;
}

bool IsUtf8Text(std::string_view text)
{
    EncodingProbe probe;
    for (const char c : text)
        if (!probe.Add(static_cast<unsigned char>(c))) break;
    return probe.IsUtf8(true);
}

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

} // namespace

Cp932Converter::Cp932Converter(Cp932Direction direction)
    : descriptor_(direction == Cp932Direction::ToUtf8 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8"))
{
}

Cp932Converter::~Cp932Converter()
{
    if (usable()) iconv_close(static_cast<iconv_t>(descriptor_));
}

bool Cp932Converter::usable() const { return static_cast<iconv_t>(descriptor_) != kNoDescriptor; }

Cp932Converter::Result Cp932Converter::Convert(std::string_view& in, std::span<char>& out)
{
    if (!usable()) return Result::Invalid;
    const auto cd = static_cast<iconv_t>(descriptor_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(in.data()); // iconv's interface; it does not write the input
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
    const int error = errno;
    in.remove_prefix(in.size() - fromLeft);
    out = out.subspan(out.size() - toLeft);
    if (done != static_cast<std::size_t>(-1)) return Result::Done;
    if (error == E2BIG) return Result::OutputFull;
    if (error == EINVAL) return Result::Incomplete;
    return Result::Invalid;
}

Cp932Converter::Result Cp932Converter::Append(std::string_view& in, std::string& out)
{
    for (;;) {
        const std::size_t start = out.size();
        out.resize(start + in.size() * 3 + 4); // a CP932 half-width kana byte takes three in UTF-8
        std::span<char> room(out.data() + start, out.size() - start);
        const Result result = Convert(in, room);
        out.resize(out.size() - room.size());
        if (result != Result::OutputFull) return result;
    }
}

std::optional<std::string> Cp932Converter::Whole(std::string_view text)
{
    std::string out;
    if (Append(text, out) != Result::Done) return std::nullopt;
    return out;
}

std::optional<std::string> Cp932ToUtf8(std::string_view cp932)
{
    return Cp932Converter(Cp932Direction::ToUtf8).Whole(cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8)
{
    return Cp932Converter(Cp932Direction::FromUtf8).Whole(utf8);
}

} // namespace trainers
