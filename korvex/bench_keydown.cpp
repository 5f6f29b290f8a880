// One key of a text run: judgement, statistics and the keyboard picture through the form, and the
// same key shown in the trainer's window beside its floor, a window of the same size that repaints
// the same rectangles with one fill each. The repetitions of all benchmarks are interleaved in
// random order, and the ratio of the medians is printed at the end.
#include "form_window.h"
#include "korvelle.h"
#include "platform/virtual_key_codes.h"
#include "testing/scripted_platform.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvex {
namespace {

// Runs in memory only: the run never ends, so the record is never saved.
class NoFiles : public FileLayer {
public:
    std::unique_ptr<File> OpenForRead(const std::string&) override { return nullptr; }
    std::unique_ptr<File> OpenForWrite(const std::string&) override { return nullptr; }
    FileKind KindOf(const std::string&) override { return FileKind::Missing; }
    int CreateReplacement(const std::string&, const std::string&, std::unique_ptr<trainers::OutputFile>&) override
    {
        return EROFS;
    }
    int Rename(const std::string&, const std::string&) override { return EROFS; }
    int Remove(const std::string&) override { return EROFS; }
    int SyncFolderOf(const std::string&) override { return EROFS; }
};

void BM_KeyDownDuringARun(benchmark::State& state)
{
    testing::ScriptedPlatform platform;
    NoFiles files;
    TKorvelle korvelle(platform, files);
    int redraws = 0;
    korvelle.form.onChange = [&redraws](Component&) { ++redraws; };
    const std::string text(3000, 'a');
    std::memcpy(korvelle.practiceText.data(), text.data(), text.size());
    korvelle.btnStartClick();

    for (auto _ : state) {
        std::uint16_t key = 'A';
        korvelle.MemoKeyDown(key, ShiftState{});
        if (korvelle.textPos > 2900) korvelle.textPos = 0;
        benchmark::DoNotOptimize(key);
    }
    benchmark::DoNotOptimize(redraws);
}
BENCHMARK(BM_KeyDownDuringARun)->Repetitions(9)->ReportAggregatesOnly(true);

// Delivers every posted event, the window's repaint among them, so that what a key changed is
// painted into the backing store before the next key.
void ShowChanges() { QCoreApplication::processEvents(); }

// The trainer's main window in a text run of alternating letters, so that every key changes the
// memo's caret, the display's next key and the pressed key's panel; a line end now and then.
class ShownRun {
public:
    ShownRun() : korvelle_(platform_, files_)
    {
        // Lines of a memo's width, as a practice text has them.
        std::string text;
        while (text.size() < 2900) text += "abababababababababababababababab\r\n";
        std::memcpy(korvelle_.practiceText.data(), text.data(), text.size());
        korvelle_.btnStartClick();
        window_ = std::make_unique<FormWindow>(korvelle_.form, FrameStyle::WindowManager);
        window_->show();
        ShowChanges();
    }

    // One key-down and its key-up, each shown.
    void TypeNext()
    {
        if (korvelle_.textPos > 2800) korvelle_.textPos = 0;
        const char next = korvelle_.practiceText[static_cast<std::size_t>(korvelle_.textPos)];
        const std::uint16_t code = next == 'a' ? 'A' : next == 'b' ? 'B' : kVkReturn;
        std::uint16_t key = code;
        korvelle_.MemoKeyDown(key, ShiftState{});
        ShowChanges();
        key = code;
        korvelle_.MemoKeyUp(key, ShiftState{});
        ShowChanges();
    }

    // What a key changes: the memo, the display and the key's panel, in the window.
    std::vector<QRect> ChangedRects(char keyCaption)
    {
        std::vector<QRect> rects;
        for (const std::string_view name : {"Memo", "Display"}) rects.push_back(WindowRect(window_->WidgetOf(name)));
        for (Component& c : korvelle_.form.components())
            if (c.cls == ComponentClass::Panel && c.caption() == std::string(1, keyCaption))
                rects.push_back(WindowRect(window_->WidgetOf(c.name)));
        return rects;
    }
    QSize windowSize() const { return window_->size(); }

private:
    QRect WindowRect(QWidget* widget) const
    {
        return widget ? QRect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size()) : QRect();
    }

    testing::ScriptedPlatform platform_;
    NoFiles files_;
    TKorvelle korvelle_;
    std::unique_ptr<FormWindow> window_;
};

// Made at the first use and taken away before the application.
std::unique_ptr<ShownRun> shownRun;
ShownRun& Run()
{
    if (!shownRun) shownRun = std::make_unique<ShownRun>();
    return *shownRun;
}

void BM_KeyShownInTheWindow(benchmark::State& state)
{
    ShownRun& run = Run();
    for (auto _ : state) run.TypeNext();
}

// The floor: a window of the trainer's size that answers a key-down with a fill of each rectangle
// the trainer's key changes, and the key-up with a fill of the key's panel.
class FloorWindow final : public QWidget {
public:
    FloorWindow(QSize size, std::vector<QRect> down) : down_(std::move(down))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
    }
    void TypeNext()
    {
        for (const QRect& r : down_) update(r);
        ShowChanges();
        update(down_.back());
        ShowChanges();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& r : event->region()) painter.fillRect(r, colour_);
        colour_ = colour_ == Qt::white ? Qt::lightGray : Qt::white;
    }

private:
    std::vector<QRect> down_;
    QColor colour_ = Qt::white;
};

std::unique_ptr<FloorWindow> floorWindow;

void BM_FloorWindowSameRects(benchmark::State& state)
{
    if (!floorWindow) {
        ShownRun& run = Run();
        floorWindow = std::make_unique<FloorWindow>(run.windowSize(), run.ChangedRects('A'));
        floorWindow->show();
        ShowChanges();
    }
    for (auto _ : state) floorWindow->TypeNext();
}

void Rounds(benchmark::internal::Benchmark* b)
{
    b->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_KeyShownInTheWindow)->Apply(Rounds);
BENCHMARK(BM_FloorWindowSameRects)->Apply(Rounds);

// Keeps the medians for the ratio printed after the run.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* label, const char* work, const char* floor, double target) const
    {
        const auto w = medians_.find(work);
        const auto f = medians_.find(floor);
        if (w == medians_.end() || f == medians_.end() || f->second <= 0) return;
        std::printf("%-34s %8.1f us / %8.1f us = %5.2f x (target <= %.1f x)\n", label, w->second, f->second,
                    w->second / f->second, target);
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace
} // namespace korvex

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Rounds in random order, so that the machine's slow and fast moments fall on work and floor alike.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    korvex::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians side by side:\n");
    reporter.PrintRatio("key shown / floor of the same rects", "BM_KeyShownInTheWindow", "BM_FloorWindowSameRects",
                        1.2);
    korvex::floorWindow.reset();
    korvex::shownRun.reset();
    benchmark::Shutdown();
    return 0;
}
