/*
 * Tests the record's byte layout, its defaults, its wrapping counters, and loading and saving
 * against real files in a temporary folder. The file tests share a fixture whose file layer can be
 * told to fail an open, cut a write short, fail at a numbered step or call back at each step, and
 * whose platform collects messages instead of showing them. Most expectations compare whole files
 * byte for byte, because a save must leave either the old content or the complete new one. The
 * steps of a save are counted at run time, so the failure tests follow the number that
 * ReplaceFileSafely really takes.
 */
#include "time_record.h"

#include "testing/faulty_file_layer.h"
#include "testing/scripted_platform.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvex {
namespace {

using testing::FaultyFileLayer;
using testing::ScriptedPlatform;
using trainer_testing::ReadFileBytes;
using trainer_testing::WriteFileBytes;

// The texts are spelled out again here, so a changed wording in the code under test shows up as a
// failure.
constexpr const char* kWrongFormat = "タイムレコードの形式が違います。\n初期化をします。";
constexpr const char* kCannotOpen = "タイムレコードがオープンできませんでした。";
constexpr const char* kCannotWrite = "タイムレコードが出力できませんでした。";

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run and a
// failing seed can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Leaves the reserved and padding bytes unchecked, since InitTimeRecord does not touch them and
// they may hold what a file brought in.
void ExpectDefaults(const TTimeRecord& r)
{
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.rows, rowHome);
    EXPECT_EQ(r.guide, 0);
    for (Colour c : r.fingerColor) EXPECT_EQ(c, 0x00FFFFFFu);
    EXPECT_EQ(r.totalChars, 0);
    EXPECT_EQ(r.totalMisses, 0);
    EXPECT_EQ(r.fastestSpeed, 0.0f);
    for (const TKeyStat& s : r.keyStats) {
        EXPECT_EQ(s.trials, 0);
        EXPECT_EQ(s.misses, 0);
    }
}

TEST(TimeRecordImage, FieldsSitAtTheirOffsetsLittleEndian)
{
    // Each field gets a value of its own, so two fields swapped in the image cannot pass
    // unnoticed.
    TTimeRecord r;
    r.level = 2;
    r.reserved4 = {0xA1, 0xA2, 0xA3, 0xA4};
    r.fingerColor[1] = 0x00112233;
    r.rows = rowHome | rowLower;
    r.guide = 1;
    r.padding50 = {0xB1, 0xB2};
    r.totalChars = 0x01020304;
    r.reserved56 = -1;
    r.totalMisses = 7;
    r.textLength = 1055;
    r.textWords = 33;
    r.runMisses = 5;
    r.fastestSpeed = 1.0f;
    r.averageSpeed = 2.0f;
    r.lastSpeed = -0.5f;
    r.keyStats[65] = {10, 3};
    r.keyStats[255] = {-2, 0x7FFFFFFF};
    const TimeRecordImage image = SerializeTimeRecord(r);

    // Rebuilds a little-endian word without ImageReader, so an error shared by writer and reader
    // would still be caught here.
    auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(image[at]) | static_cast<std::uint32_t>(image[at + 1]) << 8 |
               static_cast<std::uint32_t>(image[at + 2]) << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
    };
    EXPECT_EQ(word(0), 2u);
    // 0xA1 sits at offset 4, the lowest address, and so becomes the lowest byte of the word.
    EXPECT_EQ(word(4), 0xA4A3A2A1u);
    EXPECT_EQ(word(12), 0x00112233u);
    // rowHome is 2 and rowLower is 8, together 0x0A.
    EXPECT_EQ(image[48], 0x0A);
    EXPECT_EQ(image[49], 1);
    EXPECT_EQ(image[50], 0xB1);
    EXPECT_EQ(image[51], 0xB2);
    EXPECT_EQ(word(52), 0x01020304u);
    EXPECT_EQ(word(56), 0xFFFFFFFFu);
    EXPECT_EQ(word(60), 7u);
    EXPECT_EQ(word(64), 1055u);
    EXPECT_EQ(word(68), 33u);
    EXPECT_EQ(word(72), 5u);
    // The IEEE 754 single-precision patterns of 1.0, 2.0 and -0.5.
    EXPECT_EQ(word(76), 0x3F800000u);
    EXPECT_EQ(word(80), 0x40000000u);
    EXPECT_EQ(word(84), 0xBF000000u);
    // Each key takes eight bytes, trials before misses: key 65 starts at 88 + 520 = 608 and its
    // misses are at 612.
    EXPECT_EQ(word(88 + 8 * 65), 10u);
    EXPECT_EQ(word(88 + 8 * 65 + 4), 3u);
    EXPECT_EQ(word(88 + 8 * 255), 0xFFFFFFFEu);
    // Key 255 starts at 88 + 2040 = 2128, so its misses fill the last four bytes of the image.
    EXPECT_EQ(word(2132), 0x7FFFFFFFu);
}

// Random words read as floats can be NaN patterns, which do not equal themselves. The comparison
// is therefore made on the images, and it also covers the reserved and padding bytes.
TEST(TimeRecordImage, AnyImageSurvivesTheRoundTripByteForByte)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::string bytes = RandomBytes(kTimeRecordSize, seed);
        TimeRecordImage image;
        std::memcpy(image.data(), bytes.data(), image.size());
        EXPECT_EQ(SerializeTimeRecord(DeserializeTimeRecord(image)), image) << seed;
    }
}

TEST(TimeRecordDefaults, ResetStatisticsKeepsTheSettings)
{
    TTimeRecord r;
    InitTimeRecord(r);
    r.level = 2;
    r.fingerColor[3] = 0x123456;
    r.rows = rowNumber;
    r.guide = 1;
    r.reserved4 = {1, 2, 3, 4};
    // Every statistic starts out nonzero, so one that ResetStatistics forgot would show in the
    // sums below.
    r.totalChars = r.totalMisses = r.textLength = r.textWords = r.runMisses = r.reserved56 = 9;
    r.fastestSpeed = r.averageSpeed = r.lastSpeed = 1.5f;
    r.keyStats[10] = {4, 4};
    ResetStatistics(r);
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.fingerColor[3], 0x123456u);
    EXPECT_EQ(r.rows, rowNumber);
    EXPECT_EQ(r.guide, 1);
    EXPECT_EQ(r.reserved4[3], 4);
    EXPECT_EQ(r.totalChars + r.totalMisses + r.textLength + r.textWords + r.runMisses + r.reserved56, 0);
    EXPECT_EQ(r.fastestSpeed + r.averageSpeed + r.lastSpeed, 0.0f);
    EXPECT_EQ(r.keyStats[10].trials + r.keyStats[10].misses, 0);
}

// The order of the members matters: enteredDirectory is built from directory's path, and
// destruction runs in reverse, so it goes before the folder does. The tests use relative file
// names inside that folder.
class TimeRecordFileTest : public ::testing::Test {
protected:
    trainer_testing::TempFolder directory;
    const trainer_testing::EnteredFolder enteredDirectory{directory.path()};
    ScriptedPlatform platform;
    FaultyFileLayer files;
    TTimeRecord record;
};

TEST_F(TimeRecordFileTest, MissingFileGivesDefaultsSilentlyAndTheFirstSaveCreatesIt)
{
    LoadTimeRecord(record, files, platform);
    EXPECT_TRUE(platform.messages.empty());
    ExpectDefaults(record);
    SaveTimeRecord(record, files, platform);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName).size(), kTimeRecordSize);
}

TEST_F(TimeRecordFileTest, OnlyAFileOfAtLeastTheRecordSizeIsAccepted)
{
    struct Case {
        std::size_t size;
        bool accepted;
    };
    // The sizes sit on both sides of the limit: 2135 is one byte short, 2136 just enough, and 3000
    // has 864 bytes to spare.
    for (Case c : {Case{0, false}, Case{2135, false}, Case{2136, true}, Case{3000, true}}) {
        SCOPED_TRACE(c.size);
        std::string bytes = RandomBytes(c.size, static_cast<unsigned>(c.size));
        WriteFileBytes(kTimeRecordFileName, bytes);
        platform.messages.clear();
        // A fresh record keeps the values of the previous case from passing for values loaded in
        // this one.
        record = TTimeRecord{};
        LoadTimeRecord(record, files, platform);
        if (c.accepted) {
            EXPECT_TRUE(platform.messages.empty());
            TimeRecordImage image = SerializeTimeRecord(record);
            // For the longer file only the first 2136 bytes belong to the record.
            EXPECT_EQ(std::string(image.begin(), image.end()), bytes.substr(0, kTimeRecordSize));
        } else {
            EXPECT_EQ(platform.messages, std::vector<std::string>{kWrongFormat});
            ExpectDefaults(record);
        }
        EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), bytes); // loading never writes
    }
}

TEST_F(TimeRecordFileTest, ShortFileKeepsTheReservedBytesItHeld)
{
    // 60 bytes reach through offset 59, so the file covers reserved4, rows, padding50 and
    // reserved56. The first and third keep 0x55, while rows goes back to its default and
    // reserved56 is cleared with the statistics.
    std::string bytes(60, '\x55');
    WriteFileBytes(kTimeRecordFileName, bytes);
    LoadTimeRecord(record, files, platform);
    EXPECT_EQ(record.reserved4, (std::array<std::uint8_t, 4>{0x55, 0x55, 0x55, 0x55}));
    EXPECT_EQ(record.padding50, (std::array<std::uint8_t, 2>{0x55, 0x55}));
    EXPECT_EQ(record.rows, rowHome);
    EXPECT_EQ(record.reserved56, 0);
}

TEST_F(TimeRecordFileTest, SaveOverALongerFileReplacesOnlyTheRecord)
{
    const std::string old = RandomBytes(3000, 7);
    WriteFileBytes(kTimeRecordFileName, old);
    LoadTimeRecord(record, files, platform);
    record.totalChars = 1234;
    SaveTimeRecord(record, files, platform);
    const std::string now = ReadFileBytes(kTimeRecordFileName);
    ASSERT_EQ(now.size(), 3000u);
    const TimeRecordImage image = SerializeTimeRecord(record);
    EXPECT_EQ(now.substr(0, kTimeRecordSize), std::string(image.begin(), image.end()));
    // The 864 bytes behind the record must come through the save unchanged.
    EXPECT_EQ(now.substr(kTimeRecordSize), old.substr(kTimeRecordSize));
}

TEST_F(TimeRecordFileTest, SavedRecordLoadsBackIdentically)
{
    // Random content fills the reserved and padding bytes too, so a load that dropped them would
    // change the saved file.
    const std::string original = RandomBytes(kTimeRecordSize, 99);
    WriteFileBytes(kTimeRecordFileName, original);
    LoadTimeRecord(record, files, platform);
    SaveTimeRecord(record, files, platform);
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), original);
}

TEST_F(TimeRecordFileTest, ReadOnlyFileLoadsButEverySaveReportsIt)
{
    const std::string original = RandomBytes(kTimeRecordSize, 5);
    WriteFileBytes(kTimeRecordFileName, original);
    // Both ways of opening a file for output are made to fail, while reading still works.
    files.failOpenForWrite = true;
    files.failCreate = true;
    LoadTimeRecord(record, files, platform);
    EXPECT_TRUE(platform.messages.empty());
    record.totalChars = 77;
    SaveTimeRecord(record, files, platform);
    // The second save shows that the failure is reported each time and not only once.
    SaveTimeRecord(record, files, platform);
    EXPECT_EQ(platform.messages, (std::vector<std::string>{kCannotOpen, kCannotOpen}));
    EXPECT_EQ(record.totalChars, 77);
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), original);
}

TEST_F(TimeRecordFileTest, ShortWriteIsReportedAndLeavesNoPartialRecord)
{
    // 1000 bytes is less than the 2136 of the record, so the write stops partway. There was no
    // earlier file, so nothing may remain under either name.
    files.writeLimit = 1000;
    SaveTimeRecord(record, files, platform);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kCannotWrite});
    EXPECT_FALSE(trainer_testing::FileExists(kTimeRecordFileName));
    EXPECT_FALSE(trainer_testing::FileExists(std::string(kTimeRecordFileName) + ".new"));
}

// Every step of a save that fails leaves the old file exactly as it was, and no new file behind.
TEST_F(TimeRecordFileTest, AFailureAtAnyStepOfASaveKeepsTheOldFile)
{
    // 2500 bytes leave a tail of 364 behind the record, which the save has to carry over as well.
    const std::string old = RandomBytes(2500, 11);
    WriteFileBytes(kTimeRecordFileName, old);
    ::chmod(kTimeRecordFileName, 0640);
    LoadTimeRecord(record, files, platform);
    record.totalChars = 4321;
    // A save without faults counts the steps, and the loop below then fails each of them in turn.
    files.steps = 0;
    SaveTimeRecord(record, files, platform);
    const int stepsOfASave = files.steps;
    // Guards against a count so low that the loop would test next to nothing.
    ASSERT_GE(stepsOfASave, 6);
    const std::string saved = ReadFileBytes(kTimeRecordFileName);
    // Puts the old content back, since the counting save has just replaced it.
    WriteFileBytes(kTimeRecordFileName, old);

    for (int step = 1; step <= stepsOfASave; ++step) {
        SCOPED_TRACE(step);
        files.steps = 0;
        files.failAtStep = step;
        platform.messages.clear();
        SaveTimeRecord(record, files, platform);
        const std::string now = ReadFileBytes(kTimeRecordFileName);
        // By this last step the new file already has its final name, so the save counts as done
        // and gives no message.
        if (step == stepsOfASave) { // syncing the folder after the rename
            EXPECT_EQ(now, saved);
            EXPECT_TRUE(platform.messages.empty());
            WriteFileBytes(kTimeRecordFileName, old);
            continue;
        }
        EXPECT_EQ(now, old);
        ASSERT_EQ(platform.messages.size(), 1u);
        // Which of the two messages appears depends on the step that failed; both are accepted.
        EXPECT_TRUE(platform.messages[0] == kCannotOpen || platform.messages[0] == kCannotWrite);
        EXPECT_FALSE(trainer_testing::FileExists(std::string(kTimeRecordFileName) + ".new"));
    }
    // The steps in the loop start at 1, so 0 stands for no failure.
    files.failAtStep = 0;
    SaveTimeRecord(record, files, platform);
    struct stat info {};
    ASSERT_EQ(::stat(kTimeRecordFileName, &info), 0);
    // The mask drops the file type bits from st_mode; the 0640 set at the start must survive the
    // replacement.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), saved);
    EXPECT_EQ(saved.substr(kTimeRecordSize), old.substr(kTimeRecordSize));
}

// A save cut off by the end of the process between any two of its steps leaves the old record or
// the new one, never a part.
TEST_F(TimeRecordFileTest, AKillBetweenAnyTwoStepsLeavesTheOldOrTheNewFile)
{
    const std::string old = RandomBytes(kTimeRecordSize, 12);
    WriteFileBytes(kTimeRecordFileName, old);
    LoadTimeRecord(record, files, platform);
    record.totalMisses = 99;
    const TimeRecordImage image = SerializeTimeRecord(record);
    const std::string fresh(image.begin(), image.end());
    // Has no upper limit: it ends with the first child that finishes its save before reaching the
    // chosen step.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        WriteFileBytes(kTimeRecordFileName, old);
        // The child works on its own copy of the record and the file layer but on the same folder,
        // so the parent sees only what reached the file.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files.onStep = [step](int n) {
                // _exit runs no destructors or exit handlers, so neither the save nor the fixture
                // can tidy up, much as in a kill. Status 3 tells this end from a finished save,
                // which exits with 0.
                if (n == step) ::_exit(3);
            };
            SaveTimeRecord(record, files, platform);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by a signal, such as a crash, fails the test here instead of passing for a
        // cut-off save.
        ASSERT_TRUE(WIFEXITED(status));
        const std::string now = ReadFileBytes(kTimeRecordFileName);
        // Only the size is printed on failure, as the content is binary.
        EXPECT_TRUE(now == old || now == fresh) << now.size();
        if (WEXITSTATUS(status) == 0) {
            // A save that ran to its end must have left the new record; the old one is no longer
            // good enough.
            EXPECT_EQ(now, fresh);
            break;
        }
    }
}

TEST_F(TimeRecordFileTest, UnopenableForReadingGivesDefaultsSilently)
{
    WriteFileBytes(kTimeRecordFileName, RandomBytes(kTimeRecordSize, 3));
    // The file is whole, but LoadTimeRecord gets no file object and so treats it just like a
    // missing one.
    files.failOpenForRead = true;
    LoadTimeRecord(record, files, platform);
    EXPECT_TRUE(platform.messages.empty());
    ExpectDefaults(record);
}

TEST_F(TimeRecordFileTest, DirectoryOrFifoInPlaceOfTheFileIsNotOpenable)
{
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "directory");
        // Clears what the previous pass made; on the first pass there is nothing to remove and the
        // failed calls do no harm.
        std::remove(kTimeRecordFileName);
        ::rmdir(kTimeRecordFileName);
        ASSERT_EQ(fifo ? ::mkfifo(kTimeRecordFileName, 0600) : ::mkdir(kTimeRecordFileName, 0700), 0);
        platform.messages.clear();
        // A plain blocking open of a fifo for reading waits for a writer, and none comes here, so
        // a layer that did that would hang the test.
        LoadTimeRecord(record, files, platform);
        EXPECT_TRUE(platform.messages.empty());
        ExpectDefaults(record);
        SaveTimeRecord(record, files, platform);
        EXPECT_EQ(platform.messages, std::vector<std::string>{kCannotOpen});
    }
}

// Whatever an earlier save left as Korvex.bin.new is cleared without being followed or opened;
// what cannot be cleared is named, and the record stays as it was.
TEST_F(TimeRecordFileTest, ALeftoverNewFileOfAnyKindIsClearedOrNamed)
{
    const std::string fresh = std::string(kTimeRecordFileName) + ".new";
    struct Case {
        const char* what;
        std::function<void()> make;
        bool cleared;
    };
    // Deleting a file needs write permission on its folder, not on the file, so the 0444 case can
    // be cleared. The link points at a file that exists, so writing through it would change that
    // file. A folder with something in it is the one kind that must stay.
    const Case cases[] = {
        {"regular file", [&] { WriteFileBytes(fresh, "half"); }, true},
        {"file without write permission",
         [&] {
             WriteFileBytes(fresh, "half");
             ::chmod(fresh.c_str(), 0444);
         },
         true},
        {"fifo", [&] { ::mkfifo(fresh.c_str(), 0600); }, true},
        {"link", [&] { ::symlink("outside", fresh.c_str()); }, true},
        {"empty folder", [&] { ::mkdir(fresh.c_str(), 0700); }, true},
        {"folder with a file",
         [&] {
             ::mkdir(fresh.c_str(), 0700);
             WriteFileBytes(fresh + "/kept", "kept");
         },
         false},
    };
    const std::string old = RandomBytes(kTimeRecordSize, 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(kTimeRecordFileName, old);
        // The target of the link case, written anew for each pass and compared after the save.
        WriteFileBytes("outside", "outside");
        c.make();
        platform.messages.clear();
        record.totalChars = 55;
        SaveTimeRecord(record, files, platform);
        EXPECT_EQ(ReadFileBytes("outside"), "outside");
        if (c.cleared) {
            EXPECT_TRUE(platform.messages.empty());
            const TimeRecordImage image = SerializeTimeRecord(record);
            EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), std::string(image.begin(), image.end()));
            struct stat info {};
            // lstat looks at the name itself and not at a link's target, so it fails only when
            // nothing is left there.
            EXPECT_NE(::lstat(fresh.c_str(), &info), 0);
        } else {
            EXPECT_EQ(platform.messages,
                      std::vector<std::string>{"タイムレコードを保存できませんでした。\n"
                                               "Korvex.bin.new という名前のフォルダか、消せないファイルがあります。"});
            // The save gave up before touching the old record, and the file inside the folder is
            // still there too.
            EXPECT_EQ(ReadFileBytes(kTimeRecordFileName), old);
            EXPECT_EQ(ReadFileBytes(fresh + "/kept"), "kept");
            std::filesystem::remove_all(fresh);
        }
    }
}

TEST(Counters, WrapAtTheLimitsInsteadOfOverflowing)
{
    // The sum is formed in unsigned arithmetic: 0x7FFFFFFF + 1 gives 0x80000000, which is
    // INT32_MIN, and adding -1 as 0xFFFFFFFF wraps back to 0x7FFFFFFF. A signed addition would be
    // undefined at these limits.
    std::int32_t count = INT32_MAX;
    AddToCount(count, 1);
    EXPECT_EQ(count, INT32_MIN);
    AddToCount(count, -1);
    EXPECT_EQ(count, INT32_MAX);
}

} // namespace
} // namespace korvex
