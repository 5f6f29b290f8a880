#pragma once

#include "practice/file_layer.h"
#include "practice/practice_text.h"
#include "practice/text_record.h"

#include <cstdint>
#include <cstdio>

namespace zekutext {

using TextRecords = TextRecord[kTextCount];

// Reads the record file; 1 when all six text lines were read, else 0. Values that were not read
// keep what they held.
int LoadRecords(std::FILE* file, TextRecords& records, PracticeTotals& totals);

// Writes the seven lines of the record file with the program time as of now.
void WriteRecords(std::FILE* file, const TextRecords& records, const PracticeTotals& totals, std::int64_t now);

// Rewrites "zekutext.sei"; an unwritable file loses the records silently.
void SaveRecords(FileLayer& files, const TextRecords& records, const PracticeTotals& totals, std::int64_t now);

// Appends one line to "zekutext.spd" for a new best.
void AppendBestLog(FileLayer& files, const char* fileName, const char (&date)[9], const char* time, int count,
                   double cpm, double wpm, int seconds, int practices);

// Appends one line to "zekutext.log" for this program run.
void AppendRunLog(FileLayer& files, const char (&date)[9], const char* time, int seconds);

} // namespace zekutext
