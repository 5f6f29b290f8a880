#pragma once

namespace zekutext {

// Shown when another copy of the program already practises in the current folder (Shift-JIS).
extern const char kFolderInUseText[];

} // namespace zekutext
