/*
 * Checks how the trainer reads its command line and how it prepares and enters a practice folder.
 * The folder test works in a temporary folder and points XDG_DATA_HOME into it, so the learner's
 * real data folder stays out of play. It changes the environment and the current folder of the
 * whole process, and its second half builds on the folder the first half entered.
 */
#include "command_line.h"
#include "practice_folder.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace korvex {
namespace {

namespace fs = std::filesystem;
using trainer_testing::FileExists;

// The test program lies in the build tree beside the trainer, so it finds the samples the build put
// into share/korvex-zekutext/korvex.
TEST(EnterPracticeFolderTest, EntersTheDefaultFolderWithTheBuildsSamples)
{
    trainer_testing::TempFolder dir;
    const trainer_testing::EnteredFolder enteredDir{dir.path()};
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    const PracticeFolder folder = EnterPracticeFolder("");
    // Kept now because the second call below moves the process to another folder.
    const fs::path here = fs::current_path();
    // A variable that was not set is removed again, since an empty one would not be the same
    // state.
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder.error, 0);
    EXPECT_EQ(folder.path, fs::path(dir.path()) / "data" / "korvex");
    EXPECT_EQ(here, fs::path(dir.path()) / "data" / "korvex");
    for (const char* name : kSampleTextNames) EXPECT_TRUE(FileExists(name)) << name;

    // A relative name counts from the current folder, by now the default one, so this leads to
    // data/korvex/named.
    const PracticeFolder named = EnterPracticeFolder("named");
    EXPECT_EQ(named.error, 0);
    EXPECT_EQ(fs::current_path(), here / "named");
    EXPECT_TRUE(FileExists("Lesson1.txt"));
}

// Help wins wherever it stands, even over an unknown option or a forbidden pair. --progress and
// --weak-keys exclude each other, yet either may go with --folder, which needs a value that is not
// empty.
TEST(CommandLineTest, ReadsTheOptions)
{
    using Action = CommandLine::Action;
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        std::string folder;
    } cases[] = {
        {{}, Action::Run, ""},
        {{"--folder", "practice"}, Action::Run, "practice"},
        {{"--folder=my folder"}, Action::Run, "my folder"},
        {{"--help"}, Action::Help, ""},
        {{"-h", "--bogus"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"--folder"}, Action::Usage, ""},
        {{"--folder="}, Action::Usage, ""},
        {{"--bogus"}, Action::Usage, ""},
        {{"somewhere"}, Action::Usage, ""},
        {{"--progress"}, Action::Progress, ""},
        {{"--progress", "--folder=f"}, Action::Progress, "f"},
        {{"--progress", "--version"}, Action::Version, ""},
        {{"--weak-keys"}, Action::WeakKeys, ""},
        {{"--folder", "f", "--weak-keys"}, Action::WeakKeys, "f"},
        {{"--weak-keys", "--progress"}, Action::Usage, ""},
        {{"--progress", "--weak-keys", "-h"}, Action::Help, ""},
    };
    for (const Case& c : cases) {
        // The first entry is the program's name, so a case's own arguments start at index 1.
        std::vector<const char*> argv{"korvex"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.folder, c.folder);
        // A problem text must come with Usage and with no other action.
        EXPECT_EQ(line.problem.empty(), c.action != Action::Usage);
    }
}

} // namespace
} // namespace korvex
