// Any bytes as history.sqlite3, read as the progress windows read it: every figure they show is a
// number in its bounds, and nothing overflows or is undefined on the way.
#include "fuzz_check.h"
#include "history/history_stats.h"
#include "history/history_store.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace history;

// A fixed time instead of the clock, so that an input reads the same spans each time it is run.
constexpr std::int64_t kNow = 1'797'000'000; // the seeds' runs lie in the month before

// One folder for the whole fuzzing process, removed as it ends; the file is made anew for each input.
fs::path folder;

// Registered with atexit, which takes a function without arguments, hence the folder at namespace
// scope. The error code keeps a failed removal from throwing while the process ends.
void RemoveFolder()
{
    std::error_code error;
    fs::remove_all(folder, error);
}

// Makes the folder on the first call and gives the same one afterwards. `folder` is set only once
// mkdtemp has succeeded, so RemoveFolder never gets a path that was not made here.
const fs::path& Folder()
{
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "history-reader-fuzz-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so `pattern` then holds the real path.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::atexit(RemoveFolder);
    }
    return folder;
}

// NaN fails both comparisons, so it counts as out of bounds, and so does infinity.
bool InBounds(double value, double bound) { return value >= 0 && value <= bound; }

void CheckRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        FUZZ_CHECK(InBounds(run.seconds, kMaxRunSeconds) && InBounds(run.speed, kMaxSpeed), "a run's time and speed");
        FUZZ_CHECK(run.characters >= 0 && run.characters <= kMaxCount, "a run's characters");
        FUZZ_CHECK(run.misses >= 0 && run.misses <= kMaxCount, "a run's misses");
        for (const KeyTally& key : run.keys)
            FUZZ_CHECK(key.key >= 0 && key.trials >= 0 && key.misses >= 0, "a run's key tally");
        for (const Confusion& confusion : run.confusions) FUZZ_CHECK(confusion.count >= 0, "a run's confusion");
    }
}

void CheckKeys(const std::vector<KeyTally>& keys)
{
    for (const KeyTally& key : keys) FUZZ_CHECK(key.key >= 0 && key.trials >= 0 && key.misses >= 0, "a key's sum");
}

// A listed confusion must have a sum above 0, although CheckRuns lets a single run's count be 0.
void CheckConfusions(const std::vector<Confusion>& confusions, std::size_t count)
{
    FUZZ_CHECK(confusions.size() <= count, "at most the asked number of confusions");
    for (const Confusion& confusion : confusions) FUZZ_CHECK(confusion.count > 0, "a confusion's sum");
}

// What ProgressWindow::Refresh, ShowSpeeds, ShowPracticeDays and ShowConfusions, and Korvex's key panel
// compute for one span of one program.
void ReadSpan(const HistoryStore& store, Program program, int days)
{
    const Span span = LastDays(kNow, days);
    const Span before = SpanBefore(span);
    const std::vector<Run> runs = store.Runs(program, span.fromUtc, span.toUtc);
    CheckRuns(runs);
    const Totals totals = SumTotals(runs);
    // Sums have no fixed upper bound here; they only must not wrap below 0 or leave the finite
    // numbers.
    FUZZ_CHECK(totals.runs >= 0 && totals.characters >= 0 && std::isfinite(totals.seconds) && totals.seconds >= 0,
               "the totals");
    FUZZ_CHECK(RoundedMinutes(totals.seconds) >= 0, "the practice time");
    // The trend is a computed figure, so rounding may lift it slightly above kMaxSpeed; a run's
    // own speed gets no such margin.
    for (const TrendPoint& point : SpeedTrend(runs))
        FUZZ_CHECK(InBounds(point.speed, kMaxSpeed) && InBounds(point.trend, kMaxSpeed * (1 + 1e-9)), "a speed");
    for (const AccuracyPoint& point : Accuracy(runs)) FUZZ_CHECK(InBounds(point.accuracy, 1), "an accuracy");
    for (const DayTotal& day : DailyTotals(runs))
        FUZZ_CHECK(day.runs > 0 && day.characters >= 0 && std::isfinite(day.seconds) && day.seconds >= 0, "a day");

    // Confusions are summed in two ways, by the store and from runs loaded with their details.
    // Neither call names a count, so 10 is what they have to keep to by themselves.
    CheckConfusions(store.TopConfusions(program, span.fromUtc, span.toUtc), 10);
    const std::vector<Run> detailed = store.Runs(program, span.fromUtc, span.toUtc, true);
    CheckRuns(detailed);
    CheckConfusions(TopConfusions(detailed), 10);

    // A long span is read by day, and one text's runs, days and confusions by its name.
    std::vector<std::string> names{""};
    for (const TextSummary& text : store.Texts(program)) names.push_back(text.name);
    for (const std::string& name : names) {
        // These are the rules ClampDay sets up, checked from the outside: no more finished or
        // judged runs than runs, and a time that so many runs could take.
        for (const DaySummary& day : store.Days(program, span.fromUtc, span.toUtc, name)) {
            FUZZ_CHECK(day.runs > 0 && day.finished >= 0 && day.finished <= day.runs && day.judged <= day.runs,
                       "a day's runs");
            FUZZ_CHECK(InBounds(day.seconds, day.runs * kMaxRunSeconds) && day.characters >= 0 && day.misses >= 0,
                       "a day's time and counts");
            // The mean is a sum divided by a count and may round to just above the bound, hence
            // the margin that the stored minimum and maximum do not get.
            FUZZ_CHECK(InBounds(MeanSpeed(day), kMaxSpeed * (1 + 1e-9)) && InBounds(day.speedMin, kMaxSpeed) &&
                           InBounds(day.speedMax, kMaxSpeed),
                       "a day's speeds");
            for (const double accuracy : {DayAccuracy(day), WorstAccuracy(day), BestAccuracy(day)})
                FUZZ_CHECK(InBounds(accuracy, 1), "a day's accuracy");
        }
        CheckConfusions(store.TopConfusions(program, span.fromUtc, span.toUtc, 10, name), 10);
        std::size_t streamed = 0;
        store.EachRun(program, span.fromUtc, span.toUtc, name, [&](const Run& run) {
            CheckRuns({run});
            // The thousandth run returns false to end the reading, so a file with very many rows
            // does not hold up the fuzzing.
            return ++streamed < 1000;
        });
    }

    // The key figures below are read for Korvex alone.
    if (program != Program::Korvex) return;
    const std::vector<KeyTally> now = store.KeyTotals(program, span.fromUtc, span.toUtc);
    // With an empty span before this one there is nothing to compare with, and KeyMissRatios gets
    // an empty list.
    const std::vector<KeyTally> earlier = before.toUtc > before.fromUtc
                                              ? store.KeyTotals(program, before.fromUtc, before.toUtc)
                                              : std::vector<KeyTally>{};
    CheckKeys(now);
    CheckKeys(earlier);
    // The ratio is not held to 1, since the key tallies checked above may have more misses than
    // trials.
    for (const KeyMissRatio& ratio : KeyMissRatios(now, earlier))
        FUZZ_CHECK(ratio.trials > 0 && std::isfinite(ratio.ratio) && ratio.ratio >= 0 &&
                       std::isfinite(ratio.previousRatio) && ratio.previousRatio >= 0,
                   "a key's miss ratio");
    CheckKeys(SumKeyTallies(detailed));
    // The chart of a clicked key, for the first few keys.
    for (std::size_t i = 0; i < now.size() && i < 3; ++i) {
        // A key's days too are worked out twice, by the store's query and from the loaded runs,
        // and both have to keep the same rules.
        for (const KeyDay& day : store.KeyDays(program, now[i].key, span.fromUtc, span.toUtc))
            FUZZ_CHECK(day.trials > 0 && day.misses >= 0 && std::isfinite(day.ratio), "a key's day");
        for (const KeyDay& day : KeyMissRatioByDay(detailed, now[i].key))
            FUZZ_CHECK(day.trials > 0 && day.misses >= 0 && std::isfinite(day.ratio), "a key's day from the runs");
    }
}

} // namespace

// Writes the input as the history file, opens it read-only and reads each program's runs, first
// without a span and then through ReadSpan for three lengths.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path file = Folder() / kHistoryFileName;
    // A -wal or -shm file left from the input before would be taken as part of the new database. A
    // file that is not there makes remove fail, which does no harm.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file.string() + suffix).c_str());
    {
        // The stream closes at the end of this block, so the bytes have reached the file before
        // the store opens it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    OpenResult opened = HistoryStore::Open(file.string(), OpenMode::ReadOnly);
    // An input that is no readable history is an expected outcome, but it must come with a reason;
    // the run then ends without a finding.
    FUZZ_CHECK(opened.store || opened.problem != Problem::None, "a history or a problem");
    if (!opened.store) return 0;
    for (const Program program : {Program::Korvex, Program::Zekutext}) {
        CheckRuns(opened.store->Runs(program));
        for (const int days : {7, 30, 0}) ReadSpan(*opened.store, program, days);
    }
    return 0;
}
