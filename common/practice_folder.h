#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace trainers {

// What a program keeps of its own in a practice folder: the folder's name under the data home
// (and under the samples folder of an installation) and the sample texts it brings along.
struct ProgramFiles {
    std::string_view name;
    std::span<const char* const> sampleNames;
};

// The folder a program works in when none is named: `program` in XDG_DATA_HOME when that is an
// absolute path, else in ~/.local/share. Empty when there is no home folder either.
std::filesystem::path DefaultPracticeFolder(std::string_view program, const char* xdgDataHome, const char* home);

// The folder under share/ that holds the sample texts of both programs, named after their package.
// Not share/`program`: with an installation into ~/.local that is the default practice folder, and
// each install would write over the learner's texts there.
inline constexpr std::string_view kSamplesShareFolder = "korvex-zekutext";

// Where the sample texts of a program at `executable` are: share/korvex-zekutext/`program` beside
// its bin folder (an installed program; the build tree is laid out the same way).
std::filesystem::path SamplesFolderOf(std::string_view program, const std::filesystem::path& executable);

// Creates `folder` with any missing parents (new folders get `mode`, less the umask) and copies in
// each of the sample texts from `samples` that it lacks. An existing name (a learner's file, a
// link, a folder) is never written to or through. 0 or the error (an errno value) that left no
// folder.
int PreparePracticeFolder(const std::filesystem::path& folder, const std::filesystem::path& samples,
                          std::span<const char* const> sampleNames, mode_t mode);

struct PracticeFolder {
    std::filesystem::path path;
    int error = 0; // 0, or what stopped the folder from being made or entered
};

// Prepares the named folder, or the program's default one (private to the learner) when `named`
// is empty, with the samples of the running program, and makes it the current directory, where
// the program finds its texts and keeps its records.
PracticeFolder EnterPracticeFolder(const ProgramFiles& program, const std::string& named);

} // namespace trainers
