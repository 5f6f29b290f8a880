// Korvex's progress window over twenty thousand runs with their key tallies: opening it as the
// learner does (the history opened read-only, the keyboard tab filled for the span) to its first
// complete paint, and changing the span while the keyboard tab is shown, each against opening an
// empty window of the same size in the same round. "x_empty_window" is the median over the rounds
// of (this measurement / the empty window's).
#include "key_miss_map.h"
#include "key_progress_panel.h"
#include "run_progress_window.h"
#include "time_chart.h"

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
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvex {
namespace {

constexpr int kRuns = 20'000;
constexpr std::int64_t kYears = 3;
constexpr std::string_view kKeyCaptions = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
const QSize kWindowSize(1100, 760);

using progress::bench::Clock;
using progress::bench::Median;
using progress::bench::PaintWatch;
using progress::bench::Seconds;

double OpenEmptyWindow() { return progress::bench::OpenEmptyWindow(kWindowSize); }

// Three years of text runs and lessons up to now, each with the tallies of 36 keys.
class FilledFolder {
public:
    FilledFolder()
    {
        history::OpenResult opened =
            history::HistoryStore::Open(Path() + "/" + history::kHistoryFileName, history::OpenMode::ReadWrite);
        const std::int64_t now = std::time(nullptr);
        const std::int64_t step = kYears * 365 * 24 * 3600 / kRuns;
        std::vector<history::Run> runs;
        for (int i = 0; i < kRuns; ++i) {
            history::Run run;
            run.startUtc = now - (kRuns - i) * step;
            run.startLocal = history::LocalTimeText(run.startUtc);
            run.kind = i % 5 == 0 ? history::RunKind::Lesson : history::RunKind::TextRun;
            run.name = i % 5 == 0 ? "Lesson" : "Lesson2.txt";
            run.seconds = 60 + i % 50;
            run.characters = 200 + i % 100;
            run.speed = 2.0 + (i % 300) / 100.0;
            for (std::size_t k = 0; k < kKeyCaptions.size(); ++k) {
                const char caption = kKeyCaptions[k];
                const int misses = static_cast<int>((i * (k + 1)) % 4);
                run.keys.push_back({caption, std::string(1, caption), 5 + static_cast<int>((i + k) % 7), misses});
                run.misses += misses;
            }
            runs.push_back(std::move(run));
        }
        opened.store->AddAll(runs);
    }
    std::string Path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

const FilledFolder& Folder()
{
    static const FilledFolder folder;
    return folder;
}

void BM_OpenKorvexProgressWindow(benchmark::State& state)
{
    const std::string folder = Folder().Path();
    std::vector<double> ratios;
    for (auto _ : state) {
        const double floor = OpenEmptyWindow();
        const auto start = Clock::now();
        std::unique_ptr<QWidget> window(ShowProgressWindow(folder, nullptr));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(kWindowSize);
        auto* progress = static_cast<progress::ProgressWindow*>(window.get());
        PaintWatch watch({progress->SpeedChart(), progress->PracticeChart()});
        watch.WaitForPaint();
        const double opened = Seconds(start);
        state.SetIterationTime(opened);
        ratios.push_back(opened / floor);
    }
    state.counters["x_empty_window"] = Median(ratios);
}
BENCHMARK(BM_OpenKorvexProgressWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void ShowKeyboardTab(QWidget& window, KeyProgressPanel* panel)
{
    auto* tabs = window.findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(panel) || tabs->widget(i) == panel) tabs->setCurrentIndex(i);
}

// The learner's first look at the keyboard tab of a window just opened on the last 30 days.
void BM_ShowKeyboardTab(benchmark::State& state)
{
    std::vector<double> ratios;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(ShowProgressWindow(Folder().Path(), nullptr));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(kWindowSize);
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
BENCHMARK(BM_ShowKeyboardTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// From another span to the span of state.range(0) days (0: all time), the keyboard tab in view.
void BM_ChangeSpanOnTheKeyboardTab(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    const int other = days == 30 ? 7 : 30;
    std::unique_ptr<QWidget> window(ShowProgressWindow(Folder().Path(), nullptr));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(kWindowSize);
    auto* progress = static_cast<progress::ProgressWindow*>(window.get());
    auto* panel = window->findChild<KeyProgressPanel*>();
    ShowKeyboardTab(*window, panel);
    panel->Map()->SelectKey('F');
    panel->ShowKey('F');
    PaintWatch watch({panel->Map(), panel->KeyChart()});
    watch.WaitForPaint();
    std::vector<double> ratios, keyboard;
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
        ratios.push_back(changed / floor);
        // The keyboard tab's own share: the key sums of the span and the one before, and the chosen key's days.
        const history::Span span = progress->CurrentSpan();
        const auto keys = Clock::now();
        panel->ShowSpan(span, history::SpanBefore(span));
        keyboard.push_back(Seconds(keys));
    }
    state.counters["x_empty_window"] = Median(ratios);
    state.counters["keyboard_tab_ms"] = Median(keyboard) * 1000;
}
BENCHMARK(BM_ChangeSpanOnTheKeyboardTab)
    ->Arg(7)
    ->Arg(30)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_OpenEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(OpenEmptyWindow());
}
BENCHMARK(BM_OpenEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
} // namespace korvex

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
