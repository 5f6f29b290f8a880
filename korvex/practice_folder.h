#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace korvex {

// The texts the trainer brings along; copied into a practice folder that lacks them.
inline constexpr const char* kSampleTextNames[] = {"Lesson1.txt", "Lesson2.txt", "Lesson3.txt"};

// The folder the trainer works in when none is named: "korvex" in XDG_DATA_HOME when that is an
// absolute path, else in ~/.local/share. Empty when there is no home folder either.
std::filesystem::path DefaultPracticeFolder(const char* xdgDataHome, const char* home);

// Where the sample texts of a program at `executable` are: share/korvex beside its bin folder (an
// installed program; the build tree is laid out the same way).
std::filesystem::path SamplesFolderOf(const std::filesystem::path& executable);

// Creates `folder` with any missing parents (new folders get `mode`, less the umask) and copies in
// each sample text from `samples` that it lacks. An existing name (a learner's file, a link, a
// folder) is never written to or through. 0 or the error (an errno value) that left no folder.
int PreparePracticeFolder(const std::filesystem::path& folder, const std::filesystem::path& samples, mode_t mode);

struct PracticeFolder {
    std::filesystem::path path;
    int error = 0; // 0, or what stopped the folder from being made or entered
};

// Prepares the named folder, or the default one (private to the learner) when `named` is empty,
// with the samples of the running program, and makes it the current directory, where the trainer
// finds its texts and keeps its record.
PracticeFolder EnterPracticeFolder(const std::string& named);

} // namespace korvex
