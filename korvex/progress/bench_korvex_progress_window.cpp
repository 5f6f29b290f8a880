// Korvex's progress window over 100, 20 000 and 200 000 runs with their key tallies, made as the
// trainer makes them: opening it as the learner does (the history opened read-only, the keyboard tab
// filled for the span) to its first complete paint, changing the span while the keyboard tab is
// shown, each against opening an empty window of the same size in the same round, and the memory
// the span of all runs costs. "x_empty_window" is the median over the rounds of (this measurement /
// the empty window's); the ratios at the end set each size's opening against the smallest
// history's and each span against 7 days of the same history.
#include "key_miss_map.h"
#include "key_progress_panel.h"
#include "run_progress_window.h"
#include "time_chart.h"

#include "history/bench_histories.h"
#include "history/history_store.h"
#include "bench_support.h"
#include "progress_window.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvex {
namespace {

const QSize kWindowSize(1100, 760);

using progress::bench::Clock;
using progress::bench::Median;
using progress::bench::Medians;
using progress::bench::PaintWatch;
using progress::bench::Seconds;

double OpenEmptyWindow() { return progress::bench::OpenEmptyWindow(kWindowSize); }

// A practice folder whose history holds `runs` Korvex text runs and lessons with their key tallies.
class FilledFolder {
public:
    explicit FilledFolder(int runs)
    {
        if (history::bench::MakeHistoryFile(Path(), history::Program::Korvex, runs, TRAINERS_BENCH_CACHE).empty())
            std::fprintf(stderr, "no history of %d runs could be made\n", runs);
    }
    std::string Path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

const FilledFolder& Folder(int runs)
{
    static std::map<int, std::unique_ptr<FilledFolder>> folders;
    auto& folder = folders[runs];
    if (!folder) folder = std::make_unique<FilledFolder>(runs);
    return *folder;
}

std::unique_ptr<QWidget> OpenWindow(int runs)
{
    std::unique_ptr<QWidget> window(ShowProgressWindow(Folder(runs).Path(), nullptr));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(kWindowSize);
    return window;
}

void BM_OpenKorvexProgressWindow(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    Folder(runs);
    std::vector<double> ratios, times;
    for (auto _ : state) {
        const double floor = OpenEmptyWindow();
        const auto start = Clock::now();
        std::unique_ptr<QWidget> window = OpenWindow(runs);
        auto* progress = static_cast<progress::ProgressWindow*>(window.get());
        PaintWatch watch({progress->SpeedChart(), progress->PracticeChart()});
        watch.WaitForPaint();
        const double opened = Seconds(start);
        state.SetIterationTime(opened);
        times.push_back(opened);
        ratios.push_back(opened / floor);
    }
    state.counters["x_empty_window"] = Median(ratios);
    Medians()["open/" + std::to_string(runs)] = Median(times);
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

BENCHMARK(BM_OpenKorvexProgressWindow)->Apply(EachSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void ShowKeyboardTab(QWidget& window, KeyProgressPanel* panel)
{
    auto* tabs = window.findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(panel) || tabs->widget(i) == panel) tabs->setCurrentIndex(i);
}

// The learner's first look at the keyboard tab of a window just opened on the last 30 days.
void BM_ShowKeyboardTab(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    std::vector<double> ratios;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = OpenWindow(runs);
        auto* progress = static_cast<progress::ProgressWindow*>(window.get());
        PaintWatch(std::vector<QWidget*>{progress->SpeedChart(), progress->PracticeChart()}).WaitForPaint();
        const double floor = OpenEmptyWindow();
        auto* panel = window->findChild<KeyProgressPanel*>();
        PaintWatch watch({panel->Map(), panel->KeyChart()});
        const auto start = Clock::now();
        ShowKeyboardTab(*window, panel);
        watch.WaitForPaint();
        const double shown = Seconds(start);
        state.SetIterationTime(shown);
        ratios.push_back(shown / floor);
    }
    state.counters["x_empty_window"] = Median(ratios);
}
BENCHMARK(BM_ShowKeyboardTab)->Apply(EachSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// From another span to the span of state.range(1) days (0: all time), the keyboard tab in view.
void BM_ChangeSpanOnTheKeyboardTab(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const int days = static_cast<int>(state.range(1));
    const int other = days == 30 ? 7 : 30;
    std::unique_ptr<QWidget> window = OpenWindow(runs);
    auto* progress = static_cast<progress::ProgressWindow*>(window.get());
    auto* panel = window->findChild<KeyProgressPanel*>();
    ShowKeyboardTab(*window, panel);
    panel->Map()->SelectKey('F');
    panel->ShowKey('F');
    PaintWatch watch({panel->Map(), panel->KeyChart()});
    watch.WaitForPaint();
    std::vector<double> ratios, keyboard, times;
    for (auto _ : state) {
        progress->ShowLastDays(other);
        watch.Reset();
        watch.WaitForPaint();
        const double floor = OpenEmptyWindow();
        watch.Reset();
        const auto start = Clock::now();
        progress->ShowLastDays(days);
        watch.WaitForPaint();
        const double changed = Seconds(start);
        state.SetIterationTime(changed);
        times.push_back(changed);
        ratios.push_back(changed / floor);
        // The keyboard tab's own share: the key sums of the span and the one before, and the chosen key's days.
        const history::Span span = progress->CurrentSpan();
        const auto keys = Clock::now();
        panel->ShowSpan(span, history::SpanBefore(span));
        keyboard.push_back(Seconds(keys));
    }
    state.counters["x_empty_window"] = Median(ratios);
    state.counters["keyboard_tab_ms"] = Median(keyboard) * 1000;
    Medians()["span" + std::to_string(days) + "/" + std::to_string(runs)] = Median(times);
}
BENCHMARK(BM_ChangeSpanOnTheKeyboardTab)
    ->Apply(EachSizeAndSpan)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// What the span of all runs holds on to, the keyboard tab in view: the resident memory once it is
// shown against the window's at 30 days, in megabytes.
void BM_AllRunsMemory(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    std::vector<double> growths;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = OpenWindow(runs);
        auto* progress = static_cast<progress::ProgressWindow*>(window.get());
        auto* panel = window->findChild<KeyProgressPanel*>();
        ShowKeyboardTab(*window, panel);
        PaintWatch watch({panel->Map(), panel->KeyChart()});
        watch.WaitForPaint();
        const double before = progress::bench::ResidentMegabytes();
        const auto start = Clock::now();
        progress->ShowLastDays(0);
        watch.Reset();
        watch.WaitForPaint();
        state.SetIterationTime(Seconds(start));
        growths.push_back(progress::bench::ResidentMegabytes() - before);
    }
    state.counters["rss_growth_mb"] = Median(growths);
}
BENCHMARK(BM_AllRunsMemory)->Apply(EachSize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(OpenEmptyWindow());
}
BENCHMARK(BM_OpenEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void PrintRatios()
{
    std::printf("\nMedians as ratios (Korvex's progress window):\n");
    for (const int runs : history::bench::kHistorySizes) {
        const std::string size = std::to_string(runs);
        progress::bench::PrintRatio("open/" + size, "open/100", "the opening over 100 runs");
        for (const char* span : {"span30/", "span0/"})
            progress::bench::PrintRatio(span + size, "span7/" + size, "7 days of the same history");
    }
}

} // namespace
} // namespace korvex

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    korvex::PrintRatios();
    benchmark::Shutdown();
    return 0;
}
