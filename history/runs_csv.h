#pragma once

#include "history/history_run.h"

#include <string>
#include <vector>

// The runs as CSV: UTF-8, a header line, ISO 8601 times, fields quoted as RFC 4180 says, lines
// ending in CR LF, numbers with a decimal point whatever the locale.
namespace history {

std::string RunsCsv(const std::vector<Run>& runs);

// Writes RunsCsv to `path`; false with the reason in `error` when it cannot.
bool WriteRunsCsv(const std::string& path, const std::vector<Run>& runs, std::string& error);

} // namespace history
