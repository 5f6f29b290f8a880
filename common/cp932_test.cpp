/*
 * Checks IsUtf8Text and the CP932 conversions against tables of byte strings. CP932 text beyond
 * ASCII is spelled in byte escapes, while its UTF-8 counterpart comes from u8 literals. One test
 * joins the two halves: it converts each double-byte code and has both forms judged alone. The
 * last one drives a Cp932Converter piece by piece, where the input view and the output carry the
 * position from call to call.
 */
#include "common/cp932.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

namespace trainers {
namespace {

// A u8 literal is of char8_t in C++20 and makes no std::string by itself. The copy ends at the
// first NUL, which is why the NUL case appends its byte separately.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The verdict weighs both readings. In "No № 1" the sign is E2 84 96: E2 84 is a rare CP932 code
// and 96 a lead, but the space after it is no trail, so CP932 drops out and the text is UTF-8.
// Greek αβ, CE B1 CE B2, also fits CP932 as half-width kana and holds no three-byte character, so
// it goes to CP932.
TEST(IsUtf8TextTest, TellsCp932FromUtf8)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        // CP932, spelled in bytes.
        {"ﾃｽﾄｱ, valid UTF-8 of two-byte characters", "\xC3\xBD\xC4\xB1", false},
        {"ｱｲｳｴｵ", "\xB1\xB2\xB3\xB4\xB5", false},
        {"ﾃｽﾄｱ among ASCII", "abc \xC3\xBD\xC4\xB1 12 \xC3\xBD\xC4\xB1\r\n", false},
        {"ﾎｽﾄ画像, valid UTF-8 with a kanji of three bytes", "\xCE\xBD\xC4\x89\xE6\x91\x9C\r\n", false},
        {"～－∥①髙№", "\x81\x60\x81\x7C\x81\x61\x87\x40\xFB\xFC\x87\x82", false},
        {"ことわざ集", "\x82\xB1\x82\xC6\x82\xED\x82\xB4\x8F\x57\r\n", false},
        {"a half-width kana line of CP932 after a Japanese one", "\x8F\x57\r\n\xC3\xBD\xC4\xB1\r\n", false},
        // UTF-8.
        {"ﾃｽﾄｱ", Utf8(u8"ﾃｽﾄｱ"), true},
        {"～－∥①髙№", Utf8(u8"～－∥①髙№\n"), true},
        {"① alone", Utf8(u8"①"), true},
        {"髙 alone", Utf8(u8"髙\n"), true},
        {"№ among ASCII", Utf8(u8"No № 1\n"), true},
        {"ことわざ集", Utf8(u8"ことわざ集\n"), true},
        {"a few characters CP932 lacks among Japanese", Utf8(u8"カフェの café ☕ と 😀\n"), true},
        {"a four-byte character alone", Utf8(u8"😀"), true},
        {"a byte-order mark before ASCII",
         "\xEF\xBB\xBF"
         "abc",
         true},
        // Neither shows more than the other.
        {"ASCII only", "abc\r\n", false},
        {"two-byte characters only, which half-width kana form too", Utf8(u8"αβ"), false},
        {"a character cut off at the end", Utf8(u8"あ").substr(0, 2), false},
        {"a NUL", Utf8(u8"あ") + std::string(1, '\0'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUtf8Text(c.bytes), c.utf8) << c.what;
}

TEST(Cp932ToUtf8Test, ReadsCodePage932AndRefusesWhatIsNone)
{
    struct Case {
        const char* what;
        std::string cp932;
        std::optional<std::string> utf8;
    } cases[] = {
        {"signs and kanji only code page 932 has, or maps unlike plain Shift-JIS",
         "\x81\x60\x81\x7C\x81\x61\x87\x40\xFB\xFC\x87\x82", Utf8(u8"～－∥①髙№")},
        {"ASCII that plain Shift-JIS reads as yen and overline", "C:\\~", "C:\\~"},
        {"kanji and half-width kana", "\x8F\x57\xC3\xBD", Utf8(u8"集ﾃｽ")},
        {"a lead byte without its trail", "\x8F", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.what;
}

// A title of one character is the least a text can show of its encoding: each character CP932 holds
// is still told apart alone, in either encoding (but for Greek and Cyrillic, two bytes in UTF-8).
TEST(IsUtf8TextTest, TellsEachCp932CharacterAlone)
{
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // A1 to DF are half-width kana of one byte and A0 starts no character, so none of them is
        // a lead.
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string cp932{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::string> utf8 = Cp932ToUtf8(cp932);
            if (!utf8) continue;
            // The private use area U+E000 to U+F8FF is EE 80 80 to EF A3 BF in UTF-8; U+F900, EF
            // A4 80, is the first past it.
            const bool userDefined = static_cast<unsigned char>((*utf8)[0]) == 0xEE ||
                                     ((*utf8)[0] == '\xEF' && static_cast<unsigned char>((*utf8)[1]) < 0xA4);
            if (utf8->size() < 3 || userDefined) continue;
            // For 88 9F, 亜, the UTF-8 form E4 BA 9C reads in CP932 as the rare E4 BA and a lead 9C
            // that the newline leaves without a trail.
            EXPECT_TRUE(IsUtf8Text(*utf8 + "\n")) << std::hex << lead << trail;
            EXPECT_FALSE(IsUtf8Text(cp932 + "\r\n")) << std::hex << lead << trail;
        }
    }
}

TEST(Cp932ConversionTest, ConvertsWholeTextsBothWays)
{
    struct Case {
        const char* what;
        std::string cp932;
        std::string utf8;
    } cases[] = {
        {"ASCII", "abc\r\n", "abc\r\n"},
        {"nothing", "", ""},
        {"kana and kanji", "\x82\xA0\x83\x41\x8E\x9A", Utf8(u8"あア字")},
        {"half-width kana, one byte each", "\xB1\xDE", Utf8(u8"ｱﾞ")},
        // Code page 932's own mappings, where plain Shift-JIS would give U+301C, U+2212 and U+2016.
        {"～－∥ of CP932", "\x81\x60\x81\x7C\x81\x61", Utf8(u8"～－∥")},
        {"the NEC and IBM extensions", "\x87\x40\xFB\xFC", Utf8(u8"①髙")},
    };
    // One row serves both directions, so a character with two CP932 codes can stand in the table
    // only by the code the encoder chooses.
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.what;
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.what;
    }
    // Plain Shift-JIS's code points of the three reach the same bytes, as GCC's CP932 spells them.
    EXPECT_EQ(Utf8ToCp932(Utf8(u8"\u301C\u2212\u2016")), "\x81\x60\x81\x7C\x81\x61");

    // The valid "a" before the fault is dropped too: Whole answers the full text or nothing,
    // whether Append stopped at Invalid or Incomplete.
    EXPECT_EQ(Cp932ToUtf8("a\x82"), std::nullopt) << "a lead without its trail";
    EXPECT_EQ(Cp932ToUtf8("a\xFF"), std::nullopt) << "a byte that starts nothing";
    EXPECT_EQ(Utf8ToCp932(Utf8(u8"a😀")), std::nullopt) << "a character CP932 lacks";
    EXPECT_EQ(Utf8ToCp932("a\xFF"), std::nullopt) << "no UTF-8";
    EXPECT_EQ(Utf8ToCp932(Utf8(u8"あ").substr(0, 2)), std::nullopt) << "a character cut off";
}

// A text converted in pieces, as a stream reads it: the converter says where and why each piece
// stopped, and never writes half a character.
TEST(Cp932ConversionTest, ConvertsPiecesAndTellsWhereTheyStop)
{
    using Result = Cp932Converter::Result;
    Cp932Converter encoder(Cp932Direction::FromUtf8);
    // An unusable converter answers Invalid to everything, so the checks below would say nothing
    // about the pieces.
    ASSERT_TRUE(encoder.usable());
    const std::string utf8 = Utf8(u8"aあい");

    char buffer[8];
    std::string_view in = std::string_view(utf8).substr(0, 3); // "a" and two bytes of あ
    std::span<char> out(buffer);
    EXPECT_EQ(encoder.Convert(in, out), Result::Incomplete);
    // The two bytes stay in the input, for the caller to join with the next piece.
    EXPECT_EQ(in, utf8.substr(1, 2));
    EXPECT_EQ(out.size(), sizeof buffer - 1);

    in = std::string_view(utf8).substr(1);
    out = std::span<char>(buffer, 3); // room for あ, and half of い
    EXPECT_EQ(encoder.Convert(in, out), Result::OutputFull);
    EXPECT_EQ(in, Utf8(u8"い"));
    EXPECT_EQ(std::string(buffer, 2), "\x82\xA0");
    // The byte left over is not filled with the first half of い.
    EXPECT_EQ(out.size(), 1u);

    const std::string bad = Utf8(u8"い😀う");
    in = bad;
    std::string appended = "x";
    EXPECT_EQ(encoder.Append(in, appended), Result::Invalid);
    EXPECT_EQ(appended, "x\x82\xA2");
    EXPECT_EQ(in, Utf8(u8"😀う"));
    in.remove_prefix(4);
    EXPECT_EQ(encoder.Append(in, appended), Result::Done) << "a failure leaves nothing behind";
    EXPECT_EQ(appended, "x\x82\xA2\x82\xA4");
    EXPECT_TRUE(in.empty());

    Cp932Converter decoder(Cp932Direction::ToUtf8);
    std::string_view cp932 = "\x82\xA0\x82";
    std::string decoded;
    // Append goes round again only on OutputFull; a cut character ends it with the finished part
    // kept.
    EXPECT_EQ(decoder.Append(cp932, decoded), Result::Incomplete);
    EXPECT_EQ(decoded, Utf8(u8"あ"));
    EXPECT_EQ(cp932, "\x82");
}

} // namespace
} // namespace trainers
