#include "practice/line_ring.h"
#include "practice/practice_text.h"
#include "practice/text_catalog.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace zekutext {
namespace {

using testing::FaultyFileLayer;
using testing::PracticeFile;
using testing::TempDir;

// Reads every line of the bytes; the bytes after the last CR are not a line.
std::vector<std::string> ReadAllLines(const std::string& bytes)
{
    std::string copy = bytes;
    FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    std::vector<std::string> lines;
    char buffer[kLineBufferSize];
    while (ReadTextLine(buffer, file)) lines.emplace_back(buffer);
    std::fclose(file);
    return lines;
}

TEST(ReadTextLineTest, SplitsAtCrAndDropsLf)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"a\nb\r", {"ab"}},                // LF is dropped wherever it is
        {"ab\ncd\n", {}},                  // LF alone ends no line
        {"ab\r\ncd", {"ab"}},              // no CR at the end: no line
        {"\r\n\r\n", {"", ""}},            // empty lines are lines
        {std::string("a\0b\r", 4), {"a"}}, // a NUL byte ends the string early, nothing worse
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
}

TEST(ReadTextLineTest, KeepsAtMost128BytesOfALongLine)
{
    std::string bytes = std::string(300, 'x') + "\r\nnext\r\n";
    auto lines = ReadAllLines(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(128, 'x'));
    EXPECT_EQ(lines[1], "next");
}

struct CatalogTest : ::testing::Test {
    TempDir dir;
    FaultyFileLayer files{dir.path()};
    TextCatalog catalog;

    void WriteAll(const std::string& title)
    {
        for (int n = 1; n <= kTextCount; ++n)
            dir.Write("zeku00" + std::to_string(n) + ".zkt", PracticeFile(title, {"abc"}));
    }
};

TEST_F(CatalogTest, LabelsNameTitlesAndMissingFiles)
{
    WriteAll("英文の練習");
    std::filesystem::remove(dir.path() / "zeku003.zkt");
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１");
    EXPECT_TRUE(BuildTextMenu(catalog, files));
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１  英文の練習");
    EXPECT_STREQ(catalog.entries[0].title, "英文の練習");
    EXPECT_TRUE(catalog.entries[0].found);
    EXPECT_STREQ(catalog.entries[2].label, "練習テキスト３ zeku003.zktがありません");
    EXPECT_STREQ(catalog.entries[2].title, "");
    EXPECT_FALSE(catalog.entries[2].found);
    EXPECT_STREQ(catalog.entries[5].label, "練習テキスト６  英文の練習");
}

TEST_F(CatalogTest, FilesThatCannotBeOpenedForUpdateCountAsMissing)
{
    WriteAll("Title");
    files.Deny("zeku002.zkt", OpenMode::ReadUpdateBinary); // as a write-protected file
    std::filesystem::remove(dir.path() / "zeku004.zkt");
    std::filesystem::create_directory(dir.path() / "zeku004.zkt");
    std::filesystem::remove(dir.path() / "zeku005.zkt");
    ASSERT_EQ(mkfifo((dir.path() / "zeku005.zkt").c_str(), 0644), 0);
    EXPECT_TRUE(BuildTextMenu(catalog, files));
    EXPECT_TRUE(catalog.entries[0].found);
    EXPECT_STREQ(catalog.entries[1].label, "練習テキスト２ zeku002.zktがありません");
    EXPECT_FALSE(catalog.entries[3].found);
    EXPECT_FALSE(catalog.entries[4].found);
}

TEST(CutTitleTest, NeverSplitsADoubleByteCharacter)
{
    struct Case {
        std::string title;
        std::string shown;
    } cases[] = {
        {std::string(30, 'a'), std::string(30, 'a')},
        {std::string(31, 'a'), std::string(30, 'a')},
        {std::string(29, 'a') + "漢字", std::string(29, 'a')},        // byte 30 is a lead byte
        {std::string(28, 'a') + "漢字", std::string(28, 'a') + "漢"}, // bytes 29-30 are one character
        {"", ""},
    };
    for (const Case& c : cases) {
        char title[kLineBufferSize];
        std::snprintf(title, sizeof title, "%s", c.title.c_str());
        CutTitle(title);
        EXPECT_EQ(std::string(title), c.shown) << c.title;
    }
}

TEST_F(CatalogTest, TitleOfAnLfOnlyFileIsEmpty)
{
    WriteAll("Title");
    dir.Write("zeku001.zkt", "Title\nline\n");
    BuildTextMenu(catalog, files);
    EXPECT_TRUE(catalog.entries[0].found);
    EXPECT_STREQ(catalog.entries[0].title, "");
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１  ");
}

struct LoadTextLinesTest : ::testing::Test {
    TempDir dir;
    FaultyFileLayer files{dir.path()};
    LineRing ring;

    int Load(const std::string& bytes)
    {
        dir.Write("zeku001.zkt", bytes);
        return LoadTextLines(ring, files, "zeku001.zkt");
    }
};

TEST_F(LoadTextLinesTest, ThreeLinesAndAnUnterminatedFourth)
{
    EXPECT_EQ(Load("T\r\none\r\ntwo\r\nthree\r\nfour"), 0);
    EXPECT_EQ(ring.lastRow, 2);
    EXPECT_EQ(ring.fileState, 1);
    EXPECT_EQ(ring.textFile, nullptr);
    EXPECT_STREQ(ring.RowLine(0), "one");
    EXPECT_STREQ(ring.RowLine(2), "three");
}

TEST_F(LoadTextLinesTest, TwentyLinesLoadEightAndKeepTheFileOpen)
{
    std::string bytes = "T\r\n";
    for (int i = 1; i <= 20; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_EQ(ring.lastRow, 7);
    EXPECT_EQ(ring.fileState, 0);
    ASSERT_NE(ring.textFile, nullptr);
    EXPECT_STREQ(ring.RowLine(7), "line 8");
    char next[kLineSlotSize];
    ASSERT_TRUE(ReadPracticeLine(next, ring.textFile.get()));
    EXPECT_STREQ(next, "line 9");
}

TEST_F(LoadTextLinesTest, PracticeLinesAreCutTo80Bytes)
{
    EXPECT_EQ(Load(PracticeFile("T", {std::string(100, 'a'), std::string(300, 'b'), std::string(80, 'c')})), 0);
    EXPECT_EQ(std::string(ring.RowLine(0)), std::string(80, 'a'));
    EXPECT_EQ(std::string(ring.RowLine(1)), std::string(80, 'b'));
    EXPECT_EQ(std::string(ring.RowLine(2)), std::string(80, 'c'));
}

TEST_F(LoadTextLinesTest, TextsWithoutPracticeLines)
{
    for (std::string bytes : {std::string("Title only\r\n"), std::string("LF only\nline\n"), std::string()}) {
        ring.lastRow = 4; // left from an earlier run
        EXPECT_EQ(Load(bytes), 0);
        EXPECT_EQ(ring.lastRow, -1) << bytes;
        EXPECT_EQ(ring.fileState, 1);
        EXPECT_EQ(ring.textFile, nullptr);
    }
}

TEST_F(LoadTextLinesTest, UnopenableFileFails)
{
    EXPECT_EQ(LoadTextLines(ring, files, "zeku001.zkt"), 1);
    EXPECT_EQ(ring.fileState, -1);
    dir.Write("zeku002.zkt", PracticeFile("T", {"a"}));
    files.Deny("zeku002.zkt", OpenMode::ReadUpdateBinary);
    EXPECT_EQ(LoadTextLines(ring, files, "zeku002.zkt"), 1);
}

} // namespace
} // namespace zekutext
