/*
 * Builds repeatable practice histories and stores them in SQLite files that the benchmarks copy
 * from a cache. MakeHistoryFile looks for today's cached file, lets WriteHistory fill a new one
 * from PracticeHistory when HoldsRuns rejects it, and copies the result to the caller's folder.
 * Every made-up value comes from one generator passed by reference from PracticeHistory down
 * through TypedRun, so adding, removing or reordering a draw changes all the runs after it.
 */
#include "history/bench_histories.h"

#include "history/history_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>

namespace history::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr int kImportedBests = 40;
// Ten digits come first, then 26 letters; the index arithmetic below relies on that order.
constexpr std::string_view kKeyCaptions = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
const char* const kTitles[] = {"きつねの話", "川の話", "山の朝", "雨の日", "海へ", "星の夜"};

// Days of practice: a new learner's ten days, three years, then ten.
int DaysFor(int count) { return count <= 1'000 ? 10 : count <= 20'000 ? 3 * 365 : 10 * 365; }

void AddKorvexDetails(Run& run, std::mt19937& random)
{
    const bool lesson = run.kind == RunKind::Lesson;
    const std::size_t first = lesson ? 20 + random() % 10 : 0; // a lesson drills the rows chosen
    const std::size_t keys = lesson ? 10 : 30;
    for (std::size_t k = 0; k < keys; ++k) {
        // The modulo wraps past the end: a lesson starting at 29 takes the seven keys Z to M, then
        // 1, 2 and 3.
        const char caption = kKeyCaptions[(first + k) % kKeyCaptions.size()];
        const int trials = lesson ? 5 : 3 + static_cast<int>(random() % 12);
        // About one key in five gets one or two misses, always fewer than its trials, which are at
        // least 3.
        const int misses = random() % 5 == 0 ? 1 + static_cast<int>(random() % 2) : 0;
        run.keys.push_back({caption, std::string(1, caption), trials, misses,
                            static_cast<std::int64_t>(trials) * (250 + static_cast<int>(random() % 300))});
        // Keeps the run's total equal to the sum of its key tallies.
        run.misses += misses;
    }
}

// Adds at most three pairs of letters. A pair of equal letters or one already present is dropped
// rather than counted up, so each pair is unique with a count of 1.
void AddConfusions(Run& run, std::mt19937& random)
{
    const int count = static_cast<int>(random() % 4);
    for (int c = 0; c < count; ++c) {
        const char expected = kKeyCaptions[10 + random() % 26];
        const char typed = kKeyCaptions[10 + random() % 26];
        if (expected == typed) continue;
        const auto same = [&](const Confusion& known) {
            return known.expected == std::string(1, expected) && known.typed == std::string(1, typed);
        };
        if (std::none_of(run.confusions.begin(), run.confusions.end(), same))
            run.confusions.push_back({std::string(1, expected), std::string(1, typed), 1});
    }
}

Run TypedRun(Program program, std::int64_t startUtc, std::mt19937& random)
{
    Run run;
    run.startUtc = startUtc;
    run.startLocal = LocalTimeText(startUtc);
    run.program = program;
    run.aborted = random() % 20 == 0;
    if (program == Program::Korvex) {
        run.kind = random() % 4 == 0 ? RunKind::Lesson : RunKind::TextRun;
        run.name =
            run.kind == RunKind::Lesson ? "フォームポジション" : "Lesson" + std::to_string(1 + random() % 3) + ".txt";
        run.characters = run.kind == RunKind::Lesson ? 50 : 150 + static_cast<int>(random() % 250);
        run.speed = 1.5 + (random() % 300) / 100.0;
        AddKorvexDetails(run, random);
    } else {
        run.kind = RunKind::ZekutextText;
        const std::size_t text = random() % std::size(kTitles);
        // The file number follows the title's index, so each name always goes with the same title.
        run.name = "zeku00" + std::to_string(text + 1) + ".zkt";
        run.title = kTitles[text];
        run.characters = 200 + static_cast<int>(random() % 400);
        run.speed = 80 + (random() % 2000) / 10.0;
        run.misses = static_cast<int>(random() % 12);
    }
    // Korvex speeds are per second and the others per minute: 150 characters at 2.0 take 75 s,
    // while 300 at 100 take 180 s.
    run.seconds = run.characters / run.speed * (program == Program::Korvex ? 1 : 60);
    AddConfusions(run, random);
    return run;
}

// A history file of this program's making holds the runs asked for: a file of an older program, of
// another schema or cut short is made anew.
bool HoldsRuns(const std::string& path, int count)
{
    const OpenResult opened = HistoryStore::Open(path, OpenMode::ReadOnly);
    if (!opened.store) return false;
    sqlite3* db = nullptr;
    bool holds = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM runs", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            holds = sqlite3_column_int(statement, 0) == count;
        // The statement must be finalized before the close, which otherwise refuses with
        // SQLITE_BUSY; finalizing null does nothing.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return holds;
}

bool WriteHistory(const std::string& path, Program program, int count)
{
    // The side files go with the database, since SQLite could otherwise pair a leftover WAL with
    // the new file.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
    if (!opened.store) return false;
    const std::vector<Run> runs = PracticeHistory(program, count, HistoryEnd());
    constexpr std::size_t kBatch = 10'000;
    for (std::size_t from = 0; from < runs.size(); from += kBatch) {
        const std::vector<Run> batch(runs.begin() + static_cast<std::ptrdiff_t>(from),
                                     runs.begin() + static_cast<std::ptrdiff_t>(std::min(from + kBatch, runs.size())));
        if (!opened.store->AddAll(batch).ok()) return false;
    }
    // This must precede the copy in MakeHistoryFile, which takes the main file alone and would
    // lose rows still in the WAL.
    opened.store.reset(); // the last connection folds the WAL into the file
    return HoldsRuns(path, count);
}

} // namespace

std::int64_t HistoryEnd()
{
    const std::int64_t now = std::time(nullptr);
    // Unix time counts from a UTC midnight, so the remainder is the time elapsed today: 200,000 -
    // 27,200 gives 172,800, the start of day 2.
    return now - now % kDay;
}

std::vector<Run> PracticeHistory(Program program, int count, std::int64_t endUtc)
{
    // Doubling the count leaves the low bit for the program, so 100 runs seed with 200 or 201 and
    // no two histories share a seed.
    std::mt19937 random(static_cast<unsigned>(count) * 2 + (program == Program::Korvex ? 0 : 1));
    std::vector<Run> runs;
    const int imported = program == Program::Zekutext && count >= 1'000 ? kImportedBests : 0;
    const int days = DaysFor(count);
    // Imported bests are part of `count`, not extra to it.
    const int typed = count - imported;
    const std::int64_t firstDay = endUtc - days * kDay;
    // The old log's bests, years before the learner's first run with this program.
    for (int i = 0; i < imported; ++i) {
        Run run;
        // Twenty days apart, the 40 bests span 780 of the 2,190 days before firstDay, so they stay
        // oldest first and ahead of every typed run.
        run.startUtc = firstDay - 6 * 365 * kDay + i * 20 * kDay + 20 * 3600;
        run.startLocal = LocalTimeText(run.startUtc);
        run.program = program;
        run.kind = RunKind::ZekutextText;
        run.name = "zeku00" + std::to_string(1 + i % 6) + ".zkt";
        run.characters = 300 + i;
        run.speed = 60 + i;
        run.seconds = run.characters * 60.0 / run.speed;
        run.imported = true;
        runs.push_back(std::move(run));
    }
    // Each day an evening of runs three minutes apart, the runs spread evenly over the days.
    for (int i = 0; i < typed; ++i) {
        const std::int64_t day = static_cast<std::int64_t>(i) * days / typed;
        // Rounds up to the smallest i that falls on this day: with 100 runs over 10 days, day 1
        // starts at run 10.
        const std::int64_t first = static_cast<std::int64_t>(day * typed + days - 1) / days; // its first run
        // The jitter stays below the 180 s step, so starts keep rising. A day has room for 280
        // runs from 10:00 UTC to midnight; 200,000 runs over 3,650 days need at most 55.
        const std::int64_t start = firstDay + day * kDay + 10 * 3600 + (i - first) * 180 + random() % 60;
        runs.push_back(TypedRun(program, start, random));
    }
    return runs;
}

std::string MakeHistoryFile(const std::string& folder, Program program, int count, const std::string& cacheFolder)
{
    std::error_code error;
    fs::create_directories(cacheFolder, error);
    // The closing dash keeps the clean-up for 20000 runs from matching files for 200000.
    const std::string stem = std::string(ProgramText(program)) + "-" + std::to_string(count) + "-";
    const std::string cached = (fs::path(cacheFolder) / (stem + std::to_string(HistoryEnd()) + ".sqlite3")).string();
    // The files of the days before go: one of the largest size takes a few hundred megabytes.
    for (const fs::directory_entry& entry : fs::directory_iterator(cacheFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(stem) && entry.path() != cached) fs::remove(entry.path(), error);
    }
    if (!HoldsRuns(cached, count) && !WriteHistory(cached, program, count)) return {};
    const std::string path = (fs::path(folder) / kHistoryFileName).string();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, error);
    fs::copy_file(cached, path, fs::copy_options::overwrite_existing, error);
    // copy_file sets or clears `error` itself, so earlier failures to create or remove don't count
    // here.
    return error ? std::string() : path;
}

} // namespace history::bench
