/*
 * Checks the path from raw file bytes to the practice screen: line splitting first, then the
 * catalog of six texts, the loading of a text into the line ring, and last a whole program run.
 * The fixtures write real files into a temporary folder and open them through a file layer that
 * can refuse a chosen name. Several tests compare the count of bytes read before and after a call,
 * because a text without line ends must cost a bounded read and not its full size. Those limits
 * are multiples of kLineReadBound, one for each line read, plus a slack for buffering.
 */
#include "practice/line_ring.h"
#include "practice/practice_text.h"
#include "practice/text_catalog.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/program_fixture.h"
#include "trainer_testing/bytes_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zekutext {
namespace {

using testing::FaultyFileLayer;
using testing::PracticeFile;
using trainer_testing::BytesReadSoFar;
using trainer_testing::TempFolder;

// The streams' read ahead and the small files read alongside: far less than this.
constexpr std::uint64_t kReadSlack = 64 * 1024;

// Reads every line of the bytes; the bytes after the last CR are not a line.
std::vector<std::string> ReadAllLines(const std::string& bytes)
{
    // fmemopen takes a writable buffer and reads from it directly, so the copy has to outlive the
    // stream.
    std::string copy = bytes;
    FILE* file = fmemopen(copy.data(), copy.size(), "rb");
    std::vector<std::string> lines;
    char buffer[kLineBufferSize];
    while (ReadTextLine(buffer, file)) lines.emplace_back(buffer);
    // The loop ends on the first false, so a last piece without a line end never reaches the
    // result.
    std::fclose(file);
    return lines;
}

// Each case mixes or repeats line ends. In "ab\n\r" the LF ends "ab"; the CR then finds the end of
// the file behind it and still ends a second, empty line. The NUL case passes its length of 4, as
// the string constructor would otherwise stop at the NUL.
TEST(ReadTextLineTest, SplitsAtCrLfOrCrLf)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"ab\ncd\n", {"ab", "cd"}}, // a text saved on Linux
        {"a\nb\r\nc\rd\n", {"a", "b", "c", "d"}},
        {"ab\n\ncd\r\n\r\n", {"ab", "", "cd", ""}},
        {"ab\n\r", {"ab", ""}},            // LF CR is two line ends
        {"ab\r", {"ab"}},                  // a CR as the last byte
        {"ab\r\ncd", {"ab"}},              // no line end at the end: no line
        {"\r\n\r\n", {"", ""}},            // empty lines are lines
        {std::string("a\0b\r", 4), {"a"}}, // a NUL byte ends the string early, nothing worse
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
}

// Of the 300 bytes, 128 are stored and 172 skipped, yet the read goes on to the CR LF. If it
// stopped at the full buffer, the rest would turn up as extra lines before "next".
TEST(ReadTextLineTest, KeepsAtMost128BytesOfALongLine)
{
    std::string bytes = std::string(300, 'x') + "\r\nnext\r\n";
    auto lines = ReadAllLines(bytes);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(128, 'x'));
    EXPECT_EQ(lines[1], "next");
}

// The cases sit one byte either side of the bound of 65536. With 65535 letters the CR is the last
// byte taken and ends the line normally; an LF after it is consumed by the look-ahead, which the
// bound does not count. With 65536 letters the line ends by itself, so a CR behind them makes an
// empty line. At the end of the file, 65535 letters are no line, but 65536 are one, because the
// loop is done before it meets the end.
TEST(ReadTextLineTest, ALineWithoutCrEndsAfterTheReadBound)
{
    const std::string kept(kMaxLineBytes, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR as the last byte within the bound", std::string(kLineReadBound - 1, 'x') + "\rab\r", {kept, "ab"}},
        {"the rest is the next line", std::string(kLineReadBound, 'x') + "ab\r", {kept, "ab"}},
        {"a CR right after the bound", std::string(kLineReadBound, 'x') + "\r", {kept, ""}},
        {"a CR LF across the bound", std::string(kLineReadBound - 1, 'x') + "\r\nab\n", {kept, "ab"}},
        {"the end of the file within the bound", std::string(kLineReadBound - 1, 'x'), {}},
        {"the end of the file right at the bound", std::string(kLineReadBound, 'x'), {kept}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.what;
}

// Zero bytes are no line ends, so each call runs to the bound and three calls take 3 * 65536 =
// 196608 bytes. The upper limit allows for what the stream buffers ahead.
TEST(ReadTextLineTest, AnEndlessStreamGivesOneBoundedLineAtATime)
{
    FILE* zeros = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zeros, nullptr);
    char buffer[kLineBufferSize];
    const std::uint64_t before = BytesReadSoFar();
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(ReadTextLine(buffer, zeros));
    const std::uint64_t read = BytesReadSoFar() - before;
    EXPECT_GE(read, 3u * kLineReadBound);
    EXPECT_LE(read, 3u * kLineReadBound + kReadSlack);
    std::fclose(zeros);
}

struct CatalogTest : ::testing::Test {
    TempFolder dir;
    FaultyFileLayer files{dir.path()};
    TextCatalog catalog;

    // Gives all six texts the same title and one practice line, so that a test only has to spoil
    // the files it is about.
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
    // The numbered label is there before the menu is built; building it adds the title or the note
    // that the file is missing.
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１");
    // True reports that at least one text is missing, here the third; with all six present the
    // result is false, as the huge text test below expects.
    EXPECT_TRUE(BuildTextMenu(catalog, files));
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１  英文の練習");
    EXPECT_STREQ(catalog.entries[0].title, "英文の練習");
    EXPECT_TRUE(catalog.entries[0].found);
    EXPECT_STREQ(catalog.entries[2].label, "練習テキスト３ zeku003.zktがありません");
    EXPECT_STREQ(catalog.entries[2].title, "");
    EXPECT_FALSE(catalog.entries[2].found);
    EXPECT_STREQ(catalog.entries[5].label, "練習テキスト６  英文の練習");
}

// A name that exists is not enough: a refused file, a folder and a fifo all have to end up like an
// absent file. The fifo matters most, since reading one without a writer's data can block.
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

// The limit is 30 bytes, and a two-byte character that would straddle it is dropped whole. After
// 29 letters the character would need bytes 30 and 31, so 29 bytes remain; after 28 it fills bytes
// 29 and 30 and stays.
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

TEST_F(CatalogTest, TitleOfAnLfOnlyFileReadsAsWithCrLf)
{
    WriteAll("Title");
    dir.Write("zeku001.zkt", "LF title\nline\n");
    BuildTextMenu(catalog, files);
    EXPECT_TRUE(catalog.entries[0].found);
    EXPECT_STREQ(catalog.entries[0].title, "LF title");
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１  LF title");
}

struct LoadTextLinesTest : ::testing::Test {
    TempFolder dir;
    FaultyFileLayer files{dir.path()};
    LineRing ring;

    // Returns what LoadTextLines returns: 0 for a text that opened, even one without lines, and 1
    // for one that did not.
    int Load(const std::string& bytes)
    {
        dir.Write("zeku001.zkt", bytes);
        return LoadTextLines(ring, files, "zeku001.zkt");
    }
};

// The title takes no row, so lastRow 2 stands for the three finished lines, and "four" is dropped
// for want of a line end. fileState 1 goes with a closed file: there is nothing left to scroll in.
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

// The 300-byte line passes both limits, 128 bytes on reading and 80 for practice. The 80-byte line
// fits exactly and must stay whole.
TEST_F(LoadTextLinesTest, PracticeLinesAreCutTo80Bytes)
{
    EXPECT_EQ(Load(PracticeFile("T", {std::string(100, 'a'), std::string(300, 'b'), std::string(80, 'c')})), 0);
    EXPECT_EQ(std::string(ring.RowLine(0)), std::string(80, 'a'));
    EXPECT_EQ(std::string(ring.RowLine(1)), std::string(80, 'b'));
    EXPECT_EQ(std::string(ring.RowLine(2)), std::string(80, 'c'));
}

TEST_F(LoadTextLinesTest, TextsWithoutPracticeLines)
{
    for (std::string bytes :
         {std::string("Title only\r\n"), std::string("Title only\n"), std::string("No line end"), std::string()}) {
        // A stale value shows that loading resets the row count even when it finds no line.
        ring.lastRow = 4; // left from an earlier run
        EXPECT_EQ(Load(bytes), 0);
        EXPECT_EQ(ring.lastRow, -1) << bytes;
        EXPECT_EQ(ring.fileState, 1);
        EXPECT_EQ(ring.textFile, nullptr);
    }
}

// The first file does not exist, the second exists but is refused; both give 1, and fileState -1
// marks the failed open.
TEST_F(LoadTextLinesTest, UnopenableFileFails)
{
    EXPECT_EQ(LoadTextLines(ring, files, "zeku001.zkt"), 1);
    EXPECT_EQ(ring.fileState, -1);
    dir.Write("zeku002.zkt", PracticeFile("T", {"a"}));
    files.Deny("zeku002.zkt", OpenMode::ReadUpdateBinary);
    EXPECT_EQ(LoadTextLines(ring, files, "zeku002.zkt"), 1);
}

// Practice texts of 2 GB without a single CR, sparse so that they cost no disk space.
struct HugeTextTest : ::testing::Test {
    TempFolder dir;
    FaultyFileLayer files{dir.path()};
    TextCatalog catalog;

    // `head` at offset 0 and `next` at offset kLineReadBound; zero bytes everywhere else.
    void WriteHuge(const std::string& name, const std::string& head, const std::string& next = "") const
    {
        int fd = ::open((dir.path() / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        EXPECT_EQ(::pwrite(fd, next.data(), next.size(), kLineReadBound), static_cast<ssize_t>(next.size()));
        // Extending the file after the writes leaves a hole that reads as zero bytes. The shift is
        // done in off_t because 2 << 30 does not fit a 32-bit int.
        EXPECT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
        ::close(fd);
    }
    void WriteNormal(int from, int to) const
    {
        for (int n = from; n <= to; ++n)
            dir.Write("zeku00" + std::to_string(n) + ".zkt", PracticeFile("Normal", {"a"}));
    }
};

// Building the menu needs just the title line of each text, so the two huge files cost one bound
// each and the four small ones disappear in the slack. The zero bytes behind "Big text" are kept
// in the line, but the first of them ends the string.
TEST_F(HugeTextTest, CatalogReadsNoMoreThanTheBoundOfEachFile)
{
    WriteHuge("zeku001.zkt", "Big text");
    WriteHuge("zeku002.zkt", std::string(200, 'T'));
    WriteNormal(3, 6);
    const std::uint64_t before = BytesReadSoFar();
    EXPECT_FALSE(BuildTextMenu(catalog, files));
    const std::uint64_t read = BytesReadSoFar() - before;
    EXPECT_GE(read, 2u * kLineReadBound);
    EXPECT_LE(read, 2u * kLineReadBound + kReadSlack);
    EXPECT_TRUE(catalog.entries[0].found);
    EXPECT_STREQ(catalog.entries[0].title, "Big text");
    EXPECT_STREQ(catalog.entries[0].label, "練習テキスト１  Big text");
    EXPECT_EQ(std::string(catalog.entries[1].title), std::string(kTitleBytes, 'T'));
    EXPECT_STREQ(catalog.entries[2].title, "Normal");
}

// The title and eight practice lines make nine reads of one bound each. "first line" begins where
// the title's bound ends and so becomes row 0; the later rows hold only zero bytes and read as
// empty strings.
TEST_F(HugeTextTest, LoadingReadsOnlyTheTitleAndTheLinesShown)
{
    WriteHuge("zeku001.zkt", "Big text", "first line");
    LineRing ring;
    const std::uint64_t before = BytesReadSoFar();
    EXPECT_EQ(LoadTextLines(ring, files, "zeku001.zkt"), 0);
    EXPECT_LE(BytesReadSoFar() - before, 9u * kLineReadBound + kReadSlack);
    EXPECT_EQ(ring.lastRow, 7);
    EXPECT_EQ(ring.fileState, 0);
    EXPECT_STREQ(ring.RowLine(0), "first line");
    EXPECT_STREQ(ring.RowLine(7), "");
    ASSERT_NE(ring.textFile, nullptr);
    // ftell gives the position of the next byte to be handed out, not of the buffered read, so it
    // can be compared exactly.
    EXPECT_EQ(std::ftell(ring.textFile.get()), 9L * kLineReadBound);
}

// A link to an endless device would look like a text with a title if it were opened, so both the
// catalog and the loader have to turn it down.
TEST_F(HugeTextTest, DevicesFifosAndFoldersAreMissingAndDoNotLoad)
{
    WriteNormal(1, 6);
    const std::filesystem::path& base = dir.path();
    std::filesystem::remove(base / "zeku002.zkt");
    std::filesystem::create_symlink("/dev/zero", base / "zeku002.zkt");
    std::filesystem::remove(base / "zeku003.zkt");
    ASSERT_EQ(mkfifo((base / "zeku003.zkt").c_str(), 0644), 0);
    std::filesystem::remove(base / "zeku004.zkt");
    std::filesystem::create_directory(base / "zeku004.zkt");
    EXPECT_TRUE(BuildTextMenu(catalog, files));
    EXPECT_TRUE(catalog.entries[0].found);
    for (int n = 2; n <= 4; ++n) {
        EXPECT_FALSE(catalog.entries[n - 1].found) << n;
        LineRing ring;
        char name[16];
        FormatTextFileName(n, name);
        EXPECT_EQ(LoadTextLines(ring, files, name), 1) << n;
        EXPECT_EQ(ring.fileState, -1) << n;
    }
}

// The whole program over a huge text: the menu comes up, the run starts, and the area scrolls.
TEST_F(HugeTextTest, PracticeOfAHugeTextReadsALineAtEachScroll)
{
    WriteHuge("zeku001.zkt", "Big text", "first line");
    WriteNormal(2, 6);
    testing::ScriptedClock clock;
    TextScreen screen;
    screen.clientRect = {0, 0, 642, 402};
    testing::RecordingSurface surface;
    testing::FakePracticeView view;
    PracticeProgram program{screen, clock, files};
    // Sends one character through the program's own key handling, so the test drives it as a
    // learner would.
    auto key = [&](int code) { program.HandleChar(view, surface, code); };

    const std::uint64_t before = BytesReadSoFar();
    program.InitPracticeData();
    EXPECT_STREQ(program.catalog.entries[0].label, "練習テキスト１  Big text");
    key(' ');
    key('1');
    ASSERT_EQ(program.screenState, kPracticeScreenBase + 1);
    EXPECT_EQ(program.practicePhase, kPhaseTyping);
    for (char c : std::string("first line")) key(c);
    // Row 0 has just been typed and the rows below it are empty, so one blank ends each of the
    // six. The cursor stays on row 5 after the scroll, since the lines move up under it.
    for (int row = 0; row <= 5; ++row) key(' '); // the end of row 5 scrolls and reads the ninth practice line
    EXPECT_LE(BytesReadSoFar() - before, 11u * kLineReadBound + kReadSlack); // the title twice, nine practice lines
    EXPECT_EQ(program.run.row, 5);
    EXPECT_EQ(program.run.fileState, 0);
    ASSERT_NE(program.run.textFile, nullptr);
    // The run's own stream has given the title and nine practice lines, ten bounds; the eleventh
    // in the limit above is the menu's separate read of the title.
    EXPECT_EQ(std::ftell(program.run.textFile.get()), 10L * kLineReadBound);
}

} // namespace
} // namespace zekutext
