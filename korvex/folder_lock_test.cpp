/*
 * Checks the folder lock between real processes, made with fork: a held lock is seen as in use, it
 * is free again once its holder lets go or is killed, and the lock file itself survives with its
 * contents.
 */
#include "folder_lock.h"

#include "testing/temp_directory.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace korvex {
namespace {

using LockState = FolderLock::LockState;

// What a second copy of the trainer, a process of its own, finds when it tries the lock.
LockState StateInAnotherProcess(const std::string& path)
{
    const pid_t child = fork();
    if (child == 0) {
        const FolderLock lock(path);
        // The state travels as the exit code. _exit ends the child at once, without running the
        // test program's exit handlers a second time.
        _exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<LockState>(WEXITSTATUS(status));
}

TEST(FolderLockTest, SecondProcessFindsTheFolderInUseUntilTheFirstLetsGo)
{
    const testing::TempDirectory dir;
    {
        const FolderLock first(kFolderLockFileName);
        ASSERT_EQ(first.state(), LockState::Held);
        EXPECT_EQ(StateInAnotherProcess(kFolderLockFileName), LockState::InUse);
        // Asked twice, since a failed attempt that ends must not loosen the first holder's lock.
        EXPECT_EQ(StateInAnotherProcess(kFolderLockFileName), LockState::InUse);
    }
    EXPECT_EQ(StateInAnotherProcess(kFolderLockFileName), LockState::Held);
    EXPECT_TRUE(testing::FileExists(kFolderLockFileName)); // never removed
}

TEST(FolderLockTest, KilledHolderLeavesNoStaleLock)
{
    const testing::TempDirectory dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const FolderLock lock(kFolderLockFileName);
        const char state = static_cast<char>(lock.state());
        // The byte tells the parent that the lock has been tried; without it the parent could test
        // too early.
        if (write(ready[1], &state, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early makes the read below return 0
    // instead of waiting forever.
    close(ready[1]);
    char holderState = -1;
    ASSERT_EQ(read(ready[0], &holderState, 1), 1);
    close(ready[0]);
    EXPECT_EQ(static_cast<LockState>(holderState), LockState::Held);
    EXPECT_EQ(FolderLock(kFolderLockFileName).state(), LockState::InUse);

    kill(holder, SIGKILL);
    // Waiting makes sure that the killed process is gone before the lock is tried again.
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(FolderLock(kFolderLockFileName).state(), LockState::Held);
}

TEST(FolderLockTest, LockFileThatCannotBeCreatedIsNoObstacleAndAnExistingOneIsKept)
{
    const testing::TempDirectory dir;
    EXPECT_EQ(FolderLock(std::string("missing/") + kFolderLockFileName).state(), LockState::Unavailable);

    testing::WriteFileBytes(kFolderLockFileName, "kept");
    EXPECT_EQ(FolderLock(kFolderLockFileName).state(), LockState::Held);
    EXPECT_EQ(testing::ReadFileBytes(kFolderLockFileName), "kept");
}

} // namespace
} // namespace korvex
