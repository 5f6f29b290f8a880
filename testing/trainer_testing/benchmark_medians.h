#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the benchmark programs share: rounds taken in random order, and the medians kept for the
// ratios to their floors that each program prints at the end.
namespace trainer_testing {

// Prints as the console reporter does and keeps each benchmark's median real time, in seconds
// whatever unit the benchmark reports in, by its function name and its arguments ("" without).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& report : reports) {
            if (report.aggregate_name == "median")
                medians_[{report.run_name.function_name, report.run_name.args}] =
                    report.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(report.time_unit);
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // The median of the benchmark, in seconds; 0 when it did not run.
    double Median(const std::string& function, const std::string& args = {}) const
    {
        const auto found = medians_.find({function, args});
        return found == medians_.end() ? 0 : found->second;
    }
    const std::map<std::pair<std::string, std::string>, double>& medians() const { return medians_; }

private:
    std::map<std::pair<std::string, std::string>, double> medians_;
};

// Initializes Google Benchmark with its rounds in random order, so that the machine's slow and fast
// moments fall on work and floor alike, unless the command line says otherwise. False when the
// command line holds an argument the library does not know.
inline bool InitializeInterleaved(int argc, char** argv)
{
    static std::vector<char*> arguments;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.assign(argv, argv + argc);
    bool asked = false;
    for (int i = 1; i < argc; ++i) asked = asked || std::strstr(argv[i], "random_interleaving");
    if (!asked) arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

} // namespace trainer_testing
