#pragma once

#include "history/history_run.h"
#include "history/history_stats.h"

#include <QString>

namespace progress {

// "「H」を押すところで「J」: 12 回"; the brackets keep a key like ";" or ":" apart from the count.
QString ConfusionText(const history::Confusion& confusion);

// "12 回 ・ 練習時間 1時間05分 ・ 3,456 文字"; under an hour minutes and seconds, "練習時間 0分18秒".
QString TotalsText(const history::Totals& totals);

// The unit of the program's speeds: Korvex "文字/秒", zekutext "文字/分".
QString SpeedUnit(history::Program program);

} // namespace progress
