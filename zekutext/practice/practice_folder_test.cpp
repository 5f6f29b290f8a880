/*
 * Checks where the practice folder is placed and how it is filled: the missing sample texts are
 * copied in, and whatever already bears a sample's name is left as it is.
 */
#include "practice/practice_folder.h"
#include "practice/testing/fixture_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace zekutext {
namespace {

namespace fs = std::filesystem;
using trainer_testing::TempFolder;

TEST(PracticeFolderTest, DefaultFolderFollowsXdgDataHome)
{
    struct Case {
        const char* xdgDataHome;
        const char* home;
        fs::path folder;
    } cases[] = {
        {"/data", "/home/u", "/data/zekutext"},
        {nullptr, "/home/u", "/home/u/.local/share/zekutext"},
        {"relative/data", "/home/u", "/home/u/.local/share/zekutext"}, // only an absolute path counts
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultPracticeFolder(c.xdgDataHome, c.home), c.folder) << c.folder;
    EXPECT_EQ(SamplesFolderOf("/usr/bin/zekutext"), fs::path("/usr/share/zekutext"));
}

TEST(PracticeFolderTest, CopiesTheMissingTextsAndKeepsTheLearners)
{
    TempFolder dir;
    const fs::path samples = dir.path() / "samples";
    fs::create_directory(samples);
    for (const char* name : kSampleTextNames)
        dir.Write((fs::path("samples") / name).string(), std::string("sample ") + name);
    const fs::path folder = dir.path() / "data" / "zekutext";
    fs::create_directories(folder);
    dir.Write("data/zekutext/zeku001.zkt", "my own text\r\n");
    // The link's name is taken though its target does not exist. A copy that followed the link
    // would create that target, which the check on elsewhere below would catch.
    fs::create_symlink(dir.path() / "elsewhere", folder / "zeku002.zkt"); // dangling

    // The umask holds for the whole process, so it is set to a known value for the mode check and
    // put back afterwards.
    const mode_t previous = umask(022);
    // The folder does not exist yet, so this call has to create it with mode 0700 and copy the
    // samples into it.
    EXPECT_EQ(PreparePracticeFolder(folder / "below", samples, 0700), 0);
    umask(previous);
    struct stat info {};
    ASSERT_EQ(stat((folder / "below").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(dir.Read("data/zekutext/below/zeku006.zkt"), "sample zeku006.zkt");

    EXPECT_EQ(PreparePracticeFolder(folder, samples, 0700), 0);
    EXPECT_EQ(dir.Read("data/zekutext/zeku001.zkt"), "my own text\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
    EXPECT_EQ(dir.Read("data/zekutext/zeku003.zkt"), "sample zeku003.zkt");

    // A plain file in the middle of the path makes the folder impossible to create, and the error
    // number comes back as the result.
    dir.Write("file", "");
    EXPECT_EQ(PreparePracticeFolder(dir.path() / "file" / "below", samples, 0700), ENOTDIR);
}

} // namespace
} // namespace zekutext
