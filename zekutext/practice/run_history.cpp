/*
 * Gathers what one practice run leaves for the learner's history and hands it over at the run's
 * end. Misses are counted in a map of due and typed characters, which BeginRun empties and EndRun
 * turns into sorted, readable pairs. KeepIn has to come first, as without it nothing is kept or
 * imported. The import at start has its own thread, which is joined before the paths change.
 */
#include "practice/run_history.h"

#include "history/best_log_import.h"
#include "common/cp932.h"
#include "screen/text_screen.h"

#include <algorithm>
#include <system_error>
#include <tuple>
#include <utility>

namespace zekutext {
namespace {

// Free for this use because a zero byte ends the line and so is never a character of it.
constexpr std::uint32_t kLineEnd = 0;

std::string ExpectedText(std::uint32_t expected)
{
    if (expected == kLineEnd) return "行末";
    std::string bytes;
    // Two-byte characters go out high byte first: 0x82A0 becomes the bytes 82 A0.
    if (expected > 0xFF) bytes += static_cast<char>(expected >> 8);
    bytes += static_cast<char>(expected & 0xFF);
    if (bytes == " ") return "スペース";
    return trainers::Cp932ToUtf8(bytes).value_or("?");
}

std::string TypedText(int typed) { return typed == ' ' ? "スペース" : std::string(1, static_cast<char>(typed)); }

} // namespace

void RunHistory::KeepIn(const std::string& path, const std::string& bestLogPath)
{
    WaitForImport(); // reads the names
    path_ = path;
    bestLogPath_ = bestLogPath;
    // Bests the run being kept has already logged come in as that run, not as imported points. After
    // an import at start the history holds zekutext's runs, and none is due.
    keeper_ =
        history::HistoryKeeper(path, [bestLogPath](const history::HistoryStore& store, const history::Run& first) {
            return history::BestsToImport(store, bestLogPath, first.startUtc);
        });
}

void RunHistory::ImportBestsAtStart(std::int64_t beforeUtc, std::function<void(history::ImportStep)> onStep)
{
    // A thread stays joinable until it is joined, even when its work is done. Assigning a new one
    // over it would end the program.
    if (!keeper_.keeps() || import_.joinable()) return;
    try {
        import_ = std::thread([this, beforeUtc, onStep = std::move(onStep)] {
            imported_ = history::ImportIntoNewHistory(path_, bestLogPath_, beforeUtc, onStep);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first run brings the bests.
    }
}

std::size_t RunHistory::WaitForImport()
{
    if (import_.joinable()) import_.join();
    return imported_;
}

void RunHistory::BeginRun()
{
    confusions_.clear();
    keeper_.Prepare(); // the first run's end then costs what a later one does
}

void RunHistory::CountMiss(const char* line, int cell, int typed)
{
    int start = 0;
    while (line[start] != '\0') {
        const int width = IsSjisLeadByte(static_cast<unsigned char>(line[start])) && line[start + 1] != '\0' ? 2 : 1;
        // Stops at the character that covers the cell: with a two-byte character in cells 0 and 1,
        // cell 1 gives 0 + 2 > 1 and start stays on the lead byte.
        if (start + width > cell) break;
        start += width;
    }
    std::uint32_t expected = kLineEnd;
    if (line[start] != '\0') {
        expected = static_cast<unsigned char>(line[start]);
        if (IsSjisLeadByte(static_cast<unsigned char>(line[start])) && line[start + 1] != '\0')
            expected = expected << 8 | static_cast<unsigned char>(line[start + 1]);
        if (expected == static_cast<std::uint32_t>(typed)) return;
    } else if (start < cell) {
        return; // past the line's end, where nothing is due
    }
    // Due 0x61 and typed 0x62 make the key 0x6162, which EndRun takes apart with the same shift
    // and mask.
    ++confusions_[expected << 8 | static_cast<std::uint32_t>(typed & 0xFF)];
}

void RunHistory::EndRun(history::Run run, const char* fileName, const char* title)
{
    if (!keeper_.keeps()) return;
    run.program = history::Program::Zekutext;
    run.kind = history::RunKind::ZekutextText;
    run.startLocal = history::LocalTimeText(run.startUtc);
    run.name = trainers::Cp932ToUtf8(fileName).value_or(fileName);
    run.title = trainers::Cp932ToUtf8(title).value_or("");
    for (const auto& [pair, count] : confusions_)
        run.confusions.push_back({ExpectedText(pair >> 8), TypedText(static_cast<int>(pair & 0xFF)), count});
    std::sort(run.confusions.begin(), run.confusions.end(), [](const auto& a, const auto& b) {
        // The map has no fixed order, so equal counts are ordered by their texts to give the same
        // list for the same misses.
        return a.count != b.count ? a.count > b.count : std::tie(a.expected, a.typed) < std::tie(b.expected, b.typed);
    });
    if (const std::optional<history::KeepFailure> failure = keeper_.Keep(run); failure && onProblem)
        onProblem(history::KeepFailureText(*failure));
}

} // namespace zekutext
