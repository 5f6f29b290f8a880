/*
 * Checks the glyphs drawn for key bytes, the kana conversion and the byte classes against fixed
 * Shift-JIS values. The drawing tests pass a RecordingSurface to PrintWideChar and read back its
 * DrawGlyph calls; the others call the free functions directly. The kana literals match only when
 * the compiler stores them as Shift-JIS.
 */
#include "screen/text_screen.h"

#include "screen/testing/recording_surface.h"

#include <gtest/gtest.h>

#include <string>

namespace zekutext {
namespace {

using testing::RecordingSurface;
using testing::SurfaceCall;

std::string FullWidthKana(unsigned char c)
{
    // Filled with '?' so that the check of out[2] proves the terminator was written and was not
    // there by chance.
    char out[3] = {'?', '?', '?'};
    ToFullWidthKana(c, out);
    EXPECT_EQ(out[2], '\0');
    return std::string(out, 2);
}

TEST(WideChars, KeyCharactersShowTheirFullWidthForm)
{
    struct Case {
        unsigned char c;
        std::string glyph;
    };
    // The ends of the digit and letter ranges are here, where a wrong bound or offset shows: 'Z'
    // 0x5A + 0x1F = 0x79, 'z' 0x7A + 0x20 = 0x9A.
    const Case cases[] = {
        {'1', "\x82\x50"},
        {'0', "\x82\x4F"},
        {'9', "\x82\x58"},
        {'A', "\x82\x60"},
        {'Z', "\x82\x79"},
        {'a', "\x82\x81"},
        {'q', "\x82\x91"},
        {'z', "\x82\x9A"},
        {0xB1, "\x83\x41"}, // ｱ -> ア
        {0xDD, "\x83\x93"}, // ﾝ -> ン
        {0xA6, "\x83\x92"}, // ｦ -> ヲ
        {0xDE, "\x81\x4A"},
        {0xDF, "\x81\x4B"},
        {' ', "\x81\x40"},
        {',', "\x81\x43"},
        {'.', "\x81\x44"},
        {':', "\x81\x46"},
        {';', "\x81\x47"},
        {'\'', "\x81\x66"},
        // Small kana, the long-vowel mark, punctuation and other keys show a wide space.
        {'-', "\x81\x40"},
        {0xA7, "\x81\x40"},
        {0xAF, "\x81\x40"},
        {0xB0, "\x81\x40"},
        {0xA1, "\x81\x40"},
        {0xA5, "\x81\x40"},
        {'@', "\x81\x40"},
        {0x00, "\x81\x40"},
        {0x82, "\x81\x40"},
    };
    TextScreen screen;
    screen.clientRect = {0, 0, 642, 402};
    for (const Case& c : cases) {
        // A new surface for each case, so that the count below covers this character's calls
        // alone.
        RecordingSurface surface;
        screen.PrintWideChar(surface, 16, 8, c.c, 1.0);
        const auto glyphs = surface.Of(SurfaceCall::Kind::DrawGlyph);
        // Both bytes must go out in one call. An assertion, because glyphs[0] is read next; the
        // key is printed as a number since some cases are not printable.
        ASSERT_EQ(glyphs.size(), 1u) << int(c.c);
        EXPECT_EQ(glyphs[0].bytes, c.glyph) << int(c.c);
        // At this client size the point (8, 16) is drawn one pixel further right and down.
        EXPECT_EQ(glyphs[0].x, 9);
        EXPECT_EQ(glyphs[0].y, 17);
    }
}

TEST(WideChars, CarriageReturnShowsTheLettersCR)
{
    TextScreen screen;
    screen.clientRect = {0, 0, 642, 402};
    RecordingSurface surface;
    screen.PrintWideChar(surface, 0, 0, '\r', 2.0);
    const auto glyphs = surface.Of(SurfaceCall::Kind::DrawGlyph);
    // "CR" is two single-byte characters, so it takes two calls where a wide glyph takes one.
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(surface.DrawnText(), "CR");
    EXPECT_EQ(glyphs[0].font.width, 16); // drawn at the given scale
    EXPECT_TRUE(surface.Clean());
}

TEST(WideChars, HalfWidthKanaBecomeFullWidthKatakana)
{
    EXPECT_EQ(FullWidthKana(0xB6), "カ");
    EXPECT_EQ(FullWidthKana(0xC0), "タ");
    EXPECT_EQ(FullWidthKana(0xCA), "ハ");
    EXPECT_EQ(FullWidthKana(0xCF), "マ");
    EXPECT_EQ(FullWidthKana(0xD4), "ヤ");
    EXPECT_EQ(FullWidthKana(0xD7), "ラ");
    EXPECT_EQ(FullWidthKana(0xDC), "ワ");
    // This byte, 0xB0 and 0xA1 convert here although PrintWideChar shows a wide space for them.
    EXPECT_EQ(FullWidthKana(0xA7), "ァ");
    EXPECT_EQ(FullWidthKana(0xB0), "ー");
    EXPECT_EQ(FullWidthKana(0xA1), "。");
    EXPECT_EQ(FullWidthKana(0x41), "\x81\x40"); // not a half-width kana

    // ｱ to ﾝ run in the order of the full-width katakana, each a two-byte character.
    std::string previous = FullWidthKana(0xB1);
    for (unsigned c = 0xB2; c <= 0xDD; ++c) {
        const std::string kana = FullWidthKana(static_cast<unsigned char>(c));
        EXPECT_TRUE(IsSjisLeadByte(static_cast<unsigned char>(kana[0]))) << c;
        // The shift binds tighter than the |, so each side is lead * 256 + trail: ア 0x8341 comes
        // before イ 0x8343. Only the order is checked, not the step, because small and voiced kana
        // lie between.
        EXPECT_LT(static_cast<unsigned char>(previous[1]) | static_cast<unsigned char>(previous[0]) << 8,
                  static_cast<unsigned char>(kana[1]) | static_cast<unsigned char>(kana[0]) << 8)
            << c;
        previous = kana;
    }
}

TEST(WideChars, ClassifiesLeadAndTrailBytes)
{
    struct Case {
        std::string text;
        std::vector<int> classes;
    };
    const Case cases[] = {
        {"\x41\x82\xA0\x81\x40\x42", {0, 1, 2, 1, 2, 0}},
        {"\x82\x82\x82\x41", {1, 2, 1, 2}}, // a trail byte is a trail whatever its value
        {"\xB1\xDE\x41", {0, 0, 0}},        // half-width kana are single bytes
        {"\x41\x82", {0, 1}},               // a lone lead byte at the end
        {"", {}},
    };
    for (const Case& c : cases) {
        // One element more than the text has bytes, set to -1: it must survive the call, and is
        // taken off before the comparison. For the empty text it is the only element.
        std::vector<int> classes(c.classes.size() + 1, -1);
        ClassifySjisBytes(c.text.c_str(), classes.data());
        EXPECT_EQ(classes.back(), -1) << "wrote past the terminator";
        classes.pop_back();
        EXPECT_EQ(classes, c.classes);
    }
}

} // namespace
} // namespace zekutext
