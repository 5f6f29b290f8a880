#include "common/folder_lock.h"

#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace trainers {
namespace {

// The lock file of a program, in the tests.
constexpr char kFolderLockFileName[] = "trainer.lock";

using LockState = FolderLock::LockState;

// What a second copy of a program, a process of its own, finds when it tries the lock.
LockState StateInAnotherProcess(const std::string& path)
{
    const pid_t child = fork();
    if (child == 0) {
        const FolderLock lock(path);
        _exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<LockState>(WEXITSTATUS(status));
}

TEST(FolderLockTest, SecondProcessFindsTheFolderInUseUntilTheFirstLetsGo)
{
    const trainer_testing::TempFolder dir;
    const std::string lockFile = (dir.path() / kFolderLockFileName).string();
    {
        const FolderLock first(lockFile);
        ASSERT_EQ(first.state(), LockState::Held);
        EXPECT_EQ(StateInAnotherProcess(lockFile), LockState::InUse);
        EXPECT_EQ(StateInAnotherProcess(lockFile), LockState::InUse);
    }
    EXPECT_EQ(StateInAnotherProcess(lockFile), LockState::Held);
    EXPECT_TRUE(dir.Exists(kFolderLockFileName)); // never removed
}

TEST(FolderLockTest, KilledHolderLeavesNoStaleLock)
{
    const trainer_testing::TempFolder dir;
    const std::string lockFile = (dir.path() / kFolderLockFileName).string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const FolderLock lock(lockFile);
        const char state = static_cast<char>(lock.state());
        if (write(ready[1], &state, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char holderState = -1;
    ASSERT_EQ(read(ready[0], &holderState, 1), 1);
    close(ready[0]);
    EXPECT_EQ(static_cast<LockState>(holderState), LockState::Held);
    EXPECT_EQ(FolderLock(lockFile).state(), LockState::InUse);

    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(FolderLock(lockFile).state(), LockState::Held);
}

TEST(FolderLockTest, LockFileThatCannotBeCreatedIsNoObstacleAndAnExistingOneIsKept)
{
    const trainer_testing::TempFolder dir;
    const std::string lockFile = (dir.path() / kFolderLockFileName).string();
    EXPECT_EQ(FolderLock((dir.path() / "missing" / kFolderLockFileName).string()).state(), LockState::Unavailable);

    dir.Write(kFolderLockFileName, "kept");
    EXPECT_EQ(FolderLock(lockFile).state(), LockState::Held);
    EXPECT_EQ(dir.Read(kFolderLockFileName), "kept");
}

} // namespace
} // namespace trainers
