// zekutext's start in a folder without a history, up to the window's first paint, with a best log of
// 10 000 bests beside the same start without one (the floor), and how long the import of those bests
// takes after the start. The repetitions are interleaved in random order; the ratio of the medians is
// printed at the end.
#include "main_frame.h"
#include "zekutext_app.h"
#include "zekutext_view.h"

#include "trainer_testing/benchmark_medians.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/temp_folder.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zekutext {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBests = 10'000;

// A best log of many years: one best a day, each with its date, text and speed (CP932, CR LF).
std::string BestLog()
{
    std::string log;
    char line[128];
    for (int i = 0; i < kBests; ++i) {
        const int year = (95 + i / 336) % 100;
        std::snprintf(line, sizeof line, "%02d/%02d/%02d 21:%02d:%02d zeku00%d.zkt  %d\x8E\x9A %d.%d\x8E\x9A\r\n", year,
                      1 + i / 28 % 12, 1 + i % 28, i % 60, i * 7 % 60, 1 + i % 6, 300 + i % 200, 150 + i % 120, i % 10);
        log += line;
    }
    return log;
}

// When the first paint of the watched widget has been drawn and shown. Its timer comes before the one
// of the start's own AfterFirstPaint, whose filter was installed earlier and so sees the paint later.
class FirstPaint : public QObject {
public:
    std::optional<Clock::time_point> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !posted_) {
            posted_ = true;
            QTimer::singleShot(0, this, [this] { shown = Clock::now(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool posted_ = false;
};

void BM_StartInFolderWithoutHistory(benchmark::State& state)
{
    const bool withBestLog = state.range(0) != 0;
    static const std::string log = BestLog();
    double importSeconds = 0;
    double bests = 0; // imported, for the output to show
    for (auto _ : state) {
        std::optional<trainer_testing::TempFolder> folder(std::in_place);
        folder->Write("zeku001.zkt", "Fox\r\nThe quick brown fox\r\n");
        if (withBestLog) folder->Write("zekutext.spd", log);
        std::optional<trainer_testing::EnteredFolder> entered(std::in_place, folder->path());
        std::optional<CZekutextApp> app(std::in_place);
        FirstPaint paint;

        const Clock::time_point start = Clock::now();
        app->InitInstance({QStringLiteral("zekutext")});
        app->mainFrame()->view().installEventFilter(&paint);
        while (!paint.shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(*paint.shown - start).count());

        QCoreApplication::processEvents(); // what waited for the first paint
        const std::size_t imported = app->mainFrame()->view().program().history.WaitForImport();
        importSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        bests += static_cast<double>(imported);
        app->ExitInstance();
        app.reset();
        entered.reset();
        folder.reset();
        // A learner starts the program once: the disk settles from the round before, as it has by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.counters["bests_imported"] = benchmark::Counter(bests / static_cast<double>(state.iterations()));
    state.counters["start_to_imported_ms"] =
        benchmark::Counter(importSeconds * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartInFolderWithoutHistory)
    ->ArgName("best_log")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Start to the first paint with a best log against the start without one.
void PrintRatio(const trainer_testing::MedianReporter& reporter)
{
    const double floor = reporter.Median("BM_StartInFolderWithoutHistory", "best_log:0");
    const double with = reporter.Median("BM_StartInFolderWithoutHistory", "best_log:1");
    if (floor <= 0 || with <= 0) return;
    std::printf("\nStart to the first paint, medians: %.2f ms with a best log of %d bests, %.2f ms without: %.3f x\n",
                with * 1e3, kBests, floor * 1e3, with / floor);
}

} // namespace
} // namespace zekutext

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (!trainer_testing::InitializeInterleaved(argc, argv)) return 1;
    trainer_testing::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    zekutext::PrintRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
