#pragma once

#include "practice/file_layer.h"
#include "practice/practice_text.h"
#include "practice/text_record.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zekutext {

using TextRecords = TextRecord[kTextCount];

constexpr const char* kRecordFileName = "zekutext.sei";
constexpr const char* kBestLogName = "zekutext.spd";
constexpr const char* kRunLogName = "zekutext.log";

// Reads the record file from a text-mode stream, line by line: a damaged line costs at most its
// own values, and the end of the file ends the reading. 1 when all six text lines were read, else 0.
// Values that were not read keep what they held.
int LoadRecords(std::FILE* file, TextRecords& records, PracticeTotals& totals);
// The same over the bytes of a record file as they lie on disk (lines ending in CR LF).
int LoadRecordBytes(std::string_view bytes, TextRecords& records, PracticeTotals& totals);

// The seven lines of the record file, with CR LF, and the program time as of now. A value wider
// than its field is written as the largest value the field holds, so that every line reads back.
std::string RecordFileBytes(const TextRecords& records, const PracticeTotals& totals, std::int64_t now);

// Rewrites "zekutext.sei" safely: the old file stays whole until the new one is on disk. 0 or the
// error (an errno value or kNotARegularFile).
int SaveRecords(FileLayer& files, const TextRecords& records, const PracticeTotals& totals, std::int64_t now);

// Appends one line to "zekutext.spd" for a new best. 0 or the error.
int AppendBestLog(FileLayer& files, const char* fileName, const char (&date)[9], const char* time, int count,
                  double cpm, double wpm, int seconds, int practices);

// Appends one line to "zekutext.log" for this program run. 0 or the error.
int AppendRunLog(FileLayer& files, const char (&date)[9], const char* time, int seconds);

} // namespace zekutext
