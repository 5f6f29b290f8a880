#include "history/best_log_import.h"
#include "history/cp932.h"
#include "history/history_store.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

namespace history {
namespace {

// Reads the line from left to right; every step fails on anything it does not expect.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    void SkipBlanks()
    {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    }
    bool Expect(std::string_view text)
    {
        if (!rest_.starts_with(text)) return false;
        rest_.remove_prefix(text.size());
        return true;
    }
    // Exactly `digits` digits.
    std::optional<int> Digits(int digits)
    {
        if (rest_.size() < static_cast<std::size_t>(digits)) return std::nullopt;
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            if (rest_[i] < '0' || rest_[i] > '9') return std::nullopt;
            value = value * 10 + (rest_[i] - '0');
        }
        rest_.remove_prefix(static_cast<std::size_t>(digits));
        return value;
    }
    std::optional<std::string_view> Word()
    {
        const std::size_t end = std::min(rest_.find(' '), rest_.size());
        if (end == 0) return std::nullopt;
        const std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return word;
    }
    template <typename Number> std::optional<Number> Read()
    {
        SkipBlanks();
        Number value{};
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (error != std::errc() || end == rest_.data()) return std::nullopt;
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
        return value;
    }

private:
    std::string_view rest_;
};

// "YY/MM/DD HH:MM:SS" in local time as seconds since the epoch.
std::optional<std::int64_t> ReadStamp(LineReader& line)
{
    const auto year = line.Digits(2);
    if (!year || !line.Expect("/")) return std::nullopt;
    const auto month = line.Digits(2);
    if (!month || !line.Expect("/")) return std::nullopt;
    const auto day = line.Digits(2);
    if (!day || !line.Expect(" ")) return std::nullopt;
    const auto hour = line.Digits(2);
    if (!hour || !line.Expect(":")) return std::nullopt;
    const auto minute = line.Digits(2);
    if (!minute || !line.Expect(":")) return std::nullopt;
    const auto second = line.Digits(2);
    if (!second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    std::tm local{};
    local.tm_year = (*year >= 70 ? 1900 : 2000) + *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1) || local.tm_mday != *day) return std::nullopt; // 02/30 and such
    return static_cast<std::int64_t>(time);
}

std::optional<Run> ParseBestLine(std::string_view line)
{
    LineReader reader(line);
    const auto start = ReadStamp(reader);
    if (!start || !reader.Expect(" ")) return std::nullopt;
    const auto name = reader.Word();
    const auto characters = reader.Read<int>();
    if (!name || !characters || *characters < 0 || !reader.Expect("字")) return std::nullopt;
    const auto cpm = reader.Read<double>();
    if (!cpm || *cpm < 0 || !reader.Expect("字")) return std::nullopt;

    Run run;
    run.startUtc = *start;
    run.startLocal = LocalTimeText(*start);
    run.program = Program::Zekutext;
    run.kind = RunKind::ZekutextText;
    run.name = std::string(*name);
    run.characters = *characters;
    run.speed = *cpm;
    run.seconds = *cpm > 0 ? *characters * 60.0 / *cpm : 0;
    run.imported = true;
    return run;
}

} // namespace

std::vector<Run> ParseBestLog(std::string_view bytes)
{
    std::vector<Run> runs;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::optional<std::string> utf8;
        if (IsUtf8Text(line))
            utf8 = std::string(line);
        else
            utf8 = Cp932ToUtf8(line);
        if (!utf8) continue;
        if (auto run = ParseBestLine(*utf8)) runs.push_back(std::move(*run));
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.startUtc < b.startUtc; });
    return runs;
}

WriteResult ImportBestLog(HistoryStore& store, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return {Problem::None, store.File(), "", 0};
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return store.AddAll(ParseBestLog(bytes));
}

} // namespace history
