/*
 * Checks how a practice text file becomes the memo text: cutting into lines, the two stops for
 * long input, the reduction to typeable bytes, and the two buttons that load. Load writes a file,
 * runs it through LoadPracticeText and returns what stands in practiceText, which the tests
 * compare with strings worked out by hand. The form lives on through the steps of a test, so a
 * text loaded first can show that a later failing load changed nothing.
 */
#include "testing/korvelle_fixture.h"
#include "trainer_testing/bytes_read.h"

#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex {
namespace {

using trainer_testing::BytesReadSoFar;
using trainer_testing::WriteFileBytes;

constexpr std::uint64_t kCounterSlack = 1024; // the read counter's own reads

// A file of 2 GB that takes no disk space: `head`, then zero bytes.
void WriteHugeFile(const std::string& path, const std::string& head)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
    ::close(fd);
}

class TextLoaderTest : public testing::KorvelleTest {
protected:
    // Reading as a C string stops at the first NUL, which is the terminator, since NUL bytes of
    // the file have been turned into blanks.
    std::string Text() { return Main().practiceText.data(); }
    std::string Load(const std::string& content)
    {
        WriteFileBytes("text.txt", content);
        EXPECT_EQ(Main().LoadPracticeText("text.txt"), 0);
        return Text();
    }
};

std::string Letters(std::size_t n, char from = 'a')
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(from + i % 26);
    return s;
}

TEST_F(TextLoaderTest, LinesAreCutIntoPiecesOfAtMost34)
{
    struct Case {
        const char* what;
        std::string file;
        std::string text;
    };
    // With l20, a blank and l19 the line has 40 characters; the search goes down from index 34 to
    // the blank at 20, and the next piece drops that blank. After l34 the blank is at index 34
    // itself, so the piece keeps its full 34 letters.
    const std::string l40 = Letters(40), l20 = Letters(20), l19 = Letters(19, 'b'), l34 = Letters(34);
    // Texts that are not empty end in a CR alone because the loader removes the last LF. The
    // explicit length 5 keeps the bytes behind the NUL in the string, and 0x41 after a lead byte
    // stays because it is a printable 'A'.
    const Case cases[] = {
        {"40 letters", l40 + "\r\n", l40.substr(0, 34) + "\r\n" + l40.substr(34) + "\r"},
        {"break at the last space", l20 + " " + l19 + "\r\n", l20 + "\r\n" + l19 + "\r"},
        {"34, space, one", l34 + " x\r\n", l34 + "\r\nx\r"},
        {"one leading space dropped", " ab\n", "ab\r"},
        {"second leading space kept", "  ab\n", " ab\r"},
        {"empty lines yield nothing", "ab\r\n\r\n\ncd\n", "ab\r\ncd\r"},
        {"a lone space is an empty piece", "ab\n \ncd\n", "ab\r\n\r\ncd\r"},
        {"last line without a line end", "ab\ncd", "ab\r\ncd\r"},
        {"tab becomes a blank", "a\tb\n", "a b\r"},
        {"Shift-JIS lead bytes become blanks", "\x82\xa0\x83\x41x\n", "   Ax\r"},
        {"control and NUL bytes become blanks", std::string("a\0b\x7f\x1b", 5) + "\n", "a b  \r"},
        {"a stray CR becomes a blank", "a\rb\r\r\n", "a b \r"},
        {"empty file", "", ""},
        {"only line ends", "\r\n\n\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.file), c.text);
        EXPECT_EQ(Main().timeRecord.textLength, static_cast<std::int32_t>(c.text.size()));
    }
}

TEST_F(TextLoaderTest, ReadingStopsAfterTheLineThatPassed1024Characters)
{
    std::string file;
    for (int i = 0; i < 100; ++i) file += Letters(30) + "\r\n";
    // Each line adds 30 letters and CR LF. After 32 lines the memo holds exactly 1024 characters,
    // which does not yet exceed the cut-off, so a 33rd is added: 1056, less the final LF.
    const std::string text = Load(file);
    EXPECT_EQ(text.size(), 1055u); // 33 pieces
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(Main().timeRecord.textLength, 1055);
    EXPECT_EQ(Main().timeRecord.textWords, 33);
}

TEST_F(TextLoaderTest, VeryLongLinesAreReadInPortions)
{
    // 3000 letters: a first portion of 2047 gives 60 pieces of 34 and one of 7, then reading stops.
    const std::string text = Load(Letters(3000) + "\n" + Letters(10) + "\n");
    // 61 pieces each add CR LF, and the last LF is removed: 2047 + 122 - 1 = 2168.
    EXPECT_EQ(text.size(), 2047u + 61 * 2 - 1);
    EXPECT_EQ(text.substr(text.size() - 8), Letters(2047).substr(2040) + "\r");
}

TEST_F(TextLoaderTest, ReadingStopsAtTheReadLimit)
{
    // Empty lines add nothing to the memo, so the cut after 1024 characters is not reached and the
    // read limit alone ends the loop. With two bytes left "ab" still fits, with one just the 'a'.
    struct Case {
        std::size_t lineEnds;
        std::string text;
    } cases[] = {
        {kTextFileReadLimit - 2, "ab\r"},
        {kTextFileReadLimit - 1, "a\r"}, // the line ends with the last byte read
        {kTextFileReadLimit, ""},
        {4 * kTextFileReadLimit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineEnds);
        WriteFileBytes("text.txt", std::string(c.lineEnds, '\n') + "ab\n");
        const std::uint64_t before = BytesReadSoFar();
        EXPECT_EQ(Main().LoadPracticeText("text.txt"), 0);
        EXPECT_LE(BytesReadSoFar() - before, kTextFileReadLimit + kCounterSlack);
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(TextLoaderTest, HugeFilesAreReadNoFurtherThanTheTextHolds)
{
    WriteHugeFile("huge.txt", "");
    WriteHugeFile("Lesson1.txt", "asdf jkl;\n");
    platform.openDialogAnswers = {std::string("huge.txt")};
    // Called ahead of the first count, so that anything the form reads while being set up is not
    // measured.
    Main();
    std::uint64_t before = BytesReadSoFar();
    Main().btnFileClick();
    EXPECT_LE(BytesReadSoFar() - before, kPracticeTextSize + kCounterSlack);
    // NUL bytes become blanks after the cutting, so the cutter finds no blank to break at and
    // makes full pieces of 34.
    EXPECT_EQ(Text().size(), 2047u + 61 * 2 - 1); // the first portion only

    before = BytesReadSoFar();
    Main().btnExerciseClick();
    EXPECT_LE(BytesReadSoFar() - before, kPracticeTextSize + kCounterSlack);
    EXPECT_EQ(Text().substr(0, 11), "asdf jkl;\r\n");
    EXPECT_TRUE(Main().running);
}

TEST_F(TextLoaderTest, LessonsThatAreNoRegularFilesAreMissing)
{
    Load("keep me\n");
    // /dev/zero has no end, and opening a FIFO for reading normally waits for a writer, so a
    // loader that took these as plain files could hang here.
    ASSERT_EQ(::symlink("/dev/zero", "Lesson1.txt"), 0);
    ASSERT_EQ(::mkfifo("Lesson2.txt", 0600), 0);
    ASSERT_EQ(::mkdir("Lesson3.txt", 0700), 0);
    for (std::int32_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const std::string name = "Lesson" + std::to_string(level + 1) + ".txt";
        Main().timeRecord.level = level;
        Main().btnExerciseClick();
        ASSERT_EQ(platform.messages.size(), static_cast<std::size_t>(level + 1));
        EXPECT_EQ(platform.messages.back(), "テキストが見つかりません\n" + name + "を作成して下さい");
        // The file button ignores the failed load: the message count checked in the next round
        // would show an extra message.
        platform.openDialogAnswers = {name};
        Main().btnFileClick();
        EXPECT_EQ(Text(), "keep me\r");
        EXPECT_FALSE(Main().running);
    }
}

TEST_F(TextLoaderTest, AnyBytesGiveATextTheRunCanRelyOn)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(2024);
    for (int round = 0; round < 200; ++round) {
        std::string file(random() % 5000, '\0');
        for (char& b : file) {
            // Three picks of eight are LF, blank or CR, so short lines and stray CRs turn up often
            // among the arbitrary bytes.
            const unsigned pick = random() % 8;
            b = pick == 0 ? '\n' : pick == 1 ? ' ' : pick == 2 ? '\r' : static_cast<char>(random() & 0xFF);
        }
        const std::string text = Load(file);
        ASSERT_LT(text.size(), kPracticeTextSize);
        std::size_t lineLength = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\r') {
                // The run steps two characters at a CR, which is right only before an LF or at the
                // end of the text.
                ASSERT_TRUE(i + 1 == text.size() || text[i + 1] == '\n') << round;
                lineLength = 0;
            } else if (c == '\n') {
                ASSERT_EQ(text[i - 1], '\r');
            } else {
                ASSERT_TRUE(c >= 0x20 && c < 0x7F) << round;
                ASSERT_LE(++lineLength, 34u) << round;
            }
        }
        if (!text.empty()) {
            ASSERT_EQ(text.back(), '\r');
        }
    }
}

TEST_F(TextLoaderTest, LoadingCountsWordsAndResetsOnlyTheRunFigures)
{
    TTimeRecord& r = Main().timeRecord;
    r.runMisses = 4;
    r.lastSpeed = 2.5f;
    r.totalChars = 100;
    r.totalMisses = 8;
    r.keyStats[65] = {3, 1};
    // The double blank and the blank leading the second line must not count as words.
    Load("The quick  brown\n fox\n");
    EXPECT_EQ(r.textWords, 4);
    EXPECT_EQ(r.runMisses, 0);
    EXPECT_EQ(r.lastSpeed, 0.0f);
    EXPECT_EQ(r.totalChars, 100);
    EXPECT_EQ(r.totalMisses, 8);
    EXPECT_EQ(r.keyStats[65].trials, 3);
}

TEST_F(TextLoaderTest, UnopenableFileChangesNothing)
{
    Load("keep me\n");
    // A successful load sets runMisses to 0, so the 3 shows that the loader returned before
    // touching the figures.
    Main().timeRecord.runMisses = 3;
    ::mkdir("folder.txt", 0700);
    ::mkfifo("pipe.txt", 0600);
    ::symlink("/dev/zero", "zero.txt");
    for (const char* name : {"missing.txt", "folder.txt", "pipe.txt", "zero.txt"}) {
        EXPECT_EQ(Main().LoadPracticeText(name), 1) << name;
        EXPECT_EQ(Text(), "keep me\r");
        EXPECT_EQ(Main().timeRecord.runMisses, 3);
    }
}

TEST_F(TextLoaderTest, FileButtonOnlyLoads)
{
    WriteFileBytes("chosen.txt", "abc\n");
    platform.openDialogAnswers = {std::string("chosen.txt"), std::nullopt};
    Main().btnFileClick();
    EXPECT_EQ(platform.openDialogFilters, std::vector<std::string>{"テキストファイル(*.txt)|*.txt"});
    EXPECT_EQ(Text(), "abc\r");
    EXPECT_FALSE(Main().running);
    // A started run would have moved the clock by its two prompts of 2000 ms.
    EXPECT_EQ(platform.TickCount(), 0u);
    Load("other\n");
    Main().btnFileClick(); // cancelled
    EXPECT_EQ(Text(), "other\r");
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(TextLoaderTest, ExerciseButtonLoadsTheLevelsLessonAndStarts)
{
    WriteFileBytes("Lesson1.txt", "asdf jkl;\r\n");
    Main().btnExerciseClick();
    EXPECT_EQ(Text(), "asdf jkl;\r");
    EXPECT_TRUE(Main().running);
    EXPECT_EQ(Control("Display").caption(), "次のキーは:[a]です。");
}

TEST_F(TextLoaderTest, ExerciseWithAMissingLessonOnlyComplains)
{
    Load("previous\n");
    Main().timeRecord.level = 1;
    Main().btnExerciseClick();
    EXPECT_EQ(platform.messages, std::vector<std::string>{"テキストが見つかりません\nLesson2.txtを作成して下さい"});
    EXPECT_EQ(Text(), "previous\r");
    EXPECT_FALSE(Main().running);
    // Just outside the table's indexes 0 to 2: the button returns without loading or complaining.
    for (std::int32_t level : {3, -1}) {
        Main().timeRecord.level = level;
        Main().btnExerciseClick();
    }
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_FALSE(Main().running);
}

// Our lessons end before the cut after 1024 characters, so the learner practises every line of them.
TEST_F(TextLoaderTest, EveryLineOfTheSampleLessonsIsPractised)
{
    // Cutting into pieces only drops blanks and adds line ends; what is left must be the whole file.
    const auto printing = [](const std::string& s) {
        std::string kept;
        for (char c : s)
            if (c != ' ' && c != '\r' && c != '\n') kept += c;
        return kept;
    };
    for (const char* name : {"Lesson1.txt", "Lesson2.txt", "Lesson3.txt"}) {
        SCOPED_TRACE(name);
        const std::string file = trainer_testing::ReadFileBytes(std::string(KORVEX_SAMPLES_DIR) + "/" + name);
        // Other bytes would become blanks in the text and make the comparison below fail for a
        // reason that has nothing to do with the length.
        for (char c : file) ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F));
        ASSERT_NE(file.find("\r\n"), std::string::npos);
        const std::string text = Load(file);
        EXPECT_EQ(printing(text), printing(file));
        EXPECT_GT(text.size(), 900u); // still a lesson of nearly the full length
    }
}

} // namespace
} // namespace korvex
