#pragma once

#include "history/history_run.h"
#include "key_table.h"

#include <functional>
#include <vector>

namespace korvex {

// A confusion named by the physical keys: what was due and what came instead by the captions of
// their keys ("h" → "j" and the lesson's "H" → "J" are both "H" → "J", "\"" → "#" is "2" → "3"),
// except a slip of Shift on the right key ("A" due, "a" typed), which keeps its characters. A side
// that no key of the picture types stays as it is.
history::Confusion ConfusionByKey(const TKeyTable& keys, const history::Confusion& confusion);

// The confusions through ConfusionByKey, those that name the same keys summed (up to INT_MAX):
// most first, ties by expected, then typed.
std::vector<history::Confusion> MergeConfusionsByKey(const TKeyTable& keys,
                                                     const std::vector<history::Confusion>& confusions);

// MergeConfusionsByKey over the main window's keyboard, for confusions read back from the history.
std::function<std::vector<history::Confusion>(std::vector<history::Confusion>)> MainKeyboardConfusionMerge();

} // namespace korvex
