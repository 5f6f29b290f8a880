#include "practice/record_files.h"

#include "practice/practice_clock.h"

#include <cstring>

namespace zekutext {
namespace {

constexpr const char* kRecordFileName = "zekutext.sei";
constexpr const char* kBestLogName = "zekutext.spd";
constexpr const char* kRunLogName = "zekutext.log";

} // namespace

void ToYearFirstDate(const char (&in)[9], char (&out)[9])
{
    const char parts[8] = {in[6], in[7], '/', in[0], in[1], '/', in[3], in[4]};
    std::memcpy(out, parts, 8);
    out[8] = '\0';
}

int LoadRecords(std::FILE* file, TextRecords& records, PracticeTotals& totals)
{
    int h = 0, m = 0, s = 0;
    if (std::fscanf(file, "%*s %5d%*1c%*c%*c%*c%2d%*c%*c%2d%*c%*c\n", &h, &m, &s) == EOF) return 0;
    totals.previousSeconds = HmsToSeconds(h, m, s);
    for (TextRecord& record : records) {
        long chars = record.bestChars;
        char c = 0;
        if (std::fscanf(file, "%*s %8ld%7lf%1c", &chars, &record.bestCpm, &c) == EOF) return 0;
        record.bestChars = static_cast<std::int32_t>(chars);
        if (c == '(') {
            if (std::fscanf(file, "%5lf%*c%*c", &record.bestWpm) == EOF) return 0;
        } else {
            // An older line without the words per minute; c was the blank before the date.
            record.bestWpm = record.bestCpm / 5;
        }
        if (std::fscanf(file, "%8c", record.bestDate) == EOF) return 0;
        h = m = s = 0;
        int scanned = std::fscanf(file, " %5d%*1c%*c%*c%*c%2d%*c%*c%2d%*c%*c", &h, &m, &s);
        if (scanned == EOF) return 0;
        record.practiceSeconds = HmsToSeconds(h, m, s);
        long count = record.practiceCount;
        if (std::fscanf(file, "%8ld\n", &count) == EOF) return 0;
        record.practiceCount = static_cast<std::int32_t>(count);
    }
    return 1;
}

void WriteRecords(std::FILE* file, const TextRecords& records, const PracticeTotals& totals, std::int64_t now)
{
    HoursMinutesSeconds total = SplitSeconds(static_cast<int>(totals.previousSeconds + now - totals.runStart));
    if (std::fprintf(file, "練習時間　%5d時間%2d分%2d秒\n", total.hours, total.minutes, total.seconds) <= 0) return;
    for (int n = 1; n <= kTextCount; ++n) {
        const TextRecord& r = records[n - 1];
        HoursMinutesSeconds practice = SplitSeconds(r.practiceSeconds);
        if (std::fprintf(file, "zeku%03d.zkt %8ld %7.1lf(%5.1lf) %s", n, static_cast<long>(r.bestChars), r.bestCpm,
                         r.bestWpm, r.bestDate) <= 0)
            return;
        if (std::fprintf(file, "%4d時間%2d分%2d秒", practice.hours, practice.minutes, practice.seconds) <= 0) return;
        if (std::fprintf(file, "%4ld\n", static_cast<long>(r.practiceCount)) <= 0) return;
    }
}

void SaveRecords(FileLayer& files, const TextRecords& records, const PracticeTotals& totals, std::int64_t now)
{
    FilePtr file = files.Open(kRecordFileName, OpenMode::WriteText);
    if (file) WriteRecords(file.get(), records, totals, now);
}

void AppendBestLog(FileLayer& files, const char* fileName, const char (&date)[9], const char* time, int count,
                   double cpm, double wpm, int seconds, int practices)
{
    FilePtr file = files.Open(kBestLogName, OpenMode::AppendText);
    if (!file) return;
    char yearFirst[9];
    ToYearFirstDate(date, yearFirst);
    HoursMinutesSeconds hms = SplitSeconds(seconds);
    FILE* f = file.get();
    if (std::fprintf(f, "%s %s ", yearFirst, time) <= 0 || std::fprintf(f, "%s", fileName) <= 0 ||
        std::fprintf(f, "%5ld字", static_cast<long>(count)) <= 0 ||
        std::fprintf(f, "%6.1lf字(%5.1lfﾜｰﾄﾞ)/分", cpm, wpm) <= 0 ||
        std::fprintf(f, "%4d時間%2d分%2d秒", hms.hours, hms.minutes, hms.seconds) <= 0)
        return;
    std::fprintf(f, "%3ld回\n", static_cast<long>(practices));
}

void AppendRunLog(FileLayer& files, const char (&date)[9], const char* time, int seconds)
{
    FilePtr file = files.Open(kRunLogName, OpenMode::AppendText);
    if (!file) return;
    char yearFirst[9];
    ToYearFirstDate(date, yearFirst);
    HoursMinutesSeconds hms = SplitSeconds(seconds);
    if (std::fprintf(file.get(), "%s %s", yearFirst, time) > 0)
        std::fprintf(file.get(), " 練習時間%3d時間%2d分%2d秒\n", hms.hours, hms.minutes, hms.seconds);
}

} // namespace zekutext
