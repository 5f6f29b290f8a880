// zekutext's progress window over 100, 20 000 and 200 000 runs made as the trainer makes them (six
// texts, bests imported from years before): opening it as the learner does (the history opened
// read-only) to its first complete paint, and changing its span, each against opening an empty
// window of the same size in the same round, and the memory the span of all runs costs. The
// counter "x_empty_window" is the median over the rounds of (this measurement / the empty window's);
// the ratios at the end set the opening of each size against the smallest history's and each span
// against 7 days of the same history.
#include "bench_support.h"
#include "progress_launch.h"
#include "progress_window.h"

#include "history/bench_histories.h"
#include "history/history_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace progress {
namespace {

const QSize kWindowSize(1100, 720);

using bench::Clock;
using bench::Median;
using bench::Medians;
using bench::PaintWatch;
using bench::Seconds;

double OpenEmptyWindow() { return bench::OpenEmptyWindow(kWindowSize); }

// A practice folder whose history holds `runs` zekutext runs.
class FilledFolder {
public:
    explicit FilledFolder(int runs)
        : m_file(history::bench::MakeHistoryFile(Path(), history::Program::Zekutext, runs, TRAINERS_BENCH_CACHE))
    {
        if (m_file.empty()) std::fprintf(stderr, "no history of %d runs could be made\n", runs);
    }
    std::string Path() const { return QFile::encodeName(m_dir.path()).toStdString(); }

private:
    QTemporaryDir m_dir;
    std::string m_file;
};

const FilledFolder& Folder(int runs)
{
    static std::map<int, std::unique_ptr<FilledFolder>> folders;
    auto& folder = folders[runs];
    if (!folder) folder = std::make_unique<FilledFolder>(runs);
    return *folder;
}

std::unique_ptr<ProgressWindow> OpenWindow(int runs)
{
    std::unique_ptr<ProgressWindow> window(MakeProgressWindow(Folder(runs).Path(), history::Program::Zekutext));
    window->resize(kWindowSize);
    return window;
}

void BM_OpenProgressWindow(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    Folder(runs);
    std::vector<double> ratios, times;
    for (auto _ : state) {
        const double floor = OpenEmptyWindow();
        const auto start = Clock::now();
        std::unique_ptr<ProgressWindow> window = OpenWindow(runs);
        PaintWatch watch({window->SpeedChart(), window->PracticeChart()});
        window->show();
        watch.WaitForPaint();
        const double opened = Seconds(start);
        state.SetIterationTime(opened);
        times.push_back(opened);
        ratios.push_back(opened / floor);
    }
    state.counters["x_empty_window"] = Median(ratios);
    Medians()["open/" + std::to_string(runs)] = Median(times);
}

// From another span to the span of state.range(1) days (0: all time).
void BM_ChangeSpan(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const int days = static_cast<int>(state.range(1));
    const int other = days == 30 ? 7 : 30;
    std::unique_ptr<ProgressWindow> window = OpenWindow(runs);
    PaintWatch watch({window->SpeedChart(), window->PracticeChart()});
    window->show();
    watch.WaitForPaint();
    std::vector<double> ratios, reads, times;
    for (auto _ : state) {
        window->ShowLastDays(other);
        watch.Reset();
        watch.WaitForPaint();
        const double floor = OpenEmptyWindow();
        watch.Reset();
        const auto start = Clock::now();
        window->ShowLastDays(days);
        reads.push_back(Seconds(start));
        watch.WaitForPaint();
        const double changed = Seconds(start);
        state.SetIterationTime(changed);
        times.push_back(changed);
        ratios.push_back(changed / floor);
    }
    state.counters["x_empty_window"] = Median(ratios);
    // The part spent reading and summing the history, before any drawing.
    state.counters["read_ms"] = Median(reads) * 1000;
    Medians()["span" + std::to_string(days) + "/" + std::to_string(runs)] = Median(times);
}

// What the span of all runs holds on to: the resident memory once it is shown against the window's
// at 30 days, in megabytes.
void BM_AllRunsMemory(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    std::vector<double> growths;
    for (auto _ : state) {
        std::unique_ptr<ProgressWindow> window = OpenWindow(runs);
        PaintWatch watch({window->SpeedChart(), window->PracticeChart()});
        window->show();
        watch.WaitForPaint();
        const double before = bench::ResidentMegabytes();
        const auto start = Clock::now();
        window->ShowLastDays(0);
        watch.Reset();
        watch.WaitForPaint();
        state.SetIterationTime(Seconds(start));
        growths.push_back(bench::ResidentMegabytes() - before);
    }
    state.counters["rss_growth_mb"] = Median(growths);
}

void BM_OpenEmptyWindow(benchmark::State& state)
{
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(OpenEmptyWindow());
        state.SetIterationTime(times.back());
    }
    Medians()["empty window"] = Median(times);
}

void EachSize(benchmark::internal::Benchmark* benchmark)
{
    for (const int runs : history::bench::kHistorySizes) benchmark->Arg(runs);
}

void EachSizeAndSpan(benchmark::internal::Benchmark* benchmark)
{
    for (const int runs : history::bench::kHistorySizes)
        for (const int days : {7, 30, 0}) benchmark->Args({runs, days});
}

BENCHMARK(BM_OpenEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_OpenProgressWindow)->Apply(EachSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_ChangeSpan)->Apply(EachSizeAndSpan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_AllRunsMemory)->Apply(EachSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintRatios()
{
    std::printf("\nMedians as ratios (zekutext's progress window):\n");
    for (const int runs : history::bench::kHistorySizes) {
        const std::string size = std::to_string(runs);
        bench::PrintRatio("open/" + size, "open/100", "the opening over 100 runs");
        for (const char* span : {"span30/", "span0/"})
            bench::PrintRatio(span + size, "span7/" + size, "7 days of the same history");
    }
}

} // namespace
} // namespace progress

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    progress::PrintRatios();
    benchmark::Shutdown();
    return 0;
}
