/*
 * Checks how a practice text's encoding is judged and that its lines come out as Shift-JIS
 * whichever encoding the file holds. The tests go from the inside out: IsUtf8Text alone on raw
 * bytes, then OpenPracticeText with ReadTextLine on a file in a temporary folder, then the menu
 * and the line ring on top of them. Expected strings are plain narrow literals, which are
 * Shift-JIS bytes here, while UTF-8 input is made with Utf8() or byte escapes.
 */
#include "practice/line_ring.h"
#include "practice/practice_text.h"
#include "practice/text_catalog.h"
#include "practice/text_encoding.h"
#include "practice/testing/fixture_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zekutext {
namespace {

using testing::FaultyFileLayer;
using trainer_testing::TempFolder;

// UTF-8 bytes whatever the compiler makes of narrow literals (they are Shift-JIS here).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The UTF-8 byte-order mark, kept as a string so that cases can put it in front of other bytes.
const std::string kMark = "\xEF\xBB\xBF";

// Gives IsUtf8Text a real stream holding exactly these bytes; tmpfile opens in binary mode, so
// line ends and NUL bytes stay as written.
bool SniffUtf8(const std::string& bytes)
{
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // IsUtf8Text reads from the current position, which after the write is the end of the file.
    std::rewind(file);
    const bool utf8 = IsUtf8Text(file);
    std::fclose(file);
    return utf8;
}

TEST(IsUtf8TextTest, JudgesTheFirst64KiB)
{
    // The window cases depend on exact lengths. For the character cut off by the window, 3 bytes
    // and 65532 letters put the second あ at offset 65535, so only its first byte lies inside the
    // 65536 bytes judged, and the first あ decides. In the last case 0xFF stands at offset 65539,
    // past the window, and cannot change the answer.
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"empty", "", false},
        {"ASCII only", "Title\r\nabc\r\n", false},
        {"Japanese in UTF-8", Utf8(u8"英文の練習\nabc\n"), true},
        {"a byte-order mark, then ASCII", kMark + "abc\n", true},
        {"a byte-order mark wins over what follows", kMark + "\x82\xA0\n", true},
        {"Shift-JIS", "英文の練習\r\nabc\r\n", false},
        {"Shift-JIS half-width kana", "\xB1\xB2\xB3\r\n", false},
        {"a character cut off by the end of the file", Utf8(u8"あ").substr(0, 2), false},
        {"an overlong form", "a\xC0\xAF\n", false},
        {"a surrogate", "a\xED\xA0\x80\n", false},
        {"past U+10FFFF", "a\xF4\x90\x80\x80\n", false},
        {"a NUL byte", Utf8(u8"あ") + std::string(1, '\0'), false},
        {"non-ASCII only after the window", std::string(kEncodingSniffBytes, 'a') + Utf8(u8"あ"), false},
        {"a character cut off by the window", Utf8(u8"あ") + std::string(kEncodingSniffBytes - 4, 'a') + Utf8(u8"あ"),
         true},
        {"invalid bytes after the window", Utf8(u8"あ") + std::string(kEncodingSniffBytes, 'a') + "\xFF", true},
    };
    for (const Case& c : cases) EXPECT_EQ(SniffUtf8(c.bytes), c.utf8) << c.what;
}

// Every line of a text as OpenPracticeText and ReadTextLine give it.
std::vector<std::string> ReadPracticeText(const std::string& bytes)
{
    TempFolder dir;
    FaultyFileLayer files{dir.path()};
    dir.Write("zeku001.zkt", bytes);
    FilePtr file = OpenPracticeText(files, "zeku001.zkt");
    std::vector<std::string> lines;
    // A text that did not open gives no lines, which fails the comparison in every case here,
    // since each expects at least one.
    if (!file) return lines;
    char buffer[kLineBufferSize];
    while (ReadTextLine(buffer, file.get())) lines.emplace_back(buffer);
    return lines;
}

TEST(OpenPracticeTextTest, UTF8TextsReadAsShiftJis)
{
    // 455 lines of 9 bytes make 4095, so the first byte of あ is the last of the converter's
    // 4096-byte input buffer and its other two come with the next read. Changing the buffer size
    // or these lines moves the split away from the character.
    std::string acrossTheBuffer; // a character split where the conversion reads its next block
    std::vector<std::string> acrossLines;
    for (int i = 0; i < 455; ++i) {
        acrossTheBuffer += "abcdefgh\n";
        acrossLines.push_back("abcdefgh");
    }
    acrossTheBuffer += Utf8(u8"あ\n");
    acrossLines.push_back("あ");

    // In the case of characters Shift-JIS lacks, é takes two bytes and the emoji four, yet each
    // reads as a single '?'.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF line ends", Utf8(u8"英文の練習\nThe quick fox.\n"), {"英文の練習", "The quick fox."}},
        {"a byte-order mark is dropped", kMark + Utf8(u8"題名\r\nabc\r\n"), {"題名", "abc"}},
        {"a mark alone", kMark + "Title\n", {"Title"}},
        {"half-width kana", Utf8(u8"ｱｲｳ\n"), {"\xB1\xB2\xB3"}},
        {"characters Shift-JIS lacks", Utf8(u8"aé😀b\n"), {"a??b"}},
        {"bytes that are no UTF-8 after the window",
         Utf8(u8"あ\n") + std::string(kEncodingSniffBytes, '\n') + "x\xFFy\n",
         [] {
             // あ and its line end take 4 bytes, so 0xFF lands at offset 65541, after the window.
             // The text is already judged UTF-8 by then, and the bad byte becomes '?' while the
             // rest of its line survives. Each line feed in between gives an empty line.
             std::vector<std::string> lines{"あ"};
             lines.insert(lines.end(), kEncodingSniffBytes, "");
             lines.push_back("x?y");
             return lines;
         }()},
        {"a character across the conversion's blocks", acrossTheBuffer, acrossLines},
        {"Shift-JIS as it is", "英文の練習\r\nabc\r\n", {"英文の練習", "abc"}},
        {"Shift-JIS with LF line ends", "英文\nabc\n", {"英文", "abc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPracticeText(c.bytes), c.lines) << c.what;
}

// Shift-JIS that happens to be valid UTF-8 stays Shift-JIS, and UTF-8 of the same characters reads
// as the same Shift-JIS bytes: every text shows what it holds.
TEST(OpenPracticeTextTest, EachTextReadsAsWhatItIs)
{
    const std::string kCp932Only = "～－∥①髙№"; // CP932 bytes; plain Shift-JIS lacks some of them
    // The cases come in two groups, Shift-JIS bytes first and then UTF-8; several of the same
    // characters appear in both and must end as the same bytes.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"Shift-JIS half-width kana that is valid UTF-8", "ﾃｽﾄｱ\r\nabc\r\n", {"ﾃｽﾄｱ", "abc"}},
        {"Shift-JIS half-width kana", "ｱｲｳｴｵ\r\n", {"ｱｲｳｴｵ"}},
        {"Shift-JIS half-width kana among ASCII", "Title\r\nabc ﾃｽﾄｱ 12 ﾃｽﾄｱ\r\n", {"Title", "abc ﾃｽﾄｱ 12 ﾃｽﾄｱ"}},
        {"Shift-JIS half-width kana and kanji forming a UTF-8 three-byte character", "ﾎｽﾄ画像\r\n", {"ﾎｽﾄ画像"}},
        {"Shift-JIS with characters only CP932 has", kCp932Only + "\r\n", {kCp932Only}},
        {"Shift-JIS Japanese", "ことわざ集\r\n手紙の書き出し\r\n", {"ことわざ集", "手紙の書き出し"}},
        {"UTF-8 half-width kana", Utf8(u8"ﾃｽﾄｱ\nabc\n"), {"ﾃｽﾄｱ", "abc"}},
        {"UTF-8 of characters only CP932 has", Utf8(u8"～－∥①髙№\n"), {kCp932Only}},
        {"UTF-8 of the first three as plain Shift-JIS maps them", Utf8(u8"\u301C\u2212\u2016①髙№\n"), {kCp932Only}},
        {"UTF-8 of one such character", Utf8(u8"①\n"), {"①"}},
        {"UTF-8 Japanese", Utf8(u8"ことわざ集\n手紙の書き出し\n"), {"ことわざ集", "手紙の書き出し"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPracticeText(c.bytes), c.lines) << c.what;
}

TEST(OpenPracticeTextTest, MenuAndPracticeLinesOfAUtf8Text)
{
    TempFolder dir;
    FaultyFileLayer files{dir.path()};
    std::string text = Utf8(u8"リナックスで書いた練習\n");
    for (int i = 1; i <= 10; ++i) text += Utf8(u8"行") + std::to_string(i) + "\n";
    dir.Write("zeku001.zkt", text);

    TextCatalog catalog;
    // Only the first text exists in the folder, so the result, which reports missing files, is not
    // looked at.
    BuildTextMenu(catalog, files);
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１  リナックスで書いた練習");

    LineRing ring;
    ASSERT_EQ(LoadTextLines(ring, files, "zeku001.zkt"), 0);
    // Eight of the ten lines are loaded, rows 0 to 7; the title is not among them, so row 0 holds
    // the first line after it.
    EXPECT_EQ(ring.lastRow, 7);
    EXPECT_STREQ(ring.RowLine(0), "行1");
    EXPECT_STREQ(ring.RowLine(7), "行8");
    // Stops the test before the stream is used if the ring no longer reports the state in which
    // lines are left to read.
    ASSERT_EQ(ring.fileState, 0);
    char next[kLineSlotSize];
    ASSERT_TRUE(ReadPracticeLine(next, ring.textFile.get())); // the rest comes from the open stream
    EXPECT_STREQ(next, "行9");
}

} // namespace
} // namespace zekutext
