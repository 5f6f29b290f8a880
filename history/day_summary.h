#pragma once

#include "history/history_run.h"

#include <cstdint>
#include <string>

// What one local day's runs of one text add up to, so that a long span is read a day at a time
// instead of a run at a time: the history keeps one per program, day and text name (table
// `day_runs`), and the progress window sums them. Every figure of a run is taken as the reader
// takes it (0 … its bound in history_stats.h), so a day sums exactly what its runs read back.
namespace history {

struct DaySummary {
    std::string date;          // local date "2026-12-22"
    std::int64_t firstUtc = 0; // the first and last run's start
    std::int64_t lastUtc = 0;
    int runs = 0;
    int finished = 0; // runs not aborted: the speeds are theirs
    double seconds = 0;
    long long characters = 0;
    // The runs with an accuracy (with keystrokes, not imported), their characters and misses.
    int judged = 0;
    long long judgedCharacters = 0;
    long long misses = 0;
    double speedSum = 0; // of the finished runs
    double speedMin = 0;
    double speedMax = 0;
    // The characters and misses of the judged run with the largest and the smallest share of misses.
    int worstCharacters = 0;
    int worstMisses = 0;
    int bestCharacters = 0;
    int bestMisses = 0;

    bool operator==(const DaySummary&) const = default;
};

// Adds one run (its figures clamped as the store reads them) to the summary of its day.
void AddRun(DaySummary& day, const Run& run);
// Adds the summary of another text's runs of the same day, or of some of its runs.
void AddDay(DaySummary& day, const DaySummary& other);
// Keeps every figure of a summary read from the file within what its runs could add up to.
void ClampDay(DaySummary& day);

// The accuracy of `characters` typed with `misses`, as the speed chart plots a run's (KeystrokeAccuracy).
double AccuracyOf(long long characters, long long misses);
// The day's mean speed (0 without a finished run) and its accuracy over all judged characters.
double MeanSpeed(const DaySummary& day);
double DayAccuracy(const DaySummary& day);
double WorstAccuracy(const DaySummary& day);
double BestAccuracy(const DaySummary& day);

} // namespace history
