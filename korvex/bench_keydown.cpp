// One key-down of a text run: judgement, statistics and the keyboard picture through the form.
#include "korvelle.h"
#include "testing/scripted_platform.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstring>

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

} // namespace
} // namespace korvex

BENCHMARK_MAIN();
