/*
 * Turns runs into CSV text and writes that text to a file in batches. RunsCsv builds header and
 * rows, sending free text through AppendField for quoting and figures through AppendNumber.
 * WriteRunsCsv wraps its vector as a source for WriteRunsCsvFrom, which collects what a source
 * hands over, converts each batch with RunsCsv and keeps the first error in one variable that
 * decides the result.
 */
#include "history/runs_csv.h"

#include "history/history_stats.h"

#include "common/open_regular.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

constexpr char kNoRegularFile[] = "同じ名前でファイルでないもの（フォルダ、FIFO、デバイスなど）があります";

bool StartsLikeAFormula(std::string_view field)
{
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

// Leaves a field bare unless it needs quoting; inside the quotes each quote is doubled. The title
// ="a",b becomes "'=""a"",b", with the apostrophe inside the quotes.
void AppendField(std::string& out, std::string_view field)
{
    const bool neutralise = StartsLikeAFormula(field);
    if (!neutralise && field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    if (neutralise) out += '\'';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

template <typename Number> void AppendNumber(std::string& out, Number value)
{
    // The longest double takes 24 characters, as -2.2250738585072014e-308 does, so the conversion
    // fits and its error code is not looked at.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            AppendField(out, written); // "-inf" is no number to a spreadsheet
            return;
        }
    }
    out += written;
}

std::string ReasonOf(int error) { return std::strerror(error); }

} // namespace

std::string RunsCsv(const std::vector<Run>& runs)
{
    std::string out = "start_local,start_utc,program,kind,name,title,seconds,characters,misses,"
                      "accuracy_right_of_all_keystrokes,speed,aborted,imported\r\n";
    for (const Run& run : runs) {
        AppendField(out, run.startLocal);
        out += ',';
        AppendField(out, UtcTimeText(run.startUtc)); // a damaged start before year 0 begins with '-'
        out += ',';
        out += ProgramText(run.program);
        out += ',';
        out += RunKindText(run.kind);
        out += ',';
        AppendField(out, run.name);
        out += ',';
        AppendField(out, run.title);
        out += ',';
        AppendNumber(out, run.seconds);
        out += ',';
        AppendNumber(out, run.characters);
        out += ',';
        // An imported best never knew its misses: neither they nor an accuracy are written as if it did.
        if (!run.imported) AppendNumber(out, run.misses);
        out += ',';
        // Negative counts weigh as zero, and the sum is taken in long long so that two large ints
        // cannot overflow it. Characters -3 with misses -5 give 0, hence an empty field.
        if (!run.imported && std::max(run.characters, 0) + std::max<long long>(run.misses, 0) > 0)
            AppendNumber(out, KeystrokeAccuracy(run.characters, run.misses));
        out += ',';
        AppendNumber(out, run.speed);
        out += run.aborted ? ",1," : ",0,";
        out += run.imported ? "1\r\n" : "0\r\n";
    }
    return out;
}

bool WriteRunsCsv(const std::string& path, const std::vector<Run>& runs, std::string& error)
{
    return WriteRunsCsvFrom(
        path,
        [&runs](const std::function<bool(const Run&)>& sink) {
            // Stopping early still returns true: the sink says false only after a failed write,
            // whose error is already kept and is not a read error.
            for (const Run& run : runs)
                if (!sink(run)) break;
            return true;
        },
        error);
}

bool WriteRunsCsvFrom(const std::string& path,
                      const std::function<bool(const std::function<bool(const Run&)>& sink)>& source,
                      std::string& error)
{
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        // Saved at once, since the stat below may overwrite errno.
        const int openError = errno;
        struct stat info {};
        // A FIFO without a reader answers ENXIO, a folder EISDIR: both are the same refusal.
        const bool noRegularFile =
            fd == trainers::kOpenedNoRegularFile || (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode));
        error = noRegularFile ? kNoRegularFile : ReasonOf(openError);
        return false;
    }
    constexpr std::size_t kBatch = 1000;
    std::vector<Run> batch;
    bool first = true;
    int failure = 0;
    auto flush = [&] {
        std::string csv = RunsCsv(batch);
        if (!first) csv.erase(0, csv.find("\r\n") + 2); // the header once
        first = false;
        batch.clear();
        std::size_t written = 0;
        while (written < csv.size() && failure == 0) {
            const ssize_t n = ::write(fd, csv.data() + written, csv.size() - written);
            if (n < 0 && errno == EINTR) continue;
            // A write that returns 0 sets no errno, so a reason is supplied; without one the loop
            // would go on.
            if (n <= 0) failure = n < 0 ? errno : ENOSPC;
            if (n > 0) written += static_cast<std::size_t>(n);
        }
        return failure == 0;
    };
    const bool read = source([&](const Run& run) {
        batch.push_back(run);
        return batch.size() < kBatch || flush();
    });
    // Writes the remainder. With no runs this still puts the header down; after exactly 1000 runs
    // the batch is empty and its header is cut, so nothing is added.
    if (failure == 0) flush();
    // A source that reports failure gives no error number, so EIO stands for it, unless a write
    // failed first.
    if (failure == 0 && !read) failure = EIO;
    if (failure != 0) {
        error = ReasonOf(failure);
        ::close(fd);
        return false;
    }
    // Some file systems report a failed write only at close, so success waits for it.
    if (::close(fd) != 0) {
        error = ReasonOf(errno);
        return false;
    }
    return true;
}

} // namespace history
