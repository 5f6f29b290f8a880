// The history database with years of practice: 20 000 Korvex runs with their key rows. Writing one
// run and reading a span are stated as ratios to an empty transaction on the same database.
#include "history/history_stats.h"
#include "history/history_store.h"
#include "trainer_testing/temp_folder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <random>

namespace history {
namespace {

constexpr int kRuns = 20000;
constexpr int kKeysPerRun = 50;
constexpr std::int64_t kDay = 24 * 60 * 60;

history::Run PracticeRun(std::int64_t startUtc, std::mt19937& random)
{
    history::Run run;
    run.startUtc = startUtc;
    run.startLocal = LocalTimeText(startUtc);
    run.program = Program::Korvex;
    run.kind = random() % 2 ? RunKind::Lesson : RunKind::TextRun;
    run.name = run.kind == RunKind::Lesson ? "Lesson1.txt" : "practice.txt";
    run.characters = 200 + static_cast<int>(random() % 300);
    run.seconds = run.characters / 3.5;
    run.speed = run.characters / run.seconds;
    for (int k = 0; k < kKeysPerRun; ++k) {
        const int trials = 1 + static_cast<int>(random() % 8);
        const int misses = static_cast<int>(random() % 3 == 0);
        run.keys.push_back({48 + k, std::string(1, static_cast<char>('0' + k)), trials, misses});
        run.misses += misses;
    }
    for (int c = 0; c < 3; ++c) {
        run.confusions.push_back({std::string(1, static_cast<char>('A' + c * 3)),
                                  std::string(1, static_cast<char>('B' + random() % 20)), 1});
    }
    return run;
}

// One history for all benchmarks: 20 000 runs spread over the last 2 years, ending now.
class FilledHistory {
public:
    FilledHistory()
    {
        const std::string path = folder_.File(kHistoryFileName);
        OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWrite);
        if (!opened.store) std::fprintf(stderr, "history: %s\n", opened.reason.c_str());
        store_ = std::move(opened.store);
        now_ = std::time(nullptr);
        std::mt19937 random(11);
        const std::int64_t first = now_ - 730 * kDay;
        std::vector<history::Run> batch;
        for (int i = 0; i < kRuns; ++i) {
            batch.push_back(PracticeRun(first + i * (730 * kDay / kRuns), random));
            if (batch.size() == 1000) {
                store_->AddAll(batch);
                batch.clear();
            }
        }
        sqlite3_open(path.c_str(), &floor_);
        sqlite3_busy_timeout(floor_, 1000);
    }
    ~FilledHistory() { sqlite3_close(floor_); }

    HistoryStore& Store() { return *store_; }
    sqlite3* FloorConnection() { return floor_; }
    std::int64_t Now() const { return now_; }

private:
    trainer_testing::TempFolder folder_;
    std::unique_ptr<HistoryStore> store_;
    sqlite3* floor_ = nullptr;
    std::int64_t now_ = 0;
};

FilledHistory& History()
{
    static FilledHistory history;
    return history;
}

// What the progress window reads for a span: the runs, their key and confusion sums, and the span before.
std::size_t ReadSpan(HistoryStore& store, Span span)
{
    const std::vector<history::Run> runs = store.Runs(Program::Korvex, span.fromUtc, span.toUtc);
    const Span before = SpanBefore(span);
    const auto ratios = KeyMissRatios(store.KeyTotals(Program::Korvex, span.fromUtc, span.toUtc),
                                      store.KeyTotals(Program::Korvex, before.fromUtc, before.toUtc));
    const auto confusions = store.TopConfusions(Program::Korvex, span.fromUtc, span.toUtc);
    const auto trend = SpeedTrend(runs);
    const auto days = DailyTotals(runs);
    return runs.size() + ratios.size() + confusions.size() + trend.size() + days.size();
}

void BM_EmptyTransaction(benchmark::State& state)
{
    sqlite3* db = History().FloorConnection();
    for (auto _ : state) benchmark::DoNotOptimize(sqlite3_exec(db, "BEGIN; COMMIT", nullptr, nullptr, nullptr));
}

void BM_WriteOneRun(benchmark::State& state)
{
    std::mt19937 random(7);
    HistoryStore& store = History().Store();
    const history::Run run = PracticeRun(History().Now() - 3 * 365 * kDay, random); // before the spans
    for (auto _ : state) benchmark::DoNotOptimize(store.Add(run).id);
}

void BM_ReadSpan30Days(benchmark::State& state)
{
    const Span span = LastDays(History().Now() + 1, 30);
    for (auto _ : state) benchmark::DoNotOptimize(ReadSpan(History().Store(), span));
}

void BM_ReadSpanAll(benchmark::State& state)
{
    const Span span = LastDays(History().Now() + 1, 0);
    for (auto _ : state) benchmark::DoNotOptimize(ReadSpan(History().Store(), span));
}

// Opening checks the whole file (quick_check): the trainer pays it once, at the end of its first run.
void BM_OpenReadWrite(benchmark::State& state)
{
    const std::string path = History().Store().File();
    for (auto _ : state) benchmark::DoNotOptimize(HistoryStore::Open(path, OpenMode::ReadWrite).store);
}

void BM_OpenReadOnly(benchmark::State& state)
{
    const std::string path = History().Store().File();
    for (auto _ : state) benchmark::DoNotOptimize(HistoryStore::Open(path, OpenMode::ReadOnly).store);
}

void BM_ReadAllRunsWithDetails(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(History().Store().Runs(Program::Korvex, 0, kAllTime, true).size());
}

BENCHMARK(BM_EmptyTransaction)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadSpan30Days)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadSpanAll)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenReadWrite)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenReadOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadAllRunsWithDetails)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Last: every write adds a run, and the reads above measure 20 000 runs.
BENCHMARK(BM_WriteOneRun)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Prints as usual and keeps each benchmark's median for the ratios at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& report : reports) {
            if (report.aggregate_name == "median")
                // in seconds, whatever unit the benchmark reports in
                medians_[report.run_name.function_name] =
                    report.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(report.time_unit);
        }
        ConsoleReporter::ReportRuns(reports);
    }
    void PrintRatios() const
    {
        const auto floor = medians_.find("BM_EmptyTransaction");
        if (floor == medians_.end() || floor->second <= 0) return;
        std::printf("\nMedians as a ratio to an empty transaction (BEGIN; COMMIT) on the same database:\n");
        for (const auto& [name, median] : medians_) {
            if (name != floor->first) std::printf("  %-28s %10.1f x\n", name.c_str(), median / floor->second);
        }
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace
} // namespace history

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    history::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
