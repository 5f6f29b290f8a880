// Drawing costs of the practice screen at a 3840 x 2160-pixel client area.
#include "qt_surface.h"

#include "practice/file_layer.h"
#include "practice/practice_program.h"
#include "practice/practice_run.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace zekutext {
namespace {

class NullView final : public PracticeView {
public:
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void PostQuitMessage(int) override {}
};

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kTextLines = 4000;

// A practice screen of text 1 with its first line being typed.
class PracticeBench {
public:
    PracticeBench()
        : files_(dir_.path()), program_(screen_, clock_, files_), image_(kWidth, kHeight, QImage::Format_RGB32)
    {
        std::string text = "Benchmark text\r\n";
        for (int i = 0; i < kTextLines; ++i)
            text += "Typing practice keeps the fingers on the home row; look at the screen, not down.\r\n";
        dir_.Write("zeku001.zkt", text);
        screen_.clientRect = {0, 0, kWidth, kHeight};
        program_.InitPracticeData();
        Char(' ');
        Char('1');
    }

    void Char(int code)
    {
        QtSurface surface(image_, glyphs_);
        program_.HandleChar(view_, surface, code);
    }
    void Redraw()
    {
        QtSurface surface(image_, glyphs_);
        program_.RedrawScreen(surface);
    }

    // The byte the learner types next, 0 at a line end.
    int Expected() { return static_cast<unsigned char>(program_.run.RowLine(program_.run.row)[program_.run.col]); }
    int Row() const { return program_.run.row; }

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
};

PracticeBench& Bench()
{
    static PracticeBench bench;
    return bench;
}

void BM_CorrectKeystroke(benchmark::State& state)
{
    PracticeBench& bench = Bench();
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
    PracticeBench& bench = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.ReachScrollingLineEnd();
        state.ResumeTiming();
        bench.Char('\r');
        if (bench.Row() != kScrollRow) state.SkipWithError("the line end did not scroll");
    }
}

void BM_RedrawPracticeScreen(benchmark::State& state)
{
    PracticeBench& bench = Bench();
    bench.ReachCharacter();
    for (auto _ : state) bench.Redraw();
}

BENCHMARK(BM_CorrectKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LineEndWithScroll)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RedrawPracticeScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
} // namespace zekutext

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
