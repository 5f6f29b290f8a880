/*
 * Checks the practice records against real files in a temporary folder: the record file with its
 * loading and saving, the two logs that grow by a line, the messages for failed writes, and the
 * program that brings them together. The first fixture pairs the folder with a file layer that can
 * be told to fail, and with records and totals that loads fill and saves write, so that a second
 * load in one test starts from what the first left. Whole-program tests drive typing, a hand-moved
 * clock and the exit step instead. Expected lines are compared byte for byte, so the Japanese
 * literals have to be CP932 in the built test.
 */
#include "practice/record_files.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zekutext {
namespace {

using testing::FaultyFileLayer;
using testing::PracticeFile;
using testing::ProgramFixture;
using trainer_testing::TempFolder;

// The line of a text without practice: the date is eight blanks. The digit of the file name sits
// at index 6, which tests overwrite to get the lines of other texts.
const std::string kZeroLine = "zeku002.zkt        0     0.0(  0.0)            0時間 0分 0秒   0\r\n";

// dir has to stand before files: members are built in the order they are declared, and files takes
// the folder's path.
struct RecordFilesTest : ::testing::Test {
    TempFolder dir;
    FaultyFileLayer files{dir.path()};
    TextRecords records;
    PracticeTotals totals;

    // Goes through the disk and the layer's text-mode open, as LoadRecords expects its stream;
    // tests that call LoadRecordBytes skip both. The result lands in the fixture's records and
    // totals.
    int Load(const std::string& bytes)
    {
        dir.Write("zekutext.sei", bytes);
        FilePtr file = files.Open("zekutext.sei", OpenMode::ReadText);
        return LoadRecords(file.get(), records, totals);
    }
};

TEST_F(RecordFilesTest, WritesTheSevenLinesInShiftJisWithCrLf)
{
    records[0].bestChars = 450;
    records[0].bestCpm = 236.4;
    records[0].bestWpm = 47.28;
    // Nine bytes: the eight characters of the date and the zero that ends them.
    std::memcpy(records[0].bestDate, "01/03/09", 9);
    records[0].practiceSeconds = 725;
    records[0].practiceCount = 12;
    // The total is the earlier seconds plus the time since runStart: 3000 + (5725 - 5000) = 3725
    // s, which is 1 hour, 2 minutes and 5 seconds.
    totals.previousSeconds = 3000;
    totals.runStart = 5000;
    SaveRecords(files, records, totals, 5725);
    std::string expected = "練習時間　    1時間 2分 5秒\r\n"
                           "zeku001.zkt      450   236.4( 47.3) 01/03/09   0時間12分 5秒  12\r\n";
    for (int n = 2; n <= 6; ++n) {
        std::string line = kZeroLine;
        line[6] = static_cast<char>('0' + n);
        expected += line;
    }
    EXPECT_EQ(dir.Read("zekutext.sei"), expected);
    // Pins the encoding itself. With literals in another encoding on both sides, the comparison
    // above could still hold while the file on disk had the wrong bytes.
    EXPECT_EQ(expected.substr(0, 10), "\x97\xFB\x8F\x4B\x8E\x9E\x8A\xD4\x81\x40"); // CP932 bytes
}

TEST_F(RecordFilesTest, ReadsBackWhatItWrote)
{
    TextRecords written;
    for (int i = 0; i < kTextCount; ++i) {
        written[i].bestChars = 100 * i + 7;
        // The file keeps one decimal, so 150.25 comes back up to 0.05 off; the checks below allow
        // 0.051 for that.
        written[i].bestCpm = 150.25 + i;
        written[i].bestWpm = written[i].bestCpm / 5;
        // Not all of these are real days (i = 5 gives "05/12/35"): a date is carried as eight
        // characters, not as a calendar day.
        std::snprintf(written[i].bestDate, sizeof written[i].bestDate, "0%d/12/3%d", i, i);
        // Gives i hours, i minutes and i + 9 seconds, so that swapped fields show up: i = 5 is
        // 18314 s, or 5 hours, 5 minutes and 14 seconds.
        written[i].practiceSeconds = 3600 * i + 61 * i + 9;
        written[i].practiceCount = 3 * i;
    }
    // A blank date has to come back as eight blanks and must not be skipped as space between two
    // fields, which would shift the values after it.
    std::memcpy(written[2].bestDate, "        ", 9);
    PracticeTotals before;
    before.previousSeconds = 123456;
    before.runStart = 10;
    SaveRecords(files, written, before, 20);

    FilePtr file = files.Open("zekutext.sei", OpenMode::ReadText);
    EXPECT_EQ(LoadRecords(file.get(), records, totals), 1);
    EXPECT_EQ(totals.previousSeconds, 123466);
    for (int i = 0; i < kTextCount; ++i) {
        EXPECT_EQ(records[i].bestChars, written[i].bestChars);
        EXPECT_NEAR(records[i].bestCpm, written[i].bestCpm, 0.051);
        EXPECT_NEAR(records[i].bestWpm, written[i].bestWpm, 0.051);
        EXPECT_STREQ(records[i].bestDate, written[i].bestDate);
        EXPECT_EQ(records[i].practiceSeconds, written[i].practiceSeconds);
        EXPECT_EQ(records[i].practiceCount, written[i].practiceCount);
    }
}

TEST_F(RecordFilesTest, OlderLineWithoutWordsPerMinute)
{
    std::string bytes = "練習時間　    0時間 0分 9秒\r\n"
                        "zeku001.zkt      450   236.5 01/03/09   0時間12分 5秒  12\r\n";
    // 0 because only one of the six text lines is there; what that line holds is taken all the
    // same.
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_EQ(totals.previousSeconds, 9);
    EXPECT_EQ(records[0].bestChars, 450);
    EXPECT_DOUBLE_EQ(records[0].bestCpm, 236.5);
    // With no figure in parentheses, the words come from the characters, five to a word: 236.5 / 5
    // = 47.3.
    EXPECT_DOUBLE_EQ(records[0].bestWpm, 47.3);
    EXPECT_STREQ(records[0].bestDate, "01/03/09");
    EXPECT_EQ(records[0].practiceSeconds, 725);
    EXPECT_EQ(records[0].practiceCount, 12);
}

TEST_F(RecordFilesTest, TruncatedFileKeepsWhatWasRead)
{
    std::string bytes = "練習時間　    2時間 0分 0秒\r\n"
                        "zeku001.zkt      450   236.4( 47.3) 01/03/09   0時間12分 5秒  12\r\n"
                        "zeku002.zkt       30    60.0( 12.0) 02/";
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_EQ(totals.previousSeconds, 7200);
    EXPECT_EQ(records[0].practiceCount, 12);
    EXPECT_EQ(records[1].bestChars, 30);
    EXPECT_DOUBLE_EQ(records[1].bestWpm, 12);
    // The three characters before the cut are kept and the date is filled up with blanks to its
    // eight; the fields after it stay at zero.
    EXPECT_STREQ(records[1].bestDate, "02/     ");
    EXPECT_EQ(records[1].practiceSeconds, 0);
    EXPECT_EQ(records[2].bestChars, 0);
    EXPECT_STREQ(records[2].bestDate, "        ");
}

TEST_F(RecordFilesTest, AnyBytesLoadSafely)
{
    std::string nulls(64, '\0');
    std::string huge(100000, 'x');
    const std::string cases[] = {
        "",
        "garbage",
        nulls,
        huge,
        "練習時間　 x時間\r\n" + nulls + "\r\n(((((((((\r\n",
        "a b\r\nzeku001.zkt 99999999999999 1e400(1e999) \x81\r\n",
        std::string(5000, '\r') + std::string(5000, '\n'),
    };
    for (const std::string& bytes : cases) {
        // The records outlast each load, so the first one is reset to keep a case from passing on
        // what an earlier one left.
        records[0] = TextRecord{};
        Load(bytes);
        // Index 8 is the last of the date's nine bytes. Were it overwritten, code that reads the
        // date as a string would run past the array.
        EXPECT_EQ(records[0].bestDate[8], '\0');
    }
}

TEST_F(RecordFilesTest, LogLines)
{
    // The date goes in as month/day/year and is written year first: "03/09/01" becomes "01/03/09".
    AppendBestLog(files, "zeku001.zkt", "03/09/01", "22:56:30", 450, 236.4, 47.28, 725, 12);
    // 2110 s is 35 minutes and 10 seconds. The run after it must land behind this line, not
    // replace it.
    AppendRunLog(files, "03/09/01", "22:50:02", 2110);
    AppendRunLog(files, "03/10/01", "08:00:00", 5);
    EXPECT_EQ(dir.Read("zekutext.spd"),
              "01/03/09 22:56:30 zeku001.zkt  450字 236.4字( 47.3ﾜｰﾄﾞ)/分   0時間12分 5秒 12回\r\n");
    EXPECT_EQ(dir.Read("zekutext.log"),
              "01/03/09 22:50:02 練習時間  0時間35分10秒\r\n01/03/10 08:00:00 練習時間  0時間 0分 5秒\r\n");
}

TEST_F(RecordFilesTest, UnwritableFilesAreReportedAndLeftAsTheyWere)
{
    dir.Write("zekutext.sei", "old");
    dir.Write("zekutext.log", "old log\r\n");
    // The errors given here have to come back unchanged, so that the message shown later can name
    // the real reason.
    files.DenyWriting("zekutext.sei", EACCES);
    files.DenyWriting("zekutext.log", ENOSPC);
    EXPECT_EQ(SaveRecords(files, records, totals, 0), EACCES);
    EXPECT_EQ(AppendRunLog(files, "03/09/01", "22:50:02", 1), ENOSPC);
    EXPECT_EQ(dir.Read("zekutext.sei"), "old");
    EXPECT_EQ(dir.Read("zekutext.log"), "old log\r\n");
    EXPECT_FALSE(dir.Exists("zekutext.sei.new"));
}

TEST_F(RecordFilesTest, AFolderOrFifoInPlaceOfAFileIsReported)
{
    std::filesystem::create_directory(dir.path() / "zekutext.sei");
    // Opening a FIFO for writing normally waits until someone opens it for reading. Nobody does
    // here, so an append that simply opened the name would hang the test.
    ASSERT_EQ(::mkfifo((dir.path() / "zekutext.log").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "zekutext.spd");
    EXPECT_EQ(SaveRecords(files, records, totals, 0), kNotARegularFile);
    EXPECT_EQ(AppendRunLog(files, "03/09/01", "22:50:02", 1), kNotARegularFile);
    EXPECT_EQ(AppendBestLog(files, "zeku001.zkt", "03/09/01", "22:56:30", 1, 1, 1, 1, 1), kNotARegularFile);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "zekutext.sei"));
    EXPECT_FALSE(dir.Exists("zekutext.sei.new"));
}

// Every step of a save that fails leaves the old record file exactly as it was, and no new file.
TEST_F(RecordFilesTest, AFailureAtAnyStepOfASaveKeepsTheOldFile)
{
    const std::string old = "old records\r\n";
    dir.Write("zekutext.sei", old);
    // An unusual mode, checked at the end: the save puts a new file in the old one's place, and
    // the permissions must carry over to it.
    std::filesystem::permissions(dir.path() / "zekutext.sei", std::filesystem::perms(0640));
    records[3].practiceCount = 5;
    // One save that works counts the steps, so that the loop below covers as many failure points
    // as a save really has.
    files.steps = 0;
    ASSERT_EQ(SaveRecords(files, records, totals, 0), 0);
    const int stepsOfASave = files.steps;
    ASSERT_GE(stepsOfASave, 6);
    const std::string saved = dir.Read("zekutext.sei");

    // Once the rename is done the name already stands for the new file, so a failure in the last
    // step could not leave the old contents and is kept out of the loop.
    for (int step = 1; step < stepsOfASave; ++step) { // the last step syncs the folder after the rename
        SCOPED_TRACE(step);
        dir.Write("zekutext.sei", old);
        files.steps = 0;
        files.failAtStep = step;
        EXPECT_EQ(SaveRecords(files, records, totals, 0), EIO);
        EXPECT_EQ(dir.Read("zekutext.sei"), old);
        EXPECT_FALSE(dir.Exists("zekutext.sei.new"));
    }
    // With the step failure off, the limit is the only fault left. The seven lines are longer than
    // 100 bytes, so the write stops partway, as on a full disk.
    files.failAtStep = 0;
    files.writeLimit = 100;
    EXPECT_EQ(SaveRecords(files, records, totals, 0), ENOSPC);
    EXPECT_EQ(dir.Read("zekutext.sei"), old);
    files.writeLimit = static_cast<std::size_t>(-1);

    // After all those failures an undisturbed save must give the same bytes as the first one, with
    // the mode set at the start.
    ASSERT_EQ(SaveRecords(files, records, totals, 0), 0);
    EXPECT_EQ(dir.Read("zekutext.sei"), saved);
    EXPECT_EQ(std::filesystem::status(dir.path() / "zekutext.sei").permissions(), std::filesystem::perms(0640));
}

// A save cut off by the end of the process between any two of its steps leaves the old file or the
// new one, never a part.
TEST_F(RecordFilesTest, AKillBetweenAnyTwoStepsLeavesTheOldOrTheNewFile)
{
    const std::string old = RecordFileBytes(records, totals, 0);
    records[0].practiceCount = 3;
    const std::string fresh = RecordFileBytes(records, totals, 0);
    // Has no upper bound: each round stops the child one step later, until a child gets through
    // its whole save and the loop breaks.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        // Only the record file is put back. A new file that a stopped child left behind stays, so
        // later rounds can also start over an unfinished save.
        dir.Write("zekutext.sei", old);
        // The save runs in a child because it has to die midway; the onStep set there changes the
        // child's copy of files, not the parent's.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            files.onStep = [step](int n) {
                // _exit runs no destructors and flushes no stdio buffers, so bytes not yet handed
                // to the system are lost, as they are when a process is killed.
                if (n == step) ::_exit(3);
            };
            SaveRecords(files, records, totals, 0);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string now = dir.Read("zekutext.sei");
        EXPECT_TRUE(now == old || now == fresh) << now;
        // Exit code 3 means the child was stopped at its step, 0 that the save ran to its end. In
        // that last round the old contents are no longer acceptable.
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(now, fresh);
            break;
        }
    }
}

TEST_F(RecordFilesTest, AFailedAppendLeavesNoPartOfTheLine)
{
    dir.Write("zekutext.log", "01/03/09 22:50:02 練習時間  0時間35分10秒\r\n");
    const std::string before = dir.Read("zekutext.log");
    // Ten bytes fit before the write fails, so the append has to take them back for the log to
    // match what it was before.
    files.writeLimit = 10;
    EXPECT_EQ(AppendRunLog(files, "03/09/01", "22:50:02", 1), ENOSPC);
    EXPECT_EQ(dir.Read("zekutext.log"), before);
    files.writeLimit = static_cast<std::size_t>(-1);
    files.steps = 0;
    files.failAtStep = 3; // the flush to disk
    EXPECT_EQ(AppendBestLog(files, "zeku001.zkt", "03/09/01", "22:56:30", 1, 1, 1, 1, 1), EIO);
    // No best was logged before in this folder, so not one byte of the line may remain, though the
    // flush failed only after the write.
    EXPECT_FALSE(dir.Read("zekutext.spd").size());
}

// Load, save, load, save gives the same bytes, whatever the values were and whatever a byte of the
// file was damaged into.
TEST_F(RecordFilesTest, WhatIsWrittenReadsBackTheSame)
{
    const std::string example = "練習時間　    1時間 2分 5秒\r\n"
                                "zeku001.zkt      450   236.4( 47.3) 01/03/09   0時間12分 5秒  12\r\n" +
                                kZeroLine + kZeroLine + kZeroLine + kZeroLine + kZeroLine;
    std::string nulInDate = example;
    // Index 3 of the date is the first digit of the month, so the damage falls inside the field,
    // with good characters on both sides.
    nulInDate[nulInDate.find("01/03/09") + 3] = '\0';
    std::string lfInDate = example;
    lfInDate[lfInDate.find("01/03/09") + 3] = '\n';
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"example", example},
        {"1000 words a minute",
         "練習時間　    0時間 0分 0秒\r\nzeku001.zkt     5000  6000.0(1200.0) 01/03/09   0時間 0分 5秒   1\r\n"},
        {"10000 hours",
         "練習時間　10000時間 0分 0秒\r\nzeku001.zkt       1     1.0(  0.2) 01/03/09 10000時間 0分 5秒 99999\r\n"},
        {"huge numbers", "x 99999999\r\nzeku001.zkt 99999999 99999.9(999.9) 99/99/99 9999時間59分59秒99999999\r\n"},
        {"a NUL in a date", nulInDate},
        {"a line end in a date", lfInDate},
        {"garbage", "\x81\x40\x81\r\n(((\r\n1e999 -5 nan(\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRecords first;
        PracticeTotals firstTotals;
        // The result is left unchecked, as several cases hold fewer than six text lines. What
        // counts is that the values can be saved afterwards.
        LoadRecordBytes(c.bytes, first, firstTotals);
        // Passing runStart as the present time adds no elapsed seconds, so that the total is
        // written just as it was loaded.
        const std::string saved = RecordFileBytes(first, firstTotals, firstTotals.runStart);
        TextRecords second;
        PracticeTotals secondTotals;
        EXPECT_EQ(LoadRecordBytes(saved, second, secondTotals), 1);
        // Compares the two saves, not the save with the input. The first may change values, as
        // 10000 hours become 9999 hours, 59 minutes and 59 seconds; the second must change
        // nothing.
        EXPECT_EQ(RecordFileBytes(second, secondTotals, secondTotals.runStart), saved);
    }
}

TEST_F(RecordFilesTest, ValuesWiderThanTheirFieldsAreWrittenAsTheLargestTheyHold)
{
    records[0].bestChars = 123456789;
    records[0].bestCpm = 150000;
    records[0].bestWpm = 1200;
    // 10000 hours need five digits where the field has four. The whole time becomes 9999 hours, 59
    // minutes and 59 seconds, not just its hours.
    records[0].practiceSeconds = 10000 * 3600;
    records[0].practiceCount = 12345;
    totals.previousSeconds = 20000 * 3600;
    const std::string bytes = RecordFileBytes(records, totals, 0);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "練習時間　 9999時間59分59秒\r\n");
    // At full width no blank is left between the seconds and the count, nor between the number and
    // its parenthesis, and the line still has to read back.
    EXPECT_NE(bytes.find("zeku001.zkt 99999999 99999.9(999.9)         9999時間59分59秒9999\r\n"), std::string::npos);
    EXPECT_EQ(LoadRecordBytes(bytes, records, totals), 1);
    EXPECT_DOUBLE_EQ(records[0].bestWpm, 999.9);
    EXPECT_EQ(records[0].practiceCount, 9999);
}

TEST_F(RecordFilesTest, ADamagedLineCostsOnlyItsOwnRecord)
{
    std::string bytes = "練習時間　    1時間 0分 0秒\r\n"
                        "zeku001.zkt      450   236.4( 47.3) 01/03/09   0時間12分 5秒  12\r\n"
                        "zeku002.zkt      abc\r\n"
                        "\r\n"
                        "zeku004.zkt       40    80.0( 16.0) 02/04/04   1時間 0分 0秒   4\r\n"
                        "zeku005.zkt       50   100.0( 20.0) 02/05/05   0時間 0分 5秒   5\r\n"
                        "zeku006.zkt       60   120.0( 24.0) 02/06/06   0時間 0分 6秒   6\r\n";
    // 1 although two records stay empty: the damaged line and the blank one still count as the
    // lines of the second and third text, so the later lines keep their places.
    EXPECT_EQ(Load(bytes), 1);
    EXPECT_EQ(totals.previousSeconds, 3600);
    EXPECT_EQ(records[0].practiceCount, 12);
    EXPECT_EQ(records[1].bestChars, 0);
    EXPECT_STREQ(records[1].bestDate, "        ");
    EXPECT_EQ(records[2].practiceCount, 0);
    EXPECT_EQ(records[3].practiceSeconds, 3600);
    EXPECT_STREQ(records[4].bestDate, "02/05/05");
    EXPECT_EQ(records[5].practiceCount, 6);
}

TEST_F(RecordFilesTest, AFileEndingAfterTheCharactersPerMinuteLeavesTheWordsAtZero)
{
    EXPECT_EQ(Load("練習時間　    0時間 0分 9秒\r\nzeku001.zkt      450   236.4"), 0);
    EXPECT_DOUBLE_EQ(records[0].bestCpm, 236.4);
    // The file stops before anything shows that the words are missing from the line, so they are
    // not derived: 0.0, not 236.4 / 5 = 47.28. Compare the older line above, where a date follows.
    EXPECT_DOUBLE_EQ(records[0].bestWpm, 0.0);
}

// 10000 hours fill the hours' field, so that no blank parts the label from the number.
TEST_F(RecordFilesTest, TotalsOfTenThousandHoursAndMoreReadAsTheirNumberAndSaveAsTheLargestThatReadsBack)
{
    struct Case {
        const char* line;
        std::int64_t seconds;
    };
    // 35999999 s, the largest time that four digits of hours can show.
    const std::int64_t largest = 9999LL * 3600 + 59 * 60 + 59;
    for (const Case& c :
         {Case{"練習時間　10000時間 6分 0秒", 10000LL * 3600 + 360},
          Case{"練習時間　99999時間59分59秒", 99999LL * 3600 + 59 * 60 + 59},
          Case{"練習時間　 9999時間 0分 1秒", 9999LL * 3600 + 1}, Case{"total   12時間 0分 0秒", 12LL * 3600}}) {
        SCOPED_TRACE(c.line);
        // Without the reset, a first line that could not be read would keep the total of the case
        // before.
        totals = PracticeTotals{};
        std::string bytes = std::string(c.line) + "\r\n";
        for (int n = 1; n <= 6; ++n) {
            std::string line = kZeroLine;
            line[6] = static_cast<char>('0' + n);
            bytes += line;
        }
        ASSERT_EQ(Load(bytes), 1);
        EXPECT_EQ(totals.previousSeconds, c.seconds);

        SaveRecords(files, records, totals, totals.runStart);
        const std::string saved = dir.Read("zekutext.sei");
        // 10000 hours and 6 minutes are 36000360 s, above the limit, and are cut; 9999 hours and 1
        // second are below it and must come back exactly.
        if (c.seconds > largest) {
            EXPECT_EQ(saved.substr(0, saved.find('\n') + 1), "練習時間　 9999時間59分59秒\r\n");
        }
        ASSERT_EQ(LoadRecordBytes(saved, records, totals), 1);
        EXPECT_EQ(totals.previousSeconds, std::min(c.seconds, largest));
    }
}

// The record file has an opening sentence of its own, and the logs share another; the reason
// follows on a second line. The wording "Unknown error 9999" is that of glibc.
TEST(SaveFailureMessages, NameTheFileAndTheReason)
{
    EXPECT_EQ(FailureMessage({"zekutext.sei", ENOSPC}),
              "記録ファイル zekutext.sei に保存できませんでした。\nディスクの空きがありません。");
    EXPECT_EQ(FailureMessage({"zekutext.log", kNotARegularFile}),
              "zekutext.log に書き込めませんでした。\n同じ名前でファイルでないもの（フォルダなど）があります。");
    // An error without words of its own is named by its number and the system's text.
    EXPECT_EQ(FailureMessage({"zekutext.spd", 9999}),
              "zekutext.spd に書き込めませんでした。\nエラー番号 9999（Unknown error 9999）");
    // A negative number is no errno value, so the message gives the number without any text from
    // the system.
    EXPECT_EQ(FailureMessage({"zekutext.spd", -9}), "zekutext.spd に書き込めませんでした。\nエラー番号 -9");
}

TEST(SaveFailureMessages, EveryErrorOfTheFileLayerHasWords)
{
    for (int error :
         {EEXIST, ENAMETOOLONG, ELOOP,     EMLINK,    ETXTBSY, EFBIG,  EBUSY,  ENFILE,  EMFILE, ENOMEM, EINTR,
          EAGAIN, EXDEV,        ENOTEMPTY, EFAULT,    EINVAL,  ENOSPC, EDQUOT, EACCES,  EPERM,  EROFS,  EIO,
          ENOENT, ENOTDIR,      EISDIR,    EOVERFLOW, ENXIO,   ENODEV, ESTALE, ENOTSUP, EBADF}) {
        SCOPED_TRACE(error);
        // These words introduce the bare number of an error without a sentence of its own, so
        // finding them would mean that the error has none.
        EXPECT_EQ(FailureMessage({"zekutext.sei", error}).find("エラー番号"), std::string::npos);
    }
}

// Whatever an unfinished save left under the new file's name is cleared without being followed or
// opened; what cannot be cleared is named, and the records stay as they were.
TEST_F(RecordFilesTest, ALeftoverNewFileOfAnyKindIsClearedOrNamed)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        int error;
    };
    // The target of the link case. A save that opened the new file's name through the link would
    // write in here, which the check after the save would show.
    const std::filesystem::path outside = dir.path() / "outside";
    const Case cases[] = {
        {"regular file", [](const auto& p) { trainer_testing::WriteFileBytes(p, "half"); }, 0},
        {"file without write permission",
         [](const auto& p) {
             // Removing a file takes write permission on its folder, not on the file, so a
             // read-only leftover must not stop the save.
             trainer_testing::WriteFileBytes(p, "half");
             ::chmod(p.c_str(), 0444);
         },
         0},
        {"fifo", [](const auto& p) { ::mkfifo(p.c_str(), 0600); }, 0},
        {"link", [&](const auto& p) { std::filesystem::create_symlink(outside, p); }, 0},
        {"link to a folder", [&](const auto& p) { std::filesystem::create_directory_symlink(dir.path(), p); }, 0},
        {"empty folder", [](const auto& p) { std::filesystem::create_directory(p); }, 0},
        {"folder with a file",
         [](const auto& p) {
             // A folder with something in it may hold the learner's own files, so it is not
             // emptied: the save gives up with kLeftoverFolder and "kept" must survive.
             std::filesystem::create_directory(p);
             trainer_testing::WriteFileBytes(p / "kept", "kept");
         },
         kLeftoverFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("zekutext.sei", "old");
        dir.Write("outside", "outside");
        const std::filesystem::path leftover = dir.path() / "zekutext.sei.new";
        c.make(leftover);
        EXPECT_EQ(SaveRecords(files, records, totals, 0), c.error);
        EXPECT_EQ(dir.Read("outside"), "outside");
        if (c.error == 0) {
            EXPECT_EQ(Load(dir.Read("zekutext.sei")), 1);
            // symlink_status looks at the name itself. Following the link would report a leftover
            // link as gone whenever its target is missing.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(leftover)));
        } else {
            EXPECT_EQ(dir.Read("zekutext.sei"), "old");
            EXPECT_EQ(trainer_testing::ReadFileBytes(leftover / "kept"), "kept");
            EXPECT_EQ(FailureMessage({"zekutext.sei", c.error}),
                      "記録ファイル zekutext.sei に保存できませんでした。\n"
                      "zekutext.sei.new という名前のフォルダがあるため保存できません。");
            std::filesystem::remove_all(leftover);
        }
    }
}

// ProgramFixture is a base class, so that the tests use its program, clock and folder directly. It
// also stands alone, and some tests create one as a second, separate program.
struct ProgramRecordsTest : ::testing::Test, ProgramFixture {};

TEST_F(ProgramRecordsTest, FirstStartWithoutRecordFile)
{
    program.InitPracticeData();
    // The 65 s between start and exit show up twice, in the total of the record file and in the
    // line of the run log.
    clock.Advance(65);
    program.ShutdownPracticeData();
    std::string sei = dir.Read("zekutext.sei");
    EXPECT_EQ(sei.substr(0, sei.find('\n') + 1), "練習時間　    0時間 1分 5秒\r\n");
    EXPECT_NE(sei.find(kZeroLine), std::string::npos);
    EXPECT_EQ(dir.Read("zekutext.log"), "01/03/09 22:56:30 練習時間  0時間 1分 5秒\r\n");
    EXPECT_FALSE(dir.Exists("zekutext.spd"));
}

TEST_F(ProgramRecordsTest, EndingWhileTypingAddsTheRunsTime)
{
    dir.Write("zeku001.zkt", PracticeFile("T", {"abc"}));
    Open(1);
    Type("a");
    // Only whole seconds are credited: 7.9 s count as 7. The run was not finished, so its time is
    // added while the count of practices stays 0.
    clock.Advance(7.9);
    program.ShutdownPracticeData();
    EXPECT_EQ(program.records[0].practiceSeconds, 7);
    EXPECT_NE(dir.Read("zekutext.sei").find("   0時間 0分 7秒   0\r\n"), std::string::npos);
}

TEST_F(ProgramRecordsTest, EndingOnANewBestStoresIt)
{
    dir.Write("zeku001.zkt", PracticeFile("T", {"ab"}));
    Open(1);
    Type("a");
    // Two characters in one second make 120 a minute, and at five characters to a word 24 words.
    clock.Advance(1);
    Type("b ");
    ASSERT_EQ(program.run.outcome, kOutcomeFirst);
    program.ShutdownPracticeData();
    EXPECT_DOUBLE_EQ(program.records[0].bestCpm, 120);
    EXPECT_NE(dir.Read("zekutext.sei").find("zeku001.zkt        2   120.0( 24.0) 01/03/09   0時間 0分 1秒   1\r\n"),
              std::string::npos);

    ProgramFixture next; // the next program run reads it back
    // The second fixture has a folder of its own, so the file must be there before
    // InitPracticeData reads the records.
    std::filesystem::copy_file(dir.path() / "zekutext.sei", next.dir.path() / "zekutext.sei");
    next.program.InitPracticeData();
    EXPECT_DOUBLE_EQ(next.program.records[0].bestCpm, 120);
    EXPECT_EQ(next.program.records[0].practiceCount, 1);
}

// The record file is current after every run, so that an end without the exit step loses little.
TEST_F(ProgramRecordsTest, EveryFinishedOrAbortedRunRewritesTheRecordFile)
{
    dir.Write("zeku001.zkt", PracticeFile("T", {"ab"}));
    Open(1);
    Type("a");
    clock.Advance(1);
    Type("b ");
    ASSERT_EQ(program.run.outcome, kOutcomeFirst);
    // Still on the result screen: the best is already in the file, as it is in zekutext.spd.
    EXPECT_NE(dir.Read("zekutext.sei").find("zeku001.zkt        2   120.0( 24.0) 01/03/09   0時間 0分 1秒   1\r\n"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(program.records[0].bestCpm, 0); // stored in memory when the learner goes on
    // Leaves the result screen, so that the typing below belongs to a new run.
    Key('\r');
    Type("a");
    clock.Advance(3.5);
    Key(0x1B); // ESC aborts the run
    // 1 s from the finished run and 3.5 s from the aborted one show as 4 s. The aborted run adds
    // its time but no practice, so the count stays 1.
    EXPECT_NE(dir.Read("zekutext.sei").find("01/03/09   0時間 0分 4秒   1\r\n"), std::string::npos);
}

TEST_F(ProgramRecordsTest, TheExitStepAnswersEveryFileItCouldNotWrite)
{
    dir.Write("zeku001.zkt", PracticeFile("T", {"ab"}));
    files.DenyWriting("zekutext.spd", ENOSPC);
    files.DenyWriting("zekutext.log", EACCES);
    files.DenyWriting("zekutext.sei", EROFS);
    Open(1);
    Type("a");
    clock.Advance(1);
    Type("b ");
    Key(0x1B);
    Open(1);
    Type("ab ");
    const std::vector<FileFailure> failures = program.ShutdownPracticeData();
    // One entry for each file, though the record file is rewritten after every run and so failed
    // more than once. The order is best log, run log, record file.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].fileName, "zekutext.spd");
    EXPECT_EQ(failures[0].error, ENOSPC);
    EXPECT_EQ(failures[1].fileName, "zekutext.log");
    EXPECT_EQ(failures[2].fileName, "zekutext.sei");
    EXPECT_EQ(failures[2].error, EROFS);

    ProgramFixture fine;
    fine.program.InitPracticeData();
    EXPECT_TRUE(fine.program.ShutdownPracticeData().empty());
}

} // namespace
} // namespace zekutext
