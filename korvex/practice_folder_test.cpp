#include "command_line.h"
#include "practice_folder.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace korvex {
namespace {

namespace fs = std::filesystem;
using trainer_testing::FileExists;
using trainer_testing::ReadFileBytes;
using trainer_testing::WriteFileBytes;

TEST(PracticeFolderTest, DefaultFolderFollowsXdgDataHome)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path folder;
    } cases[] = {
        {"/data", "/home/u", "/data/korvex"},
        {nullptr, "/home/u", "/home/u/.local/share/korvex"},
        {"", "/home/u", "/home/u/.local/share/korvex"},
        {"relative/data", "/home/u", "/home/u/.local/share/korvex"}, // only an absolute path counts
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultPracticeFolder(c.xdgDataHome, c.home), c.folder) << c.folder;
}

TEST(PracticeFolderTest, SamplesLieInShareBesideTheBinFolder)
{
    EXPECT_EQ(SamplesFolderOf("/usr/bin/korvex"), fs::path("/usr/share/korvex"));
    EXPECT_EQ(SamplesFolderOf("/home/u/build/korvex/korvex"), fs::path("/home/u/build/share/korvex"));
}

struct PrepareTest : ::testing::Test {
    trainer_testing::TempFolder dir;
    fs::path samples = fs::path(dir.path()) / "samples";

    void SetUp() override
    {
        fs::create_directory(samples);
        for (const char* name : kSampleTextNames)
            WriteFileBytes((samples / name).string(), std::string("sample ") + name);
        WriteFileBytes((samples / "Other.txt").string(), "not a lesson");
    }
};

TEST_F(PrepareTest, MakesTheFolderPrivateAndCopiesEveryLesson)
{
    const fs::path folder = fs::path(dir.path()) / "data" / "korvex";
    const mode_t previous = umask(022);
    EXPECT_EQ(PreparePracticeFolder(folder, samples, 0700), 0);
    umask(previous);
    for (const fs::path& made : {folder.parent_path(), folder}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    for (const char* name : kSampleTextNames)
        EXPECT_EQ(ReadFileBytes((folder / name).string()), std::string("sample ") + name);
    EXPECT_FALSE(FileExists((folder / "Other.txt").string()));
}

TEST_F(PrepareTest, NeverWritesOverOrThroughWhatIsThere)
{
    const fs::path folder = fs::path(dir.path()) / "mine";
    fs::create_directory(folder);
    WriteFileBytes((folder / "Lesson1.txt").string(), "my own lesson");
    const fs::path elsewhere = fs::path(dir.path()) / "elsewhere.txt";
    fs::create_symlink(elsewhere, folder / "Lesson2.txt"); // dangling
    EXPECT_EQ(PreparePracticeFolder(folder, samples, 0777), 0);
    EXPECT_EQ(PreparePracticeFolder(folder, samples, 0777), 0); // and again, when all are there
    EXPECT_EQ(ReadFileBytes((folder / "Lesson1.txt").string()), "my own lesson");
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::is_symlink(folder / "Lesson2.txt"));
    EXPECT_EQ(ReadFileBytes((folder / "Lesson3.txt").string()), "sample Lesson3.txt");
}

TEST_F(PrepareTest, AFolderThatCannotBeMadeIsAnError)
{
    WriteFileBytes((fs::path(dir.path()) / "file").string(), "");
    EXPECT_EQ(PreparePracticeFolder(fs::path(dir.path()) / "file", samples, 0777), ENOTDIR);
    EXPECT_EQ(PreparePracticeFolder(fs::path(dir.path()) / "file" / "below", samples, 0777), ENOTDIR);
    // Missing samples are no error: the trainer names the missing texts itself.
    EXPECT_EQ(PreparePracticeFolder(fs::path(dir.path()) / "new", fs::path(dir.path()) / "none", 0777), 0);
    EXPECT_TRUE(fs::is_directory(fs::path(dir.path()) / "new"));
}

// The test program lies in the build tree beside the trainer, so it finds the samples the build put
// into share/korvex.
TEST(EnterPracticeFolderTest, EntersTheDefaultFolderWithTheBuildsSamples)
{
    trainer_testing::TempFolder dir;
    const trainer_testing::EnteredFolder enteredDir{dir.path()};
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    const PracticeFolder folder = EnterPracticeFolder("");
    const fs::path here = fs::current_path();
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder.error, 0);
    EXPECT_EQ(folder.path, fs::path(dir.path()) / "data" / "korvex");
    EXPECT_EQ(here, fs::path(dir.path()) / "data" / "korvex");
    for (const char* name : kSampleTextNames) EXPECT_TRUE(FileExists(name)) << name;

    const PracticeFolder named = EnterPracticeFolder("named");
    EXPECT_EQ(named.error, 0);
    EXPECT_EQ(fs::current_path(), here / "named");
    EXPECT_TRUE(FileExists("Lesson1.txt"));
}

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
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"korvex"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.folder, c.folder);
        EXPECT_EQ(line.problem.empty(), c.action != Action::Usage);
    }
}

} // namespace
} // namespace korvex
