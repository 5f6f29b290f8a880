#include "practice/record_files.h"

#include "practice/practice_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

namespace zekutext {
namespace {

constexpr std::size_t kMaxRecordFileBytes = 64 * 1024; // seven short lines; the rest is no record
constexpr int kRecordLines = 1 + kTextCount;

// The largest values the fields of the record file hold and read back.
constexpr std::int64_t kMaxHoursSeconds = 9999LL * 3600 + 59 * 60 + 59; // "%5d時間" needs its blank
constexpr long kMaxChars = 99999999;                                    // "%8ld"
constexpr double kMaxCpm = 99999.9;                                     // "%7.1lf"
constexpr double kMaxWpm = 999.9;                                       // "%5.1lf"
constexpr long kMaxCount = 9999;                                        // "%4ld"

int FitSeconds(std::int64_t seconds)
{
    return static_cast<int>(std::clamp<std::int64_t>(seconds, 0, kMaxHoursSeconds));
}

// Rounded to one decimal, the value must still fit: 999.95 would print as 1000.0.
double FitSpeed(double value, double largest)
{
    if (std::isnan(value) || value < 0) return 0;
    return value < largest + 0.05 ? value : largest;
}

void AppendFormat(std::string& out, const char* format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (n > 0) out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// What the text mode of the records' home platform writes: every LF as CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Eight characters for the date column: control bytes (a NUL, a line end) would shorten or
// break the line, so they are written as blanks.
void FitDate(const char (&date)[9], char (&out)[9])
{
    bool ended = false;
    for (int i = 0; i < 8; ++i) {
        ended = ended || date[i] == '\0';
        const auto c = static_cast<unsigned char>(date[i]);
        out[i] = ended || c < 0x20 || c == 0x7F ? ' ' : date[i];
    }
    out[8] = '\0';
}

// One line of the record file and whether the file ended inside it (no line end followed).
struct RecordLine {
    std::string text;
    bool lastInFile = false;
};

// Scans the record file's formats one after the other over one line, like a stream that ends with it.
class LineScanner {
public:
    explicit LineScanner(const RecordLine& line) : line_(line) {}

    // Runs one scan at the current position; false when it did not reach its end (the line is
    // used up or damaged there).
    template <typename... Values> bool Scan(const char* format, Values*... values)
    {
        std::string withEnd = std::string(format) + "%n";
        int used = -1;
        std::sscanf(line_.text.c_str() + at_, withEnd.c_str(), values..., &used);
        if (used < 0) return false;
        at_ += static_cast<std::size_t>(used);
        return true;
    }
    // Exactly `n` raw bytes, blanks included; fewer at the end of the line.
    bool Bytes(char* out, std::size_t n)
    {
        const std::size_t got = std::min(n, line_.text.size() - at_);
        std::memcpy(out, line_.text.data() + at_, got);
        at_ += got;
        return got == n;
    }
    // Passes over `prefix` when the line goes on with it; false, and nothing passed, when not.
    bool Skip(std::string_view prefix)
    {
        if (line_.text.compare(at_, prefix.size(), prefix) != 0) return false;
        at_ += prefix.size();
        return true;
    }
    // After a failed scan: whether the file ended here, so that nothing after it is read.
    bool FileEnded() const { return line_.lastInFile; }

private:
    const RecordLine& line_;
    std::size_t at_ = 0;
};

// Reads the two-byte characters of a time as two single ones, as the file's first readers did.
constexpr const char* kTimeFormat = " %5d%*1c%*c%*c%*c%2d%*c%*c%2d%*c%*c";

// The label before the total practice time.
constexpr char kTotalLabel[] = "練習時間　";

// False when the file ended inside this line.
bool ScanTotalLine(const RecordLine& line, PracticeTotals& totals)
{
    LineScanner in(line);
    int h = 0, m = 0, s = 0;
    // 10000 hours and more fill their field, and the label runs on into the number: the label is
    // passed over by its bytes, and any other first word still ends at a blank.
    const bool whole = in.Skip(kTotalLabel) ? in.Scan(kTimeFormat, &h, &m, &s)
                                            : in.Scan((std::string("%*s") + kTimeFormat).c_str(), &h, &m, &s);
    totals.previousSeconds = HmsToSeconds(h, m, s);
    return whole || !in.FileEnded();
}

bool ScanTextLine(const RecordLine& line, TextRecord& record)
{
    LineScanner in(line);
    long chars = record.bestChars;
    double cpm = record.bestCpm;
    char c = 0;
    const bool scanned = in.Scan("%*s %8ld%7lf%1c", &chars, &cpm, &c);
    record.bestChars = static_cast<std::int32_t>(std::clamp<long>(chars, INT32_MIN, INT32_MAX));
    record.bestCpm = cpm;
    if (!scanned) return !in.FileEnded();
    if (c == '(') {
        double wpm = record.bestWpm;
        const bool read = in.Scan("%5lf%*c%*c", &wpm);
        record.bestWpm = wpm;
        if (!read) return !in.FileEnded();
    } else {
        // An older line without the words per minute; c was the blank before the date.
        record.bestWpm = record.bestCpm / 5;
    }
    char date[8];
    std::memcpy(date, record.bestDate, 8);
    const bool dated = in.Bytes(date, 8);
    std::memcpy(record.bestDate, date, 8);
    if (!dated) return !in.FileEnded();
    int h = 0, m = 0, s = 0;
    const bool timed = in.Scan(kTimeFormat, &h, &m, &s);
    record.practiceSeconds = HmsToSeconds(h, m, s);
    if (!timed) return !in.FileEnded();
    long count = record.practiceCount;
    const bool counted = in.Scan("%8ld", &count);
    record.practiceCount = static_cast<std::int32_t>(std::clamp<long>(count, INT32_MIN, INT32_MAX));
    return counted || !in.FileEnded();
}

// Splits text-mode text (LF line ends) into the lines of the record file. A NUL byte is a damaged
// byte and reads as a blank, as it could never end a line.
int SplitRecordLines(std::string_view text, RecordLine (&lines)[kRecordLines])
{
    int count = 0;
    std::size_t at = 0;
    while (count < kRecordLines && at < text.size()) {
        const std::size_t end = text.find('\n', at);
        RecordLine& line = lines[count++];
        line.text.assign(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        std::replace(line.text.begin(), line.text.end(), '\0', ' ');
        line.lastInFile = end == std::string_view::npos;
        if (line.lastInFile) break;
        at = end + 1;
    }
    return count;
}

int ParseRecordText(std::string_view text, TextRecords& records, PracticeTotals& totals)
{
    RecordLine lines[kRecordLines];
    const int count = SplitRecordLines(text, lines);
    if (count == 0 || !ScanTotalLine(lines[0], totals)) return 0;
    for (int n = 1; n < count; ++n)
        if (!ScanTextLine(lines[n], records[n - 1])) return 0;
    return count == kRecordLines && !lines[kRecordLines - 1].lastInFile ? 1 : 0;
}

} // namespace

void ToYearFirstDate(const char (&in)[9], char (&out)[9])
{
    const char parts[8] = {in[6], in[7], '/', in[0], in[1], '/', in[3], in[4]};
    std::memcpy(out, parts, 8);
    out[8] = '\0';
}

int LoadRecords(std::FILE* file, TextRecords& records, PracticeTotals& totals)
{
    std::string text(kMaxRecordFileBytes, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    return ParseRecordText(text, records, totals);
}

int LoadRecordBytes(std::string_view bytes, TextRecords& records, PracticeTotals& totals)
{
    bytes = bytes.substr(0, kMaxRecordFileBytes);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
    return ParseRecordText(text, records, totals);
}

std::string RecordFileBytes(const TextRecords& records, const PracticeTotals& totals, std::int64_t now)
{
    std::string text;
    const HoursMinutesSeconds total = SplitSeconds(FitSeconds(totals.previousSeconds + now - totals.runStart));
    AppendFormat(text, "%s%5d時間%2d分%2d秒\n", kTotalLabel, total.hours, total.minutes, total.seconds);
    for (int n = 1; n <= kTextCount; ++n) {
        const TextRecord& r = records[n - 1];
        char date[9];
        FitDate(r.bestDate, date);
        const HoursMinutesSeconds practice = SplitSeconds(FitSeconds(r.practiceSeconds));
        AppendFormat(text, "zeku%03d.zkt %8ld %7.1lf(%5.1lf) %s", n, std::clamp<long>(r.bestChars, 0, kMaxChars),
                     FitSpeed(r.bestCpm, kMaxCpm), FitSpeed(r.bestWpm, kMaxWpm), date);
        AppendFormat(text, "%4d時間%2d分%2d秒", practice.hours, practice.minutes, practice.seconds);
        AppendFormat(text, "%4ld\n", std::clamp<long>(r.practiceCount, 0, kMaxCount));
    }
    return WithCrLf(text);
}

int SaveRecords(FileLayer& files, const TextRecords& records, const PracticeTotals& totals, std::int64_t now)
{
    return ReplaceFileSafely(files, kRecordFileName, RecordFileBytes(records, totals, now));
}

int AppendBestLog(FileLayer& files, const char* fileName, const char (&date)[9], const char* time, int count,
                  double cpm, double wpm, int seconds, int practices)
{
    char yearFirst[9];
    ToYearFirstDate(date, yearFirst);
    const HoursMinutesSeconds hms = SplitSeconds(seconds);
    std::string line;
    AppendFormat(line, "%s %s ", yearFirst, time);
    AppendFormat(line, "%s", fileName);
    AppendFormat(line, "%5ld字", static_cast<long>(count));
    AppendFormat(line, "%6.1lf字(%5.1lfﾜｰﾄﾞ)/分", cpm, wpm);
    AppendFormat(line, "%4d時間%2d分%2d秒", hms.hours, hms.minutes, hms.seconds);
    AppendFormat(line, "%3ld回\n", static_cast<long>(practices));
    return AppendSafely(files, kBestLogName, WithCrLf(line));
}

int AppendRunLog(FileLayer& files, const char (&date)[9], const char* time, int seconds)
{
    char yearFirst[9];
    ToYearFirstDate(date, yearFirst);
    const HoursMinutesSeconds hms = SplitSeconds(seconds);
    std::string line;
    AppendFormat(line, "%s %s", yearFirst, time);
    AppendFormat(line, " 練習時間%3d時間%2d分%2d秒\n", hms.hours, hms.minutes, hms.seconds);
    return AppendSafely(files, kRunLogName, WithCrLf(line));
}

} // namespace zekutext
