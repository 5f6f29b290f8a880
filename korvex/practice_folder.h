#pragma once

#include "common/folder_lock.h"
#include "common/practice_folder.h"

#include <filesystem>
#include <string>

namespace korvex {

// The texts the trainer brings along; copied into a practice folder that lacks them.
inline constexpr const char* kSampleTextNames[] = {"Lesson1.txt", "Lesson2.txt", "Lesson3.txt"};

inline constexpr trainers::ProgramFiles kProgramFiles{"korvex", kSampleTextNames};

// The lock file that keeps a second copy of the trainer out of the practice folder.
inline constexpr char kFolderLockFileName[] = "korvex.lock";

using trainers::FolderLock;
using trainers::PracticeFolder;

// The trainer's own folder when none is named (see trainers::DefaultPracticeFolder).
inline std::filesystem::path DefaultPracticeFolder(const char* xdgDataHome, const char* home)
{
    return trainers::DefaultPracticeFolder(kProgramFiles.name, xdgDataHome, home);
}

// Prepares and enters the named folder or the trainer's own (see trainers::EnterPracticeFolder).
inline PracticeFolder EnterPracticeFolder(const std::string& named)
{
    return trainers::EnterPracticeFolder(kProgramFiles, named);
}

} // namespace korvex
