// Drawing costs of the practice screen at a 3840 x 2160 and a 962 x 602-pixel client area, each
// beside its floor measured in the same run: a full redraw beside a memset of the frame, a line end
// that scrolls beside a memmove of the practice area. The repetitions of all benchmarks are
// interleaved in random order, and the ratios of the medians are printed at the end.
#include "qt_surface.h"

#include "practice/file_layer.h"
#include "practice/practice_program.h"
#include "practice/practice_run.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zekutext {
namespace {

class NullView final : public PracticeView {
public:
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void PostQuitMessage(int) override {}
};

constexpr int kTextLines = 4000;
constexpr int kShortTextLines = 30; // the menu's key reads the text: a long one would outweigh the drawing
constexpr int kEscapeCode = 27;

// A practice screen of text 1 with its first line being typed, drawn into an image of the client size.
class PracticeBench {
public:
    PracticeBench(int width, int height, int lines = kTextLines)
        : files_(dir_.path()), program_(screen_, clock_, files_), image_(width, height, QImage::Format_RGB32)
    {
        std::string text = "Benchmark text\r\n";
        for (int i = 0; i < lines; ++i)
            text += "Typing practice keeps the fingers on the home row; look at the screen, not down.\r\n";
        dir_.Write("zeku001.zkt", text);
        screen_.clientRect = {0, 0, width, height};
        program_.InitPracticeData();
        Redraw();
        Char(' ');
        Char('1');
    }

    void Char(int code)
    {
        QtSurface surface(image_, glyphs_, {}, nullptr, knowing_ ? &known_ : nullptr);
        program_.HandleChar(view_, surface, code);
    }
    // Keys keep what they know of the rows from one to the next, as the view does.
    void KnowRows()
    {
        knowing_ = true;
        known_.Aim(image_, 1.0);
    }
    void Redraw()
    {
        QtSurface surface(image_, glyphs_);
        program_.RedrawScreen(surface);
    }

    // The byte the learner types next, 0 at a line end.
    int Expected() { return static_cast<unsigned char>(program_.run.RowLine(program_.run.row)[program_.run.col]); }
    int Row() const { return program_.run.row; }
    const TextScreen& textScreen() const { return screen_; }

    // Brings the run to where a correct character is due.
    void ReachCharacter()
    {
        // Enter ends a line, or after the finish starts the same text again.
        while (program_.practicePhase != kPhaseTyping || Expected() == 0) Char('\r');
    }
    // Types the rest of the line, so that Enter is due on the row that scrolls.
    void ReachScrollingLineEnd()
    {
        for (;;) {
            if (program_.practicePhase != kPhaseTyping) Char('\r');
            while (Expected() != 0) Char(Expected());
            if (Row() == kScrollRow && program_.run.fileState == 0) return;
            Char('\r');
        }
    }

private:
    trainer_testing::TempFolder dir_;
    testing::ScriptedClock clock_;
    PosixFileLayer files_;
    TextScreen screen_;
    PracticeProgram program_;
    NullView view_;
    GlyphCache glyphs_;
    QImage image_;
    KnownRows known_;
    bool knowing_ = false;
};

PracticeBench& Bench(const benchmark::State& state)
{
    static std::map<std::pair<int, int>, std::unique_ptr<PracticeBench>> benches;
    const std::pair<int, int> size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    auto& bench = benches[size];
    if (!bench) bench = std::make_unique<PracticeBench>(size.first, size.second);
    return *bench;
}

// A bench of a short text, for the keys that read it again.
PracticeBench& ShortTextBench(const benchmark::State& state, bool knowing)
{
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<PracticeBench>> benches;
    const std::tuple<int, int, bool> key{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), knowing};
    auto& bench = benches[key];
    if (!bench) {
        bench = std::make_unique<PracticeBench>(std::get<0>(key), std::get<1>(key), kShortTextLines);
        if (knowing) bench->KnowRows();
    }
    return *bench;
}

// A frame of the client size for the floors, apart from the bench's own.
QImage& Frame(const benchmark::State& state)
{
    static std::map<std::pair<int, int>, QImage> frames;
    const std::pair<int, int> size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    QImage& frame = frames[size];
    if (frame.isNull()) {
        frame = QImage(size.first, size.second, QImage::Format_RGB32);
        frame.fill(Qt::white);
    }
    return frame;
}

void BM_CorrectKeystroke(benchmark::State& state)
{
    PracticeBench& bench = Bench(state);
    for (auto _ : state) {
        state.PauseTiming();
        bench.ReachCharacter();
        const int code = bench.Expected();
        state.ResumeTiming();
        bench.Char(code);
    }
}

void BM_LineEndWithScroll(benchmark::State& state)
{
    PracticeBench& bench = Bench(state);
    for (auto _ : state) {
        state.PauseTiming();
        bench.ReachScrollingLineEnd();
        state.ResumeTiming();
        bench.Char('\r');
        if (bench.Row() != kScrollRow) state.SkipWithError("the line end did not scroll");
    }
}

// The floor of a scroll: the practice area's pixels moved up one practice line in memory.
void BM_MemmovePracticeArea(benchmark::State& state)
{
    const TextScreen& screen = Bench(state).textScreen();
    QImage& frame = Frame(state);
    const int to = screen.MapY(kFirstRowY);
    const int from = screen.MapY(kFirstRowY + kRowPitch);
    const auto bytes = static_cast<std::size_t>(frame.bytesPerLine()) * (frame.height() - from);
    for (auto _ : state) {
        std::memmove(frame.scanLine(to), frame.scanLine(from), bytes);
        benchmark::ClobberMemory();
    }
}

void BM_RedrawPracticeScreen(benchmark::State& state)
{
    PracticeBench& bench = Bench(state);
    bench.ReachCharacter();
    for (auto _ : state) bench.Redraw();
}

// The menu's key that opens the practice screen, a change of the whole screen; with knowing, the
// rows that were white on the menu and stay white are not written again.
void ScreenChange(benchmark::State& state, bool knowing)
{
    PracticeBench& bench = ShortTextBench(state, knowing);
    for (auto _ : state) {
        state.PauseTiming();
        bench.Char(kEscapeCode); // ends the run
        bench.Char(kEscapeCode); // back to the menu
        state.ResumeTiming();
        bench.Char('1');
    }
}
void BM_ScreenChange(benchmark::State& state) { ScreenChange(state, false); }
void BM_ScreenChangeKnowingRows(benchmark::State& state) { ScreenChange(state, true); }

// The floor of a full redraw: every pixel of the frame written once.
void BM_MemsetFrame(benchmark::State& state)
{
    QImage& frame = Frame(state);
    for (auto _ : state) {
        std::memset(frame.bits(), 0xFF, static_cast<std::size_t>(frame.sizeInBytes()));
        benchmark::ClobberMemory();
    }
}

void ClientSizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160})->Args({962, 602})->Repetitions(15)->ReportAggregatesOnly(true);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_CorrectKeystroke)->Apply(ClientSizes);
BENCHMARK(BM_LineEndWithScroll)->Apply(ClientSizes);
BENCHMARK(BM_MemmovePracticeArea)->Apply(ClientSizes);
BENCHMARK(BM_RedrawPracticeScreen)->Apply(ClientSizes);
BENCHMARK(BM_ScreenChange)->Apply(ClientSizes);
BENCHMARK(BM_ScreenChangeKnowingRows)->Apply(ClientSizes);
BENCHMARK(BM_MemsetFrame)->Apply(ClientSizes);

// Keeps the medians for the ratios printed after the run.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians_[{run.run_name.function_name, run.run_name.args}] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* label, const char* work, const char* floor, double target) const
    {
        for (const char* size : {"3840/2160", "962/602"}) {
            const auto w = medians_.find({work, size});
            const auto f = medians_.find({floor, size});
            if (w == medians_.end() || f == medians_.end() || f->second <= 0) continue;
            std::printf("%-28s at %-9s %8.1f us / %8.1f us = %5.2f x (target <= %.1f x)\n", label, size, w->second,
                        f->second, w->second / f->second, target);
        }
    }

private:
    std::map<std::pair<std::string, std::string>, double> medians_;
};

} // namespace
} // namespace zekutext

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Rounds in random order, so that the machine's slow and fast moments fall on work and floor alike.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    zekutext::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians side by side:\n");
    reporter.PrintRatio("full redraw / memset", "BM_RedrawPracticeScreen", "BM_MemsetFrame", 1.2);
    reporter.PrintRatio("menu to practice / memset", "BM_ScreenChange", "BM_MemsetFrame", 1.2);
    reporter.PrintRatio("... knowing rows / memset", "BM_ScreenChangeKnowingRows", "BM_MemsetFrame", 1.2);
    reporter.PrintRatio("scrolling line end / memmove", "BM_LineEndWithScroll", "BM_MemmovePracticeArea", 1.1);
    benchmark::Shutdown();
    return 0;
}
