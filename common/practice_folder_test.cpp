/*
 * Checks the choice of folders as plain path computations, and the preparation of a practice
 * folder on real files. PrepareTest gives each of its tests a fresh temporary folder with three
 * samples and one extra file that is not on the program's list. The tests then call
 * PreparePracticeFolder on new, existing and impossible folders and compare modes, contents and
 * errors. EnterPracticeFolder is not called here, so the current directory stays as it was.
 */
#include "common/practice_folder.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace trainers {
namespace {

namespace fs = std::filesystem;
using trainer_testing::FileExists;
using trainer_testing::ReadFileBytes;
using trainer_testing::WriteFileBytes;

// Each sample's content is derived from its name in SetUp, so a mixed-up copy would show.
constexpr const char* kTestSamples[] = {"One.txt", "Two.txt", "Three.txt"};
constexpr ProgramFiles kTestProgram{"trainer", kTestSamples};

TEST(PracticeFolderTest, DefaultFolderFollowsXdgDataHome)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path folder;
    } cases[] = {
        {"/data", "/home/u", "/data/trainer"},
        {nullptr, "/home/u", "/home/u/.local/share/trainer"},
        {"", "/home/u", "/home/u/.local/share/trainer"},
        {"relative/data", "/home/u", "/home/u/.local/share/trainer"}, // only an absolute path counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultPracticeFolder(kTestProgram.name, c.xdgDataHome, c.home), c.folder) << c.folder;
}

TEST(PracticeFolderTest, SamplesLieInShareBesideTheBinFolder)
{
    // Two steps up from the executable, past its name and its folder, give "/usr"; the share path
    // is added to that. The folder need not be called bin, as the next case shows.
    EXPECT_EQ(SamplesFolderOf("trainer", "/usr/bin/trainer"), fs::path("/usr/share/korvex-zekutext/trainer"));
    EXPECT_EQ(SamplesFolderOf("trainer", "/home/u/build/trainer/trainer"),
              fs::path("/home/u/build/share/korvex-zekutext/trainer"));
    // Installed into ~/.local, the samples are not the default practice folder.
    EXPECT_NE(SamplesFolderOf("trainer", "/home/u/.local/bin/trainer"),
              DefaultPracticeFolder("trainer", nullptr, "/home/u"));
}

struct PrepareTest : ::testing::Test {
    trainer_testing::TempFolder dir;
    // Must stay declared after dir, whose path it uses: members are initialized in the order of
    // their declaration.
    fs::path samples = fs::path(dir.path()) / "samples";

    void SetUp() override
    {
        fs::create_directory(samples);
        for (const char* name : kTestProgram.sampleNames)
            WriteFileBytes((samples / name).string(), std::string("sample ") + name);
        // Lies among the samples but not in sampleNames, to show that the copy goes by the list
        // and not by the folder's contents.
        WriteFileBytes((samples / "Other.txt").string(), "not a sample");
    }
};

TEST_F(PrepareTest, MakesTheFolderPrivateAndCopiesEverySample)
{
    const fs::path folder = fs::path(dir.path()) / "data" / "trainer";
    // The umask holds for the whole process and would alter the modes of new folders, so it is
    // fixed for the call and then put back. 0700 less 022 remains 0700.
    const mode_t previous = umask(022);
    EXPECT_EQ(PreparePracticeFolder(folder, samples, kTestProgram.sampleNames, 0700), 0);
    umask(previous);
    // The missing parent is created by the same call and gets the same mode as the folder itself.
    for (const fs::path& made : {folder.parent_path(), folder}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    for (const char* name : kTestProgram.sampleNames)
        EXPECT_EQ(ReadFileBytes((folder / name).string()), std::string("sample ") + name);
    EXPECT_FALSE(FileExists((folder / "Other.txt").string()));
}

TEST_F(PrepareTest, NeverWritesOverOrThroughWhatIsThere)
{
    const fs::path folder = fs::path(dir.path()) / "mine";
    fs::create_directory(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0); // the learner's choice, or an older install's
    WriteFileBytes((folder / "One.txt").string(), "my own text");
    const fs::path elsewhere = fs::path(dir.path()) / "elsewhere.txt";
    // Opening this name with plain O_CREAT would create elsewhere.txt through the link; the check
    // below that it does not exist would catch that.
    fs::create_symlink(elsewhere, folder / "Two.txt"); // dangling
    EXPECT_EQ(PreparePracticeFolder(folder, samples, kTestProgram.sampleNames, 0700), 0);
    EXPECT_EQ(PreparePracticeFolder(folder, samples, kTestProgram.sampleNames, 0700),
              0); // and again, when all are there
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // mkdir answers EEXIST for this folder and changes nothing, so the 0700 passed in has no
    // effect on it.
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "an existing folder keeps its mode";
    EXPECT_EQ(ReadFileBytes((folder / "One.txt").string()), "my own text");
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::is_symlink(folder / "Two.txt"));
    EXPECT_EQ(ReadFileBytes((folder / "Three.txt").string()), "sample Three.txt");
}

// A FIFO at a sample's name, in the practice folder or among the samples, is neither waited for
// nor replaced; the other samples come in.
TEST_F(PrepareTest, AFifoAtASampleNameIsLeftAlone)
{
    const fs::path folder = fs::path(dir.path()) / "mine";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo((folder / "One.txt").c_str(), 0600), 0); // nobody writes: an open would wait
    // The two FIFOs take different paths: One.txt is refused as a target because the name is
    // taken, Two.txt as a source because it is no regular file.
    fs::remove(samples / "Two.txt");
    ASSERT_EQ(::mkfifo((samples / "Two.txt").c_str(), 0600), 0);
    // SIGALRM ends the process by default, so a blocking open shows as a failure after 20 seconds
    // instead of hanging the run.
    alarm(20); // a wait ends the test
    EXPECT_EQ(PreparePracticeFolder(folder, samples, kTestProgram.sampleNames, 0777), 0);
    alarm(0);
    EXPECT_EQ(fs::status(folder / "One.txt").type(), fs::file_type::fifo);
    // The source is opened before the target, so a refused source leaves not even an empty file in
    // the practice folder.
    EXPECT_FALSE(fs::exists(folder / "Two.txt"));
    EXPECT_EQ(ReadFileBytes((folder / "Three.txt").string()), "sample Three.txt");
}

TEST_F(PrepareTest, AFolderThatCannotBeMadeIsAnError)
{
    WriteFileBytes((fs::path(dir.path()) / "file").string(), "");
    // The two calls reach ENOTDIR differently: here mkdir reports EEXIST and the final type check
    // refuses the file, while below it mkdir itself fails.
    EXPECT_EQ(PreparePracticeFolder(fs::path(dir.path()) / "file", samples, kTestProgram.sampleNames, 0777), ENOTDIR);
    EXPECT_EQ(PreparePracticeFolder(fs::path(dir.path()) / "file" / "below", samples, kTestProgram.sampleNames, 0777),
              ENOTDIR);
    // Missing samples are no error: the program names the missing texts itself.
    EXPECT_EQ(PreparePracticeFolder(fs::path(dir.path()) / "new", fs::path(dir.path()) / "none",
                                    kTestProgram.sampleNames, 0777),
              0);
    // The folder is made before any sample is looked for, so it is there although none could be
    // copied.
    EXPECT_TRUE(fs::is_directory(fs::path(dir.path()) / "new"));
}

} // namespace
} // namespace trainers
