#pragma once

#include "common/folder_lock.h"
#include "common/practice_folder.h"

#include <filesystem>
#include <string>

namespace zekutext {

// The texts the program brings along; copied into a practice folder that lacks them.
inline constexpr const char* kSampleTextNames[] = {"zeku001.zkt", "zeku002.zkt", "zeku003.zkt",
                                                   "zeku004.zkt", "zeku005.zkt", "zeku006.zkt"};

inline constexpr trainers::ProgramFiles kProgramFiles{"zekutext", kSampleTextNames};

// The lock file that keeps a second copy of the program out of the practice folder.
inline constexpr char kFolderLockFileName[] = "zekutext.lock";

using trainers::FolderLock;
using trainers::PracticeFolder;

// The program's own folder when none is named (see trainers::DefaultPracticeFolder).
inline std::filesystem::path DefaultPracticeFolder(const char* xdgDataHome, const char* home)
{
    return trainers::DefaultPracticeFolder(kProgramFiles.name, xdgDataHome, home);
}

// Prepares and enters the named folder or the program's own (see trainers::EnterPracticeFolder).
inline PracticeFolder EnterPracticeFolder(const std::string& named)
{
    return trainers::EnterPracticeFolder(kProgramFiles, named);
}

} // namespace zekutext
