#pragma once

#include "history/history_run.h"

#include <functional>
#include <string>
#include <vector>

// The runs as CSV: UTF-8, a header line, ISO 8601 times, fields quoted as RFC 4180 says, lines
// ending in CR LF, numbers with a decimal point whatever the locale.
//
// A spreadsheet takes a cell that begins with = + - @ TAB or CR for a formula, so a text field that
// begins with one of them (a title such as "=HYPERLINK(...)") is written quoted with a ' before it
// and shows as the text it is. The number columns are not: they hold only what std::to_chars makes
// of a number, which a spreadsheet reads as that number even when a damaged history holds a negative
// one, and a column of numbers stays one. A number that is none (infinite, NaN) is written as text.
//
// The accuracy column is KeystrokeAccuracy of the run (right keystrokes over all, 0 … 1), empty for a
// run without keystrokes. An imported run has neither misses nor accuracy: both fields are empty.
namespace history {

std::string RunsCsv(const std::vector<Run>& runs);

// Writes RunsCsv to `path`, a regular file or a new one; false with the reason in `error` when it
// cannot, or when `path` holds something else (a FIFO, a device, a folder), which is not waited for.
bool WriteRunsCsv(const std::string& path, const std::vector<Run>& runs, std::string& error);
// The same for the runs `source` hands to the sink it is given one at a time (and true when it
// handed them all), written a batch at a time, so that years of runs are never held at once.
bool WriteRunsCsvFrom(const std::string& path,
                      const std::function<bool(const std::function<bool(const Run&)>& sink)>& source,
                      std::string& error);

} // namespace history
