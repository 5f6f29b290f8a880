#include "practice/record_files.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/program_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zekutext {
namespace {

using testing::FaultyFileLayer;
using testing::PracticeFile;
using testing::ProgramFixture;
using testing::TempDir;

const std::string kZeroLine = "zeku002.zkt        0     0.0(  0.0)            0時間 0分 0秒   0\r\n";

struct RecordFilesTest : ::testing::Test {
    TempDir dir;
    FaultyFileLayer files{dir.path()};
    TextRecords records;
    PracticeTotals totals;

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
    std::memcpy(records[0].bestDate, "01/03/09", 9);
    records[0].practiceSeconds = 725;
    records[0].practiceCount = 12;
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
    EXPECT_EQ(expected.substr(0, 10), "\x97\xFB\x8F\x4B\x8E\x9E\x8A\xD4\x81\x40"); // CP932 bytes
}

TEST_F(RecordFilesTest, ReadsBackWhatItWrote)
{
    TextRecords written;
    for (int i = 0; i < kTextCount; ++i) {
        written[i].bestChars = 100 * i + 7;
        written[i].bestCpm = 150.25 + i;
        written[i].bestWpm = written[i].bestCpm / 5;
        std::snprintf(written[i].bestDate, sizeof written[i].bestDate, "0%d/12/3%d", i, i);
        written[i].practiceSeconds = 3600 * i + 61 * i + 9;
        written[i].practiceCount = 3 * i;
    }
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
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_EQ(totals.previousSeconds, 9);
    EXPECT_EQ(records[0].bestChars, 450);
    EXPECT_DOUBLE_EQ(records[0].bestCpm, 236.5);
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
        records[0] = TextRecord{};
        Load(bytes);
        EXPECT_EQ(records[0].bestDate[8], '\0');
    }
}

TEST_F(RecordFilesTest, LogLines)
{
    AppendBestLog(files, "zeku001.zkt", "03/09/01", "22:56:30", 450, 236.4, 47.28, 725, 12);
    AppendRunLog(files, "03/09/01", "22:50:02", 2110);
    AppendRunLog(files, "03/10/01", "08:00:00", 5);
    EXPECT_EQ(dir.Read("zekutext.spd"),
              "01/03/09 22:56:30 zeku001.zkt  450字 236.4字( 47.3ﾜｰﾄﾞ)/分   0時間12分 5秒 12回\r\n");
    EXPECT_EQ(dir.Read("zekutext.log"),
              "01/03/09 22:50:02 練習時間  0時間35分10秒\r\n01/03/10 08:00:00 練習時間  0時間 0分 5秒\r\n");
}

TEST_F(RecordFilesTest, UnwritableFilesAreSkipped)
{
    dir.Write("zekutext.sei", "old");
    files.Deny("zekutext.sei", OpenMode::WriteText);
    files.Deny("zekutext.log", OpenMode::AppendText);
    SaveRecords(files, records, totals, 0);
    AppendRunLog(files, "03/09/01", "22:50:02", 1);
    EXPECT_EQ(dir.Read("zekutext.sei"), "old");
    EXPECT_FALSE(dir.Exists("zekutext.log"));
}

struct ProgramRecordsTest : ::testing::Test, ProgramFixture {};

TEST_F(ProgramRecordsTest, FirstStartWithoutRecordFile)
{
    program.InitPracticeData();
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
    clock.Advance(1);
    Type("b ");
    ASSERT_EQ(program.run.outcome, kOutcomeFirst);
    program.ShutdownPracticeData();
    EXPECT_DOUBLE_EQ(program.records[0].bestCpm, 120);
    EXPECT_NE(dir.Read("zekutext.sei").find("zeku001.zkt        2   120.0( 24.0) 01/03/09   0時間 0分 1秒   1\r\n"),
              std::string::npos);

    ProgramFixture next; // the next program run reads it back
    std::filesystem::copy_file(dir.path() / "zekutext.sei", next.dir.path() / "zekutext.sei");
    next.program.InitPracticeData();
    EXPECT_DOUBLE_EQ(next.program.records[0].bestCpm, 120);
    EXPECT_EQ(next.program.records[0].practiceCount, 1);
}

} // namespace
} // namespace zekutext
