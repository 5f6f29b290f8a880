/*
 * Checks the time texts, the CSV text and the writing of the CSV file. The text tests compare
 * whole documents or a distinctive slice of a row, mostly starting from the run LessonRun makes
 * and changing the fields under test. The file tests work in a temporary folder and provoke
 * refusals and short writes through real FIFOs, a device, a folder and a file size limit. Several
 * touch process-wide state (time zone, locale, signal handling, limits), so they must not run
 * beside each other in threads of one process.
 */
#include "history/runs_csv.h"
#include "trainer_testing/temp_folder.h"
#include "trainer_testing/zone_scope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

TEST(RunTimes, LocalTimeCarriesTheOffsetAndUtcTheZ)
{
    const trainer_testing::ZoneScope zone("UTC");
    struct Case {
        const char* zone;
        std::int64_t utc;
        const char* local;
    };
    // POSIX zone strings count hours west of Greenwich, so JST-9 lies nine hours east and prints
    // +09:00. EST5 takes five hours from 04:26:40 on the 23rd and so lands on the 22nd, and
    // IST-5:30 covers an offset that is not a whole hour.
    const Case cases[] = {
        {"JST-9", 0, "1970-01-01T09:00:00+09:00"},
        {"EST5", 1798000000, "2026-12-22T23:26:40-05:00"},
        {"IST-5:30", 1798000000, "2026-12-23T09:56:40+05:30"},
    };
    for (const Case& c : cases) {
        trainer_testing::ZoneScope::Set(c.zone);
        EXPECT_EQ(LocalTimeText(c.utc), c.local) << c.zone;
    }
    EXPECT_EQ(UtcTimeText(1798000000), "2026-12-23T04:26:40Z");
    EXPECT_EQ(UtcTimeText(67767976233316800 + 2 * 366 * 86400), "2147483649-12-30T12:00:00Z"); // year past INT_MAX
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
    // Copies the plain run, misses included, so the blank misses field in the expected row comes
    // from the imported flag and not from a missing value.
    history::Run awkward = plain;
    awkward.program = Program::Zekutext;
    awkward.kind = RunKind::ZekutextText;
    awkward.name = "a,b";
    awkward.title = "「春\"の\"海」\nその二";
    awkward.aborted = true;
    awkward.imported = true;

    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma, where the system has it
    const std::string csv = RunsCsv({plain, awkward});
    // Set back before the comparison, so that a failing expectation does not leave the later tests
    // in the other locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(csv, "start_local,start_utc,program,kind,name,title,seconds,characters,misses,"
                   "accuracy_right_of_all_keystrokes,speed,aborted,imported\r\n"
                   "2026-12-23T13:26:40+09:00,2026-12-23T04:26:40Z,korvex,lesson,Lesson1.txt,,12.5,50,2,"
                   "0.9615384615384616,4,0,0\r\n"
                   "2026-12-23T13:26:40+09:00,2026-12-23T04:26:40Z,zekutext,zekutext,\"a,b\","
                   "\"「春\"\"の\"\"海」\nその二\",12.5,50,,,4,1,1\r\n");
}

// A plain, complete run for the tests to vary. It leaves the program unset, so the korvex in the
// expected rows is the default of Run; its accuracy is 50 / (50 + 2) = 0.9615384615384616.
history::Run LessonRun()
{
    history::Run run;
    run.startUtc = 1798000000;
    run.startLocal = "2026-12-23T13:26:40+09:00";
    run.kind = RunKind::Lesson;
    run.name = "Lesson1.txt";
    run.seconds = 12.5;
    run.characters = 50;
    run.misses = 2;
    run.speed = 4;
    return run;
}

// Spelled out here instead of taken from RunsCsv, so that a renamed or moved column fails the
// tests.
constexpr char kHeader[] = "start_local,start_utc,program,kind,name,title,seconds,characters,misses,"
                           "accuracy_right_of_all_keystrokes,speed,aborted,imported\r\n";

// The accuracy column counts keystrokes, right ones over all; an imported best, whose misses were never
// known, has neither misses nor accuracy.
TEST(RunsCsv, AccuracyCountsKeystrokesAndAnImportedBestHasNone)
{
    struct Case {
        const char* what;
        int characters;
        int misses;
        bool imported;
        const char* fields; // characters, misses, accuracy
    };
    const Case cases[] = {
        {"one hit, one miss", 1, 1, false, "1,1,0.5"}, {"many misses", 50, 444, false, "50,444,0.10121457489878542"},
        {"no miss", 80, 0, false, "80,0,1"},           {"only misses", 0, 3, false, "0,3,0"},
        {"imported", 120, 0, true, "120,,"},
    };
    for (const Case& c : cases) {
        history::Run run = LessonRun();
        run.characters = c.characters;
        run.misses = c.misses;
        run.imported = c.imported;
        const std::string csv = RunsCsv({run});
        // The seconds before and the speed and aborted flag after pin the three fields to their
        // columns. The imported flag is left out of the slice because it differs between cases.
        EXPECT_NE(csv.find(std::string(",12.5,") + c.fields + ",4,0,"), std::string::npos) << c.what << ": " << csv;
    }
}

TEST(RunsCsv, TextThatASpreadsheetWouldRunIsWrittenAsText)
{
    struct Case {
        const char* title;
        const char* field;
    };
    // Each character that starts a formula has a case. The last title has its equals sign in
    // second place and so stays bare.
    const Case cases[] = {
        {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
        {"+1+1", "\"'+1+1\""},
        {"-3", "\"'-3\""}, // a title, however much it looks like a number
        {"@SUM(A1:A9)", "\"'@SUM(A1:A9)\""},
        {"\t=1", "\"'\t=1\""},
        {"\r\n=1", "\"'\r\n=1\""},
        {"=\"a\",b", "\"'=\"\"a\"\",b\""},
        {"a=1", "a=1"},
    };
    for (const Case& c : cases) {
        history::Run run = LessonRun();
        run.title = c.title;
        EXPECT_EQ(RunsCsv({run}), std::string(kHeader) +
                                      "2026-12-23T13:26:40+09:00,2026-12-23T04:26:40Z,korvex,lesson,"
                                      "Lesson1.txt," +
                                      c.field + ",12.5,50,2,0.9615384615384616,4,0,0\r\n")
            << c.title;
    }
}

// Negative figures stay bare numbers while texts with a leading formula character get the
// apostrophe. Both counts are below zero, so no keystrokes remain and the accuracy is empty.
TEST(RunsCsv, ADamagedRunKeepsItsNumbersAndNeutralisesItsTexts)
{
    history::Run run = LessonRun();
    run.startLocal = "=1+1";
    run.startUtc = -70000000000; // year -249
    run.name = "@A1";
    run.seconds = -1.5;
    run.characters = -3;
    run.misses = INT_MIN;
    run.speed = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(RunsCsv({run}), std::string(kHeader) + "\"'=1+1\",\"'-249-10-15T19:33:20Z\",korvex,lesson,\"'@A1\",,"
                                                     "-1.5,-3,-2147483648,,\"'-inf\",0,0\r\n");
    // The text nan begins with no formula character and holds no separator, so unlike -inf it is
    // written without quotes.
    run.speed = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(RunsCsv({run}).find(",nan,0,0\r\n"), std::string::npos);
}

TEST(RunsCsv, WritesTheFileWholeOrSaysWhyNot)
{
    trainer_testing::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteRunsCsv(folder.File("runs.csv"), {}, error)) << error;
    EXPECT_EQ(trainer_testing::ReadFileBytes(folder.File("runs.csv")), kHeader);

    // The old content is longer than the new CSV, so bytes left over from it would show in the
    // comparison.
    trainer_testing::WriteFileBytes(folder.File("old.csv"), std::string(4096, 'x'));
    ASSERT_TRUE(WriteRunsCsv(folder.File("old.csv"), {LessonRun()}, error)) << error;
    EXPECT_EQ(trainer_testing::ReadFileBytes(folder.File("old.csv")), RunsCsv({LessonRun()}));

    EXPECT_FALSE(WriteRunsCsv(folder.File("missing/runs.csv"), {}, error));
    EXPECT_FALSE(error.empty());
}

// A FIFO, a device or a folder chosen in the save dialog: refused at once with a reason, nothing
// written, even to a FIFO that nobody reads (where a blocking open would wait forever).
TEST(RunsCsv, RefusesWhatIsNoFile)
{
    trainer_testing::TempFolder folder;
    const std::string unread = folder.File("unread.fifo"), read = folder.File("read.fifo");
    ASSERT_EQ(::mkfifo(unread.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(read.c_str(), 0600), 0);
    // Opened without blocking, since a plain open for reading would wait for a writer. With this
    // reader in place the FIFO can be opened for writing at once, so the refusal must come from
    // the kind of file and not from a missing reader.
    const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0700), 0);

    for (const std::string& path : {unread, read, std::string("/dev/null"), folder.File("folder")}) {
        SCOPED_TRACE(path);
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false, unblocked = false;
        int late = -1; // open until the write is over, which would otherwise end on SIGPIPE
        // Should the write wait for a reader after all, one comes, so that the test fails instead of hanging.
        std::thread watchdog([&] {
            // The mutex guards done and unblocked. Waiting with a predicate also covers a write
            // that finishes before this thread begins to wait.
            std::unique_lock lock(mutex);
            if (answered.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
            unblocked = true;
            late = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        });
        std::string error;
        const bool written = WriteRunsCsv(path, {LessonRun()}, error);
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        answered.notify_one();
        // Joined before late and unblocked are read, because the watchdog may still be setting
        // them until then.
        watchdog.join();
        if (late >= 0) ::close(late);
        EXPECT_FALSE(unblocked) << "the write waited for a reader";
        EXPECT_FALSE(written);
        EXPECT_NE(error.find("ファイルでないもの"), std::string::npos) << error;
    }
    char byte;
    // With no writer left, read gives 0, or -1 if the FIFO cannot deliver yet; a result of 1 would
    // mean that part of the CSV got in.
    EXPECT_LT(::read(reader, &byte, 1), 1) << "bytes went into the FIFO";
    ::close(reader);
}

TEST(RunsCsv, AWriteThatStopsShortIsAFailure)
{
    trainer_testing::TempFolder folder;
    const std::vector<history::Run> runs(100, LessonRun());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // write fail with an error instead.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The 100 rows take 110 bytes each, about 11000 in all, so the limit is met partway through.
    // Only the soft limit is lowered, which lets the test raise it again without privileges.
    small.rlim_cur = 1000; // a full disk, as far as this file goes
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WriteRunsCsv(folder.File("runs.csv"), runs, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the signal handler are put back before the expectations, so that a failure
    // report is not subject to them.
    std::signal(SIGXFSZ, savedSignal);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace history
