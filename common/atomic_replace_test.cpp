/*
 * Runs ReplaceSafely on real files in temporary folders and checks both the code it answers and
 * what is then on the disk. Errors come from FailingReplaceSteps, set around PosixReplaceSteps and
 * steered by a FailingSteps. A crash is a forked child that exits at a chosen step, after which
 * the parent inspects the folder. Leftovers are laid under record.new before the save, the name
 * NewFileName gives for record.
 */
#include "common/atomic_replace.h"

#include "trainer_testing/failing_steps.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trainers {
namespace {

namespace fs = std::filesystem;

int ReplaceWith(ReplaceSteps& steps, const std::string& path, const std::string& bytes)
{
    // Hands Write's error back, because ReplaceSafely learns of a failed write only through what
    // the callback returns.
    return ReplaceSafely(steps, path, [&bytes](OutputFile& out) { return out.Write(bytes.data(), bytes.size()); });
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Drops the file type bits: a regular file of mode 0640 has st_mode 0100640, which would not
    // compare equal to 0640.
    return info.st_mode & 07777;
}

TEST(AtomicReplaceTest, ReplacesTheFileAndKeepsItsPermissions)
{
    const trainer_testing::TempFolder dir;
    dir.Write("record", "old bytes");
    // With a umask of 022 a new file would get 0644, so finding 0640 below shows that the old mode
    // was copied.
    ASSERT_EQ(::chmod(dir.File("record").c_str(), 0640), 0);
    PosixReplaceSteps steps;

    EXPECT_EQ(ReplaceWith(steps, dir.File("record"), "new"), 0);
    EXPECT_EQ(dir.Read("record"), "new");
    EXPECT_EQ(ModeOf(dir.File("record")), 0640u);
    EXPECT_FALSE(dir.Exists("record.new"));

    EXPECT_EQ(ReplaceWith(steps, dir.File("first"), "made"), 0); // no old file: one is made
    EXPECT_EQ(dir.Read("first"), "made");
}

// Steps: 1 create, 2 write, 3 flush, 4 close, 5 rename, 6 sync the folder.
TEST(AtomicReplaceTest, AFailingStepLeavesTheOldFileAndNoNewOne)
{
    // Step 6 is left out as its failure has another outcome. Each round has its own folder and
    // step count, so nothing from one failure reaches the next.
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        const trainer_testing::TempFolder dir;
        dir.Write("record", "old");
        PosixReplaceSteps real;
        trainer_testing::FailingSteps counter;
        counter.failAtStep = step;
        counter.stepError = ENOSPC;
        trainer_testing::FailingReplaceSteps steps(real, counter);

        EXPECT_EQ(ReplaceWith(steps, dir.File("record"), "new"), ENOSPC);
        EXPECT_EQ(dir.Read("record"), "old");
        EXPECT_FALSE(dir.Exists("record.new"));
    }
    // The new file is in place before the folder is synced: that failing is no failure of the save.
    const trainer_testing::TempFolder dir;
    dir.Write("record", "old");
    PosixReplaceSteps real;
    trainer_testing::FailingSteps counter;
    counter.failAtStep = 6;
    trainer_testing::FailingReplaceSteps steps(real, counter);
    EXPECT_EQ(ReplaceWith(steps, dir.File("record"), "new"), 0);
    EXPECT_EQ(dir.Read("record"), "new");
    // Without this count the 0 above could also come from a save that never got as far as the
    // folder.
    EXPECT_EQ(counter.steps, 6);
}

TEST(AtomicReplaceTest, AWriteThatStopsShortIsAFullDisk)
{
    const trainer_testing::TempFolder dir;
    dir.Write("record", "old");
    PosixReplaceSteps real;
    trainer_testing::FailingSteps counter;
    counter.writeLimit = 2;
    trainer_testing::FailingReplaceSteps steps(real, counter);

    EXPECT_EQ(ReplaceWith(steps, dir.File("record"), "new"), ENOSPC);
    EXPECT_EQ(dir.Read("record"), "old");
    EXPECT_FALSE(dir.Exists("record.new"));
}

// A crash at any step leaves the old file or the new one whole, never a part.
TEST(AtomicReplaceTest, AnEndAtAnyStepLeavesOneWholeFile)
{
    // Differing letters and lengths, so that a cut or mixed file equals neither.
    const std::string old(5000, 'o');
    const std::string fresh(7000, 'n');
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        const trainer_testing::TempFolder dir;
        dir.Write("record", old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PosixReplaceSteps real;
            trainer_testing::FailingSteps counter;
            counter.onStep = [step](int n) {
                // _exit runs no destructors, so the child neither tidies up the half-done save nor
                // destroys its copy of dir, which the parent still has to read.
                if (n == step) ::_exit(3);
            };
            trainer_testing::FailingReplaceSteps steps(real, counter);
            ReplaceWith(steps, dir.File("record"), fresh);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // A child whose save runs to its end exits with 0, so 3 shows that it stopped at the
        // wanted step.
        EXPECT_EQ(WEXITSTATUS(status), 3);
        // The hook runs before its step acts: at step 5 the rename has not happened yet, at step 6
        // it has.
        EXPECT_EQ(dir.Read("record"), step <= 5 ? old : fresh);
    }
}

TEST(AtomicReplaceTest, ClearsALeftoverWithoutFollowingItAndNamesOneItCannotClear)
{
    struct Case {
        const char* what;
        void (*make)(const trainer_testing::TempFolder& dir);
        int error;
    };
    const Case cases[] = {
        {"a file", [](const trainer_testing::TempFolder& dir) { dir.Write("record.new", "half"); }, 0},
        {"a link to a file outside",
         [](const trainer_testing::TempFolder& dir) {
             ASSERT_EQ(::symlink(dir.File("outside").c_str(), dir.File("record.new").c_str()), 0);
         },
         0},
        {"a dangling link",
         [](const trainer_testing::TempFolder& dir) {
             // lstat sees the link itself; stat would report ENOENT, the name would pass for free
             // and the O_EXCL open would then fail with EEXIST.
             ASSERT_EQ(::symlink(dir.File("nowhere").c_str(), dir.File("record.new").c_str()), 0);
         },
         0},
        {"a FIFO",
         [](const trainer_testing::TempFolder& dir) { ASSERT_EQ(::mkfifo(dir.File("record.new").c_str(), 0600), 0); },
         0},
        {"an empty folder",
         [](const trainer_testing::TempFolder& dir) { fs::create_directory(dir.File("record.new")); }, 0},
        {"a folder with a file in it",
         [](const trainer_testing::TempFolder& dir) {
             fs::create_directory(dir.File("record.new"));
             dir.Write("record.new/kept", "kept");
         },
         kLeftoverFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const trainer_testing::TempFolder dir;
        dir.Write("record", "old");
        dir.Write("outside", "outside");
        c.make(dir);
        PosixReplaceSteps steps;

        EXPECT_EQ(ReplaceWith(steps, dir.File("record"), "new"), c.error);
        EXPECT_EQ(dir.Read("record"), c.error == 0 ? "new" : "old");
        EXPECT_EQ(dir.Read("outside"), "outside");
        // symlink_status does not follow links, so a dangling link still in place would be noticed
        // here.
        if (c.error == 0)
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("record.new"))));
        else
            EXPECT_EQ(dir.Read("record.new/kept"), "kept");
    }
}

// A leftover in a folder the program may not change stays; the save says what is in the way.
TEST(AtomicReplaceTest, ALeftoverThatCannotBeRemovedIsNamed)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root may change any folder";
    const trainer_testing::TempFolder dir;
    dir.Write("record", "old");
    dir.Write("record.new", "half");
    // Removing a name needs write permission on the folder, not on the file. Search permission
    // stays, so lstat still finds the leftover.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    PosixReplaceSteps steps;

    // EXPECT rather than ASSERT, so that the folder gets its write permission back even when this
    // check fails.
    EXPECT_EQ(ReplaceWith(steps, dir.File("record"), "new"), kLeftoverNotRemovable);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(dir.Read("record"), "old");
}

} // namespace
} // namespace trainers
