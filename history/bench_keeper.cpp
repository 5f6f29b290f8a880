// What a trainer pays to keep a run at the end of its first run in a program run (the database is
// opened then) against a later run's keep, over histories of 100, 20 000 and 200 000 Korvex runs with
// their key rows, beside an empty transaction on the same file. Rounds are interleaved at random;
// the ratios at the end are of medians.
#include "history/history_keeper.h"
#include "history/history_store.h"
#include "trainer_testing/benchmark_medians.h"
#include "trainer_testing/temp_folder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace history {
namespace {

constexpr int kKeysPerRun = 50;
constexpr std::int64_t kDay = 24 * 60 * 60;

// A text run as Korvex keeps it: fifty keys with their trials, misses and press times, three confusions.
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
        run.keys.push_back({48 + k, std::string(1, static_cast<char>('0' + k)), trials, misses, trials * 280});
        run.misses += misses;
    }
    for (int c = 0; c < 3; ++c) {
        run.confusions.push_back({std::string(1, static_cast<char>('A' + c * 3)),
                                  std::string(1, static_cast<char>('B' + random() % 20)), 1});
    }
    return run;
}

// A history of `runs` runs spread over the years before now, written in big transactions.
class FilledHistory {
public:
    explicit FilledHistory(int runs) : path_(folder_.File(kHistoryFileName))
    {
        OpenResult opened = HistoryStore::Open(path_, OpenMode::ReadWrite);
        if (!opened.store) {
            std::fprintf(stderr, "history: %s\n", opened.reason.c_str());
            return;
        }
        std::mt19937 random(11);
        const std::int64_t span = 10 * 365 * kDay;
        const std::int64_t first = std::time(nullptr) - span;
        std::vector<history::Run> batch;
        for (int i = 0; i < runs; ++i) {
            batch.push_back(PracticeRun(first + i * (span / runs), random));
            if (batch.size() == 10'000 || i + 1 == runs) {
                if (const WriteResult written = opened.store->AddAll(batch); !written.ok())
                    std::fprintf(stderr, "history: %s\n", written.reason.c_str());
                batch.clear();
            }
        }
        // Closed here, as a trainer's last program run leaves it: the WAL is in the file.
    }

    const std::string& Path() const { return path_; }
    history::Run NextRun() { return PracticeRun(std::time(nullptr), random_); }

private:
    trainer_testing::TempFolder folder_;
    std::string path_;
    std::mt19937 random_{7};
};

FilledHistory& History(int runs)
{
    static std::map<int, std::unique_ptr<FilledHistory>> histories;
    std::unique_ptr<FilledHistory>& history = histories[runs];
    if (!history) history = std::make_unique<FilledHistory>(runs);
    return *history;
}

// Each benchmark closes what it opened before the next begins: a trainer's first run finds no other
// connection, and so no WAL, as after the program run before.
void BM_EmptyTransaction(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(History(static_cast<int>(state.range(0))).Path().c_str(), &db);
    sqlite3_busy_timeout(db, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(sqlite3_exec(db, "BEGIN; COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// The first run of a program run: the keeper opens the database as the run begins and writes the run
// at its end.
void BM_FirstKeep(benchmark::State& state)
{
    FilledHistory& history = History(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto keeper = std::make_unique<HistoryKeeper>(history.Path());
        keeper->Prepare(); // as the run begins, seconds before its end
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const history::Run run = history.NextRun();
        state.ResumeTiming();
        benchmark::DoNotOptimize(keeper->Keep(run));
        state.PauseTiming();
        keeper.reset(); // closing is the program's end, not the run's
        state.ResumeTiming();
    }
}

// A later run of the same program run.
void BM_SecondKeep(benchmark::State& state)
{
    FilledHistory& history = History(static_cast<int>(state.range(0)));
    HistoryKeeper keeper(history.Path());
    keeper.Keep(history.NextRun());
    for (auto _ : state) {
        state.PauseTiming();
        const history::Run run = history.NextRun();
        state.ResumeTiming();
        benchmark::DoNotOptimize(keeper.Keep(run));
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (const int runs : {100, 20'000, 200'000}) b->Arg(runs);
    b->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_EmptyTransaction)->Apply(Sizes)->MinTime(0.1);
BENCHMARK(BM_FirstKeep)->Apply(Sizes)->Iterations(60);
BENCHMARK(BM_SecondKeep)->Apply(Sizes)->Iterations(60);

// The first and a later keep of each size, against each other and against an empty transaction.
void PrintRatios(const trainer_testing::MedianReporter& reporter)
{
    std::printf("\nMedians (ms) and ratios: the first keep of a program run against a later one, and each "
                "against an empty transaction (BEGIN; COMMIT) on the same file:\n");
    std::printf("  %-8s %10s %10s %10s %12s %12s %12s\n", "runs", "first", "second", "empty", "first/second",
                "first/empty", "second/empty");
    for (const auto& [name, firstTime] : reporter.medians()) {
        if (name.first != "BM_FirstKeep") continue;
        const std::string& runs = name.second;
        const double secondTime = reporter.Median("BM_SecondKeep", runs);
        const double floorTime = reporter.Median("BM_EmptyTransaction", runs);
        if (secondTime <= 0 || floorTime <= 0) continue;
        std::printf("  %-8s %10.3f %10.3f %10.4f %11.2fx %11.1fx %11.1fx\n", runs.c_str(), firstTime * 1e3,
                    secondTime * 1e3, floorTime * 1e3, firstTime / secondTime, firstTime / floorTime,
                    secondTime / floorTime);
    }
}

} // namespace
} // namespace history

int main(int argc, char** argv)
{
    if (!trainer_testing::InitializeInterleaved(argc, argv)) return 1;
    trainer_testing::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    history::PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
