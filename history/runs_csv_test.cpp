#include "history/runs_csv.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace history {
namespace {

void SetZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

TEST(RunTimes, LocalTimeCarriesTheOffsetAndUtcTheZ)
{
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    struct Case {
        const char* zone;
        std::int64_t utc;
        const char* local;
    };
    const Case cases[] = {
        {"JST-9", 0, "1970-01-01T09:00:00+09:00"},
        {"EST5", 1798000000, "2026-12-22T23:26:40-05:00"},
        {"IST-5:30", 1798000000, "2026-12-23T09:56:40+05:30"},
    };
    for (const Case& c : cases) {
        SetZone(c.zone);
        EXPECT_EQ(LocalTimeText(c.utc), c.local) << c.zone;
    }
    EXPECT_EQ(UtcTimeText(1798000000), "2026-12-23T04:26:40Z");
    if (saved)
        SetZone(savedZone.c_str());
    else {
        unsetenv("TZ");
        tzset();
    }
}

TEST(RunsCsv, HeaderAndQuotedFields)
{
    history::Run plain;
    plain.startUtc = 1798000000;
    plain.startLocal = "2026-12-23T13:26:40+09:00";
    plain.program = Program::Korvex;
    plain.kind = RunKind::Lesson;
    plain.name = "Lesson1.txt";
    plain.seconds = 12.5;
    plain.characters = 50;
    plain.misses = 2;
    plain.speed = 4;
    history::Run awkward = plain;
    awkward.program = Program::Zekutext;
    awkward.kind = RunKind::ZekutextText;
    awkward.name = "a,b";
    awkward.title = "「春\"の\"海」\nその二";
    awkward.aborted = true;
    awkward.imported = true;

    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma, where the system has it
    const std::string csv = RunsCsv({plain, awkward});
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(csv, "start_local,start_utc,program,kind,name,title,seconds,characters,misses,speed,aborted,imported\r\n"
                   "2026-12-23T13:26:40+09:00,2026-12-23T04:26:40Z,korvex,lesson,Lesson1.txt,,12.5,50,2,4,0,0\r\n"
                   "2026-12-23T13:26:40+09:00,2026-12-23T04:26:40Z,zekutext,zekutext,\"a,b\","
                   "\"「春\"\"の\"\"海」\nその二\",12.5,50,2,4,1,1\r\n");
}

TEST(RunsCsv, WritesTheFileOrSaysWhyNot)
{
    trainer_testing::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteRunsCsv(folder.File("runs.csv"), {}, error)) << error;
    std::ifstream file(folder.File("runs.csv"), std::ios::binary);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "start_local,start_utc,program,kind,name,title,seconds,characters,misses,speed,aborted,imported\r");

    EXPECT_FALSE(WriteRunsCsv(folder.File("missing/runs.csv"), {}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace history
