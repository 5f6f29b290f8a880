#include "history/best_log_import.h"
#include "common/cp932.h"
#include "history/history_store.h"

#include "common/open_regular.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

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

struct Stamp {
    int year, month, day, hour, minute, second;
};

// "YY/MM/DD HH:MM:SS", each field in its range.
std::optional<Stamp> ReadStamp(LineReader& line)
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
    return Stamp{*year >= 70 ? 1900 + *year : 2000 + *year, *month, *day, *hour, *minute, *second};
}

// mktime of a local time; nothing for a date that does not exist (02/30 and such).
std::optional<std::int64_t> LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1) || local.tm_mday != day) return std::nullopt;
    return static_cast<std::int64_t>(time);
}

// Local stamps as seconds since the epoch. mktime looks at the zone file on every call, so the
// local midnight of the last date is kept: on a day of 24 hours a stamp is its midnight plus its
// time of day, and only a day when the clocks change asks mktime for each stamp.
class LocalClock {
public:
    std::optional<std::int64_t> Seconds(const Stamp& stamp)
    {
        const int date = (stamp.year * 100 + stamp.month) * 100 + stamp.day;
        if (date != date_) {
            date_ = date;
            midnight_ = LocalSeconds(stamp.year, stamp.month, stamp.day, 0, 0, 0);
            const auto next = LocalSeconds(stamp.year, stamp.month, stamp.day + 1, 0, 0, 0);
            // The next day of the 31st is the 32nd, which mktime carries into the month after.
            plainDay_ = midnight_ && next && *next - *midnight_ == 24 * 60 * 60;
        }
        if (!midnight_) return std::nullopt;
        if (!plainDay_) return LocalSeconds(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
        return *midnight_ + (stamp.hour * 60 + stamp.minute) * 60 + stamp.second;
    }

private:
    int date_ = 0;
    std::optional<std::int64_t> midnight_;
    bool plainDay_ = false;
};

constexpr std::size_t kStampLength = 17; // "YY/MM/DD HH:MM:SS"

// The rest of a best line after its stamp, in UTF-8.
std::optional<Run> ParseBestLine(std::string_view rest, std::int64_t start)
{
    LineReader reader(rest);
    if (!reader.Expect(" ")) return std::nullopt;
    const auto name = reader.Word();
    const auto characters = reader.Read<int>();
    if (!name || !characters || *characters < 0 || !reader.Expect("字")) return std::nullopt;
    const auto cpm = reader.Read<double>();
    if (!cpm || *cpm < 0 || !reader.Expect("字")) return std::nullopt;

    Run run;
    run.startUtc = start;
    run.program = Program::Zekutext;
    run.kind = RunKind::ZekutextText;
    run.name = std::string(*name);
    run.characters = *characters;
    run.speed = *cpm;
    run.seconds = *cpm > 0 ? *characters * 60.0 / *cpm : 0;
    run.imported = true;
    return run;
}

// The newest bests of a best log, fed line by line: at most `limit` are held at any time, the
// oldest giving way (by start, then by place in the log), and bests from `beforeUtc` on are left out.
class NewestBests {
public:
    NewestBests(std::int64_t beforeUtc, std::size_t limit) : beforeUtc_(beforeUtc), limit_(limit) {}

    void Line(std::string_view line)
    {
        const std::uint64_t place = lines_++;
        if (limit_ == 0) return;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The stamp is ASCII in either encoding: a line that could not stay is not decoded.
        LineReader reader(line);
        const std::optional<Stamp> stamp = ReadStamp(reader);
        const std::optional<std::int64_t> start = stamp ? clock_.Seconds(*stamp) : std::nullopt;
        if (!start || *start >= beforeUtc_) return;
        if (kept_.size() == limit_ && Key{*start, place} < kept_.front().key) return;
        const std::string_view rest = line.substr(kStampLength);
        std::optional<std::string> utf8;
        if (trainers::IsUtf8Text(rest))
            utf8 = std::string(rest);
        else
            utf8 = decoder_.Whole(rest);
        if (!utf8) return;
        std::optional<Run> run = ParseBestLine(*utf8, *start);
        if (!run) return;
        std::size_t slot = runs_.size();
        if (kept_.size() == limit_) {
            std::pop_heap(kept_.begin(), kept_.end(), Newer);
            slot = kept_.back().slot;
            kept_.pop_back();
            runs_[slot] = std::move(*run);
        } else {
            runs_.push_back(std::move(*run));
        }
        kept_.push_back({{*start, place}, slot});
        std::push_heap(kept_.begin(), kept_.end(), Newer);
    }

    // Oldest first.
    std::vector<Run> Take()
    {
        std::sort(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.key < b.key; });
        std::vector<Run> runs;
        runs.reserve(kept_.size());
        for (const Kept& kept : kept_) {
            Run& run = runs_[kept.slot];
            run.startLocal = LocalTimeText(run.startUtc); // only for those that stayed
            runs.push_back(std::move(run));
        }
        kept_.clear();
        runs_.clear();
        return runs;
    }

private:
    struct Key {
        std::int64_t startUtc;
        std::uint64_t place; // the line's number in the log
        auto operator<=>(const Key&) const = default;
    };
    struct Kept {
        Key key;
        std::size_t slot; // in runs_
    };
    // A heap under this order keeps the oldest best on top, the first to give way.
    static bool Newer(const Kept& a, const Kept& b) { return a.key > b.key; }

    std::int64_t beforeUtc_;
    std::size_t limit_;
    std::uint64_t lines_ = 0;
    LocalClock clock_;
    trainers::Cp932Converter decoder_{trainers::Cp932Direction::ToUtf8};
    std::vector<Kept> kept_; // a heap
    std::vector<Run> runs_;
};

// Splits bytes that come in pieces into lines. A line longer than any best line can be is dropped
// as it comes, so that a file without line ends costs no more memory than one with them.
class LineSplitter {
public:
    explicit LineSplitter(NewestBests& bests) : bests_(bests) {}

    void Feed(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (!overlong_ && partial_.empty() && end != std::string_view::npos) {
                bests_.Line(piece.size() > kLongestLine ? std::string_view() : piece);
            } else if (!overlong_) {
                overlong_ = partial_.size() + piece.size() > kLongestLine;
                if (overlong_)
                    partial_.clear();
                else
                    partial_.append(piece);
                if (end != std::string_view::npos) EndLine();
            } else if (end != std::string_view::npos) {
                EndLine();
            }
            if (end == std::string_view::npos) return;
            bytes.remove_prefix(end + 1);
        }
    }
    void Finish()
    {
        if (!partial_.empty() || overlong_) EndLine();
    }

private:
    static constexpr std::size_t kLongestLine = 4096; // a best line with a file name of 255 bytes has 350

    void EndLine()
    {
        if (overlong_)
            bests_.Line({}); // still takes its place in the log
        else
            bests_.Line(partial_);
        partial_.clear();
        overlong_ = false;
    }

    NewestBests& bests_;
    std::string partial_;
    bool overlong_ = false;
};

namespace fs = std::filesystem;

constexpr const char* kDatabaseSuffixes[] = {"", "-wal", "-shm", "-journal"};

// Whether anything (a file, a folder, a link even to nothing) is at `name`.
bool Taken(const std::string& name)
{
    std::error_code error;
    return fs::symlink_status(name, error).type() != fs::file_type::not_found;
}

// Removes a database at `name` and its WAL, shared memory and journal; false when one of them is
// something else than a file or a link, which is left alone.
bool RemoveDatabase(const std::string& name)
{
    for (const char* suffix : kDatabaseSuffixes) {
        std::error_code error;
        const fs::file_type type = fs::symlink_status(name + suffix, error).type();
        if (type == fs::file_type::not_found) continue;
        if (type != fs::file_type::regular && type != fs::file_type::symlink) return false;
        if (!fs::remove(name + suffix, error)) return false;
    }
    return true;
}

// Gives the file `from` the name `to` unless something is there already; true when it was done.
bool RenameUnlessTaken(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot: a second link to the file is refused as well when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Flushes the folder holding `path`, so that a new name there outlives a power cut.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::vector<Run> ParseBestLog(std::string_view bytes, std::int64_t beforeUtc, std::size_t limit)
{
    NewestBests bests(beforeUtc, limit);
    LineSplitter lines(bests);
    lines.Feed(bytes);
    lines.Finish();
    return bests.Take();
}

std::vector<Run> ReadBestLog(const std::string& path, std::int64_t beforeUtc, std::size_t limit)
{
    const int fd = trainers::OpenRegular(path.c_str(), O_RDONLY);
    if (fd < 0) return {};
    NewestBests bests(beforeUtc, limit);
    LineSplitter lines(bests);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // a read error keeps what came before it
        lines.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    ::close(fd);
    lines.Finish();
    return bests.Take();
}

std::vector<Run> BestsToImport(const HistoryStore& store, const std::string& path, std::int64_t beforeUtc)
{
    if (store.HasRuns(Program::Zekutext)) return {};
    return ReadBestLog(path, beforeUtc);
}

std::size_t ImportIntoNewHistory(const std::string& historyPath, const std::string& bestLogPath, std::int64_t beforeUtc,
                                 const std::function<void(ImportStep)>& onStep)
{
    auto step = [&onStep](ImportStep done) {
        if (onStep) onStep(done);
    };
    // A WAL or journal left without its database would be read into the new one as its own.
    for (const char* suffix : kDatabaseSuffixes) {
        if (Taken(historyPath + suffix)) return 0;
    }
    const std::vector<Run> bests = ReadBestLog(bestLogPath, beforeUtc);
    if (bests.empty()) return 0;
    // What a program that ended during an earlier import left there goes first.
    const std::string importName = historyPath + ".import";
    if (!RemoveDatabase(importName)) return 0;
    auto abandon = [&importName] {
        RemoveDatabase(importName);
        return std::size_t{0};
    };
    {
        OpenResult made = HistoryStore::Open(importName, OpenMode::ReadWrite);
        if (!made.store) return abandon();
        step(ImportStep::Made);
        if (!made.store->AddAll(bests).ok()) {
            made.store.reset();
            return abandon();
        }
        step(ImportStep::Written);
    } // closing moves the WAL into the file and removes it
    if (Taken(importName + "-wal") || !RenameUnlessTaken(importName, historyPath)) return abandon();
    SyncFolderOf(historyPath);
    RemoveDatabase(importName); // a shared-memory file left beside it
    step(ImportStep::InPlace);
    return bests.size();
}

} // namespace history
