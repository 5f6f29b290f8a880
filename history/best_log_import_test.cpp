#include "history/best_log_import.h"
#include "history/history_store.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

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
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? zone : "";
        hadZone_ = zone != nullptr;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string savedZone_;
    bool hadZone_ = false;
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

TEST_F(BestLogImport, ImportFillsANewHistory)
{
    trainer_testing::TempFolder folder;
    OpenResult opened = HistoryStore::Open(folder.File(kHistoryFileName), OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store);
    ASSERT_TRUE(opened.created);

    EXPECT_TRUE(ImportBestLog(*opened.store, folder.File("zekutext.spd")).ok()) << "no best log: nothing to do";
    EXPECT_TRUE(opened.store->Runs(Program::Zekutext).empty());

    std::ofstream(folder.File("zekutext.spd"), std::ios::binary)
        << BestLine("26/12/20 21:00:00", "zeku001.zkt", "  450", " 236.4")
        << BestLine("26/12/21 21:00:00", "zeku002.zkt", "  500", " 250.0");
    const WriteResult imported = ImportBestLog(*opened.store, folder.File("zekutext.spd"));
    ASSERT_TRUE(imported.ok()) << imported.reason;
    const std::vector<history::Run> runs = opened.store->Runs(Program::Zekutext);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].imported);
    EXPECT_EQ(runs[0].name, "zeku001.zkt");
    EXPECT_EQ(runs[1].startLocal, "2026-12-21T21:00:00+09:00");
    EXPECT_TRUE(opened.store->Runs(Program::Korvex).empty());
}

} // namespace
} // namespace history
