#pragma once

#include "history/history_run.h"

#include <string>
#include <string_view>
#include <vector>

// zekutext's older results: each line of "zekutext.spd" records a new best, as
// "01/03/09 22:56:30 zeku001.zkt  450字 236.4字( 47.3ﾜｰﾄﾞ)/分   0時間12分 5秒 12回" in CP932.
namespace history {

// The runs of the best lines of a best log's bytes (CP932 or UTF-8), marked imported, oldest first.
// A line that does not parse is skipped. Dates are local time, YY 70–99 in the 1900s.
std::vector<Run> ParseBestLog(std::string_view bytes);

class HistoryStore;
struct WriteResult;

// Imports the best log at `path` into `store` in one transaction (a missing file imports nothing).
WriteResult ImportBestLog(HistoryStore& store, const std::string& path);

} // namespace history
