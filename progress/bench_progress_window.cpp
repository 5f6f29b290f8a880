// Opening the progress window over years of history to its first complete paint, and changing its
// span, each against opening an empty window of the same size in the same round. The counter
// "x_empty_window" is the median over the rounds of (this measurement / the empty window's).
#include "bench_support.h"
#include "progress_window.h"

#include "history/history_store.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <set>

namespace progress {
namespace {

constexpr int kRuns = 20'000;
constexpr int kKeysPerRun = 40;
constexpr std::int64_t kNow = 1'797'000'000;
constexpr std::int64_t kYears = 3;
const QSize kWindowSize(1100, 720);

using bench::Clock;
using bench::Median;
using bench::PaintWatch;
using bench::Seconds;

double OpenEmptyWindow() { return bench::OpenEmptyWindow(kWindowSize); }

// Twenty thousand Korvex text runs over three years, each with its keys and a few confusions.
class FilledHistory {
public:
    FilledHistory()
    {
        const std::string path = QDir(m_dir.path()).filePath("history.sqlite3").toStdString();
        {
            history::OpenResult opened = history::HistoryStore::Open(path, history::OpenMode::ReadWrite);
            std::vector<history::Run> runs;
            const std::int64_t step = kYears * 365 * 24 * 3600 / kRuns;
            for (int i = 0; i < kRuns; ++i) {
                history::Run run;
                run.startUtc = kNow - (kRuns - i) * step;
                run.startLocal = history::LocalTimeText(run.startUtc);
                run.program = history::Program::Korvex;
                run.kind = i % 5 == 0 ? history::RunKind::Lesson : history::RunKind::TextRun;
                run.name = i % 5 == 0 ? "Lesson" : "Lesson2.txt";
                run.seconds = 60 + i % 50;
                run.characters = 200 + i % 100;
                run.misses = i % 17;
                run.speed = 2.0 + (i % 300) / 100.0 + i / 10000.0;
                run.aborted = i % 23 == 0;
                for (int k = 0; k < kKeysPerRun; ++k)
                    run.keys.push_back(
                        {0x30 + k, std::string(1, static_cast<char>('0' + k)), 5 + (i + k) % 7, (i * k) % 3});
                run.confusions = {{"H", "J", 1 + i % 3}, {"F", "G", 1}, {std::string(1, 'A' + i % 26), "S", 1}};
                runs.push_back(std::move(run));
            }
            opened.store->AddAll(runs);
        }
        m_store = history::HistoryStore::Open(path, history::OpenMode::ReadOnly).store;
    }
    const history::HistoryStore* Store() const { return m_store.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<history::HistoryStore> m_store;
};

const FilledHistory& History()
{
    static const FilledHistory history;
    return history;
}

void BM_OpenProgressWindow(benchmark::State& state)
{
    const history::HistoryStore* store = History().Store();
    std::vector<double> ratios;
    for (auto _ : state) {
        const double floor = OpenEmptyWindow();
        const auto start = Clock::now();
        auto window = std::make_unique<ProgressWindow>(store, history::Program::Korvex, kNow);
        window->resize(kWindowSize);
        PaintWatch watch({window->SpeedChart(), window->PracticeChart()});
        window->show();
        watch.WaitForPaint();
        const double opened = Seconds(start);
        state.SetIterationTime(opened);
        ratios.push_back(opened / floor);
        window.reset();
    }
    state.counters["x_empty_window"] = Median(ratios);
}
BENCHMARK(BM_OpenProgressWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// From another span to the span of state.range(0) days (0: all time).
void BM_ChangeSpan(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    const int other = days == 30 ? 7 : 30;
    ProgressWindow window(History().Store(), history::Program::Korvex, kNow);
    window.resize(kWindowSize);
    PaintWatch watch({window.SpeedChart(), window.PracticeChart()});
    window.show();
    watch.WaitForPaint();
    std::vector<double> ratios, reads;
    for (auto _ : state) {
        window.ShowLastDays(other);
        watch.Reset();
        watch.WaitForPaint();
        const double floor = OpenEmptyWindow();
        watch.Reset();
        const auto start = Clock::now();
        window.ShowLastDays(days);
        reads.push_back(Seconds(start));
        watch.WaitForPaint();
        const double changed = Seconds(start);
        state.SetIterationTime(changed);
        ratios.push_back(changed / floor);
    }
    state.counters["x_empty_window"] = Median(ratios);
    // The part spent reading and summing the history, before any drawing.
    state.counters["read_ms"] = Median(reads) * 1000;
    state.counters["runs_shown"] = static_cast<double>(window.ShownRuns().size());
}
BENCHMARK(BM_ChangeSpan)->Arg(7)->Arg(30)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_OpenEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(OpenEmptyWindow());
}
BENCHMARK(BM_OpenEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
} // namespace progress

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
