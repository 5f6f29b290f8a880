// The history database of a new learner, of three years and of many years: 100, 20 000 and 200 000
// Korvex runs made as the trainer makes them. Writing one run, opening the history and reading what
// the progress window reads for each span are stated as ratios to an empty transaction on the same
// database, of the same size, in the same run; writing a run also as a ratio to the transaction that
// writes one row, the least a write that lasts costs.
#include "history/bench_histories.h"
#include "history/history_stats.h"
#include "history/history_store.h"
#include "trainer_testing/benchmark_medians.h"
#include "trainer_testing/temp_folder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace history {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

// One history of each size, made (or copied from the build folder's cache) at its first use.
class FilledHistory {
public:
    explicit FilledHistory(int runs)
    {
        const std::string path =
            bench::MakeHistoryFile(folder_.path().string(), Program::Korvex, runs, TRAINERS_BENCH_CACHE);
        OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
        if (!opened.store) std::fprintf(stderr, "history: %s\n", opened.reason.c_str());
        store_ = std::move(opened.store);
        reader_ = HistoryStore::Open(path, OpenMode::ReadOnly).store;
        sqlite3_open(path.c_str(), &floor_);
        sqlite3_busy_timeout(floor_, 1000);
        // The smallest write that lasts: one row into a table of one column, in the same file.
        sqlite3_exec(floor_, "CREATE TABLE IF NOT EXISTS floor_rows(x)", nullptr, nullptr, nullptr);
    }
    ~FilledHistory() { sqlite3_close(floor_); }

    HistoryStore& Store() { return *store_; }
    const HistoryStore& Reader() { return *reader_; }
    sqlite3* FloorConnection() { return floor_; }

private:
    trainer_testing::TempFolder folder_;
    std::unique_ptr<HistoryStore> store_;
    std::unique_ptr<HistoryStore> reader_;
    sqlite3* floor_ = nullptr;
};

FilledHistory& History(int runs)
{
    static std::map<int, std::unique_ptr<FilledHistory>> histories;
    auto& history = histories[runs];
    if (!history) history = std::make_unique<FilledHistory>(runs);
    return *history;
}

// What the progress window reads for a span: its days, its runs when it draws them one by one, the
// key and confusion sums, and the span before.
std::size_t ReadSpan(const HistoryStore& store, Span span)
{
    constexpr int kMostRunsDrawn = 1000; // as the window's
    const std::vector<DaySummary> days = store.Days(Program::Korvex, span.fromUtc, span.toUtc);
    int count = 0;
    for (const DaySummary& day : days) count += day.runs;
    std::vector<history::Run> runs;
    if (count <= kMostRunsDrawn) runs = store.Runs(Program::Korvex, span.fromUtc, span.toUtc);
    const Span before = SpanBefore(span);
    const auto ratios = KeyMissRatios(store.KeyTotals(Program::Korvex, span.fromUtc, span.toUtc),
                                      store.KeyTotals(Program::Korvex, before.fromUtc, before.toUtc));
    const auto confusions = store.TopConfusions(Program::Korvex, span.fromUtc, span.toUtc);
    const auto trend = SpeedTrend(runs);
    return days.size() + runs.size() + ratios.size() + confusions.size() + trend.size();
}

void BM_EmptyTransaction(benchmark::State& state)
{
    sqlite3* db = History(static_cast<int>(state.range(0))).FloorConnection();
    for (auto _ : state) benchmark::DoNotOptimize(sqlite3_exec(db, "BEGIN; COMMIT", nullptr, nullptr, nullptr));
}

void BM_OneRowTransaction(benchmark::State& state)
{
    sqlite3* db = History(static_cast<int>(state.range(0))).FloorConnection();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO floor_rows VALUES(1); COMMIT", nullptr, nullptr, nullptr));
}

// A run as a trainer writes it at its end, dated before the spans read so that they stay as they are.
void BM_WriteOneRun(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const std::vector<Run> written =
        bench::PracticeHistory(Program::Korvex, 100, bench::HistoryEnd() - 40 * 365 * kDay);
    HistoryStore& store = History(runs).Store();
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.Add(written[next++ % written.size()]).id);
}

// state.range(1): the span's days, 0 for all time.
void BM_ReadSpan(benchmark::State& state)
{
    const Span span = LastDays(bench::HistoryEnd(), static_cast<int>(state.range(1)));
    const HistoryStore& store = History(static_cast<int>(state.range(0))).Reader();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSpan(store, span));
}

void BM_OpenReadOnly(benchmark::State& state)
{
    const std::string path = History(static_cast<int>(state.range(0))).Store().File();
    for (auto _ : state) benchmark::DoNotOptimize(HistoryStore::Open(path, OpenMode::ReadOnly).store);
}

void EachSize(benchmark::internal::Benchmark* benchmark)
{
    for (const int runs : bench::kHistorySizes) benchmark->Arg(runs);
}

void EachSizeAndSpan(benchmark::internal::Benchmark* benchmark)
{
    for (const int runs : bench::kHistorySizes)
        for (const int days : {7, 30, 0}) benchmark->Args({runs, days});
}

BENCHMARK(BM_OneRowTransaction)
    ->Apply(EachSize)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EmptyTransaction)
    ->Apply(EachSize)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadSpan)
    ->Apply(EachSizeAndSpan)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenReadOnly)->Apply(EachSize)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
// Last: every write adds a run (before the spans read).
BENCHMARK(BM_WriteOneRun)->Apply(EachSize)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Each median against the empty transaction on the history of the same size.
void PrintRatios(const trainer_testing::MedianReporter& reporter)
{
    const auto& medians = reporter.medians();
    std::printf("\nMedians as a ratio to an empty transaction (BEGIN; COMMIT) on the same history:\n");
    for (const auto& [name, median] : medians) {
        if (name.first == "BM_EmptyTransaction") continue;
        const std::string size = name.second.substr(0, name.second.find('/'));
        const auto floor = medians.find({"BM_EmptyTransaction", size});
        if (floor == medians.end() || floor->second <= 0) continue;
        std::printf("  %-34s %10.1f x", (name.first + "/" + name.second).c_str(), median / floor->second);
        // A write also against the least a write that lasts costs.
        const auto row = medians.find({"BM_OneRowTransaction", size});
        if (name.first == "BM_WriteOneRun" && row != medians.end() && row->second > 0)
            std::printf("   %6.1f x a one-row transaction", median / row->second);
        std::printf("\n");
    }
}

} // namespace
} // namespace history

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    trainer_testing::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    history::PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
