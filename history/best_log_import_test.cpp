#include "history/best_log_import.h"
#include "history/history_store.h"
#include "trainer_testing/temp_folder.h"
#include "trainer_testing/zone_scope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

// "字", "分", "ﾜｰﾄﾞ", "時間", "秒", "回" as the trainer writes them, in CP932.
constexpr const char* kJi = "\x8E\x9A";
constexpr const char* kFun = "\x95\xAA";
constexpr const char* kWord = "\xDC\xB0\xC4\xDE";
constexpr const char* kJikan = "\x8E\x9E\x8A\xD4";
constexpr const char* kByo = "\x95\x62";
constexpr const char* kKai = "\x89\xF1";

// One best line as the trainer appends it, in CP932 with CR LF.
std::string BestLine(const std::string& stamp, const std::string& file, const std::string& count,
                     const std::string& cpm)
{
    return stamp + " " + file + count + kJi + cpm + kJi + "( 47.3" + kWord + ")/" + kFun + "   0" + kJikan + "12" +
           kFun + " 5" + kByo + " 12" + kKai + "\r\n";
}

// Local times are read in Tokyo time, whatever the machine's zone.
class BestLogImport : public testing::Test {
private:
    trainer_testing::ZoneScope zone_{"JST-9"};
};

TEST_F(BestLogImport, BestLinesBecomeImportedRunsAndBadLinesAreSkipped)
{
    const std::string bytes = BestLine("01/03/09 22:56:30", "zeku001.zkt", "  450", " 236.4") + "garbage\r\n" +
                              BestLine("01/13/09 22:56:30", "zeku002.zkt", "  450", " 236.4") + // month 13
                              BestLine("01/02/30 10:00:00", "zeku002.zkt", "  450", " 236.4") + // 30 February
                              BestLine("01/03/09 22:5x:30", "zeku002.zkt", "  450", " 236.4") +
                              "01/03/10 10:00:00 zeku003.zkt  120" + kJi + "\r\n" + // cut off before the speed
                              "\x81\r\n" +                                          // a lone lead byte
                              BestLine("99/12/31 23:59:59", "zeku006.zkt", "   80", "  60.0") +
                              "26/12/22 19:41:05 zeku004.zkt  300字 150.0字( 30.0ﾜｰﾄﾞ)/分   1時間 0分 0秒  3回\n" +
                              BestLine("26/12/23 08:00:00", "zeku005.zkt", "    0", "   0.0").substr(0, 60);

    const std::vector<history::Run> runs = ParseBestLog(bytes);
    ASSERT_EQ(runs.size(), 4u);

    EXPECT_EQ(runs[0].startLocal, "1999-12-31T23:59:59+09:00") << "oldest first; 99 is in the 1900s";
    EXPECT_EQ(runs[0].name, "zeku006.zkt");

    const history::Run& first = runs[1];
    EXPECT_EQ(first.startLocal, "2001-03-09T22:56:30+09:00");
    EXPECT_EQ(first.startUtc, 984146190);
    EXPECT_EQ(first.program, Program::Zekutext);
    EXPECT_EQ(first.kind, RunKind::ZekutextText);
    EXPECT_EQ(first.name, "zeku001.zkt");
    EXPECT_EQ(first.characters, 450);
    EXPECT_DOUBLE_EQ(first.speed, 236.4);
    EXPECT_NEAR(first.seconds, 450 * 60 / 236.4, 1e-9);
    EXPECT_EQ(first.misses, 0);
    EXPECT_TRUE(first.imported);
    EXPECT_FALSE(first.aborted);

    EXPECT_EQ(runs[2].name, "zeku004.zkt") << "a line already in UTF-8";
    EXPECT_EQ(runs[2].characters, 300);
    EXPECT_EQ(runs[3].name, "zeku005.zkt") << "a line cut after the speed still has what a point needs";
    EXPECT_EQ(runs[3].seconds, 0);
}

// Local times of a day when the clocks go forward (Central Europe) are read as on any other day.
TEST_F(BestLogImport, StampsFollowTheClockChanges)
{
    trainer_testing::ZoneScope::Set("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::string bytes = BestLine("26/03/28 23:00:00", "a.zkt", "  450", " 236.4") + // CET
                              BestLine("26/03/29 01:30:00", "b.zkt", "  450", " 236.4") + // CET
                              BestLine("26/03/29 03:30:00", "c.zkt", "  450", " 236.4") + // CEST since 02:00
                              BestLine("26/03/30 10:00:00", "d.zkt", "  450", " 236.4");
    std::vector<std::int64_t> starts;
    for (const history::Run& run : ParseBestLog(bytes)) starts.push_back(run.startUtc);
    EXPECT_EQ(starts, (std::vector<std::int64_t>{1'774'735'200, 1'774'744'200, 1'774'747'800, 1'774'857'600}));
}

// Of the bests before the run, the newest stay (by start, a tie by place in the log), oldest first.
TEST_F(BestLogImport, KeepsTheNewestBestsBeforeTheRun)
{
    const std::string bytes = BestLine("26/12/20 21:00:00", "a.zkt", "  450", " 236.4") +
                              BestLine("26/12/24 21:00:00", "late.zkt", "  450", " 236.4") + // the run's own
                              BestLine("26/12/22 21:00:00", "c.zkt", "  450", " 236.4") +
                              BestLine("26/12/21 21:00:00", "b.zkt", "  450", " 236.4") + // the clock was off
                              "garbage\r\n" + BestLine("26/12/22 21:00:00", "d.zkt", "  450", " 236.4") +
                              BestLine("26/12/19 21:00:00", "old.zkt", "  450", " 236.4");
    const std::int64_t runStart = 1'798'113'600; // 2026-12-24 21:00:00 in Tokyo
    auto names = [](const std::vector<history::Run>& runs) {
        std::string text;
        for (const history::Run& run : runs) text += run.name + " ";
        return text;
    };
    EXPECT_EQ(names(ParseBestLog(bytes, runStart, 3)), "b.zkt c.zkt d.zkt ");
    EXPECT_EQ(names(ParseBestLog(bytes, runStart, 1)), "d.zkt ");
    EXPECT_EQ(names(ParseBestLog(bytes, runStart)), "old.zkt a.zkt b.zkt c.zkt d.zkt ");
    EXPECT_EQ(names(ParseBestLog(bytes)), "old.zkt a.zkt b.zkt c.zkt d.zkt late.zkt ");
    EXPECT_EQ(names(ParseBestLog(bytes, runStart, 0)), "");
}

// Read in pieces, a file gives what its bytes give at once, also with lines cut by the pieces'
// ends; a line too long to be a best is dropped without being held.
TEST_F(BestLogImport, ReadingAFileInPiecesGivesWhatItsBytesGive)
{
    trainer_testing::TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "26/%02d/%02d %02d:%02d:00", i / 250 + 1, i / 10 % 25 + 1, i % 24, i % 60);
        bytes += BestLine(stamp, "zeku" + std::to_string(i) + ".zkt", "  450", " 236.4");
        if (i == 1000) bytes += std::string(70'000, 'x') + BestLine("26/01/01 00:00:00", "x.zkt", "  1", " 1.0");
    }
    bytes += BestLine("26/12/31 23:59:59", "last.zkt", "  450", " 236.4").substr(0, 41); // no line end
    trainer_testing::WriteFileBytes(folder.File("zekutext.spd"), bytes);

    const std::vector<history::Run> whole = ParseBestLog(bytes, std::numeric_limits<std::int64_t>::max(), 2000);
    ASSERT_EQ(whole.size(), 2000u);
    EXPECT_EQ(whole.back().name, "last.zkt");
    EXPECT_EQ(ReadBestLog(folder.File("zekutext.spd"), std::numeric_limits<std::int64_t>::max(), 2000), whole);
    EXPECT_EQ(ParseBestLog(bytes).size(), 3001u) << "the best at the end of the overlong line goes with it";
}

TEST_F(BestLogImport, NoBestLogGivesNoBestsAndNeverWaits)
{
    trainer_testing::TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0); // nobody writes: a blocking open waits
    std::filesystem::create_directory(folder.File("folder"));
    alarm(20); // a wait ends the test
    for (const char* name : {"missing", "fifo", "folder", "/dev/zero"}) {
        SCOPED_TRACE(name);
        const std::string path = name[0] == '/' ? name : folder.File(name);
        EXPECT_TRUE(ReadBestLog(path, std::numeric_limits<std::int64_t>::max()).empty());
    }
    alarm(0);
}

// The bests are due while the history holds no zekutext run: a history that Korvex began, or one
// left by a crash before they were written, still gets them.
TEST_F(BestLogImport, BestsAreDueUntilTheHistoryHoldsAZekutextRun)
{
    trainer_testing::TempFolder folder;
    std::ofstream(folder.File("zekutext.spd"), std::ios::binary)
        << BestLine("26/12/20 21:00:00", "zeku001.zkt", "  450", " 236.4")
        << BestLine("26/12/21 21:00:00", "zeku002.zkt", "  500", " 250.0");
    OpenResult opened = HistoryStore::Open(folder.File(kHistoryFileName), OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store);
    const std::string bestLog = folder.File("zekutext.spd");
    const std::int64_t runStart = 1'797'854'400; // 2026-12-21 21:00:00 in Tokyo, the second best's
    EXPECT_TRUE(BestsToImport(*opened.store, folder.File("missing.spd"), runStart).empty());

    history::Run korvex;
    korvex.startLocal = LocalTimeText(korvex.startUtc);
    ASSERT_TRUE(opened.store->Add(korvex).ok());
    const std::vector<history::Run> bests = BestsToImport(*opened.store, bestLog, runStart);
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_TRUE(bests[0].imported);
    EXPECT_EQ(bests[0].name, "zeku001.zkt");
    EXPECT_EQ(bests[0].startLocal, "2026-12-20T21:00:00+09:00");

    ASSERT_TRUE(opened.store->AddAll(bests).ok());
    EXPECT_TRUE(BestsToImport(*opened.store, bestLog, runStart).empty());
}

} // namespace
} // namespace history
