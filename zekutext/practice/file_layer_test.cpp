/*
 * Tests how PosixFileLayer opens files, each case in a temporary folder of its own that serves as
 * the layer's base directory. The cases write raw bytes there, read them back by name through
 * Open, and check how line ends are translated and which names answer null.
 */
#include "practice/file_layer.h"
#include "practice/testing/fixture_files.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace zekutext {
namespace {

using trainer_testing::TempFolder;

// A null stream answers a marker, so that a missing file can be told from an empty one.
std::string ReadThrough(FileLayer& files, const std::string& name)
{
    FilePtr file = files.Open(name, OpenMode::ReadText);
    if (!file) return "<missing>";
    std::string text;
    // The result of fgetc is held in an int, so that a 0xFF byte is not taken for EOF.
    for (int c; (c = std::fgetc(file.get())) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(PosixFileLayerTest, TextModeReadsCrLfAsLf)
{
    TempFolder dir;
    PosixFileLayer files(dir.path());
    dir.Write("a.txt", "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(ReadThrough(files, "a.txt"), "one\ntwo\nthree\n");
}

TEST(PosixFileLayerTest, ReadingTextDropsOnlyTheCrOfCrLf)
{
    TempFolder dir;
    PosixFileLayer files(dir.path());
    // The CR LF across the reader's 4096-byte buffer boundary is still one line end.
    std::string bytes = "a\rb\r\n" + std::string(4095 - 5, 'x') + "\r\nend\r";
    // The first 5 bytes and 4090 x's fill offsets 0 to 4094, which puts the CR at 4095 and its LF
    // at 4096. The CR after the a and the last one have no LF behind them and must stay.
    dir.Write("b.txt", bytes);
    EXPECT_EQ(ReadThrough(files, "b.txt"), "a\rb\n" + std::string(4090, 'x') + "\nend\r");
}

TEST(PosixFileLayerTest, AnythingButARegularFileIsMissing)
{
    TempFolder dir;
    PosixFileLayer files(dir.path());
    std::filesystem::create_directory(dir.path() / "dir");
    // A plain open of a FIFO for reading waits for a writer, and there is none here.
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    for (OpenMode mode : {OpenMode::ReadUpdateBinary, OpenMode::ReadText}) {
        EXPECT_EQ(files.Open("dir", mode), nullptr);
        EXPECT_EQ(files.Open("fifo", mode), nullptr);
    }
    EXPECT_EQ(files.Open("absent", OpenMode::ReadText), nullptr);
    EXPECT_EQ(files.Open("absent", OpenMode::ReadUpdateBinary), nullptr);
    // Opening for update must not create the file.
    EXPECT_FALSE(dir.Exists("absent"));
}

} // namespace
} // namespace zekutext
