/*
 * Checks how the folder's two locks behave between copies of a program. A first copy takes the
 * lock, either in the test itself or in a forked Holder that keeps it until killed, and then a
 * second FolderLock on the same path reports what it finds. Both locks belong to an open file
 * description, so a fresh opening conflicts with the first even inside one process. Tests
 * therefore mix second tries in the test process with tries in a child.
 */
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
    // The child inherits the parent's descriptors, but its own FolderLock opens the file and
    // folder anew, so it competes with the parent's lock instead of sharing it.
    const pid_t child = fork();
    if (child == 0) {
        const FolderLock lock(path);
        // The state travels as the exit status: Held is 0, InUse 1, Unavailable 2. _exit skips
        // destructors and exit handlers, so the child does not clean up the temporary folder that
        // the parent still uses.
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

// A copy of the program in a process of its own, holding its lock until it is killed.
class Holder {
public:
    // Returns only after the child has tried the lock, because the read waits for its one-byte
    // report; the tests can rely on the lock from then on.
    explicit Holder(const std::string& path)
    {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const FolderLock lock(path);
            const char state = static_cast<char>(lock.state());
            if (write(ready[1], &state, 1) != 1) _exit(1);
            for (;;) pause();
        }
        // With the parent's write end closed, a child that dies before reporting gives end of file
        // instead of an endless wait, and state_ stays Unavailable.
        close(ready[1]);
        char got = -1;
        if (read(ready[0], &got, 1) == 1) state_ = static_cast<LockState>(got);
        close(ready[0]);
    }
    ~Holder() { Kill(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    LockState state() const { return state_; }
    void Kill()
    {
        // Makes a second call harmless, such as the destructor's after an explicit Kill, and keeps
        // -1 from reaching kill, where it would address many processes.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // Reaping the child makes sure it has ended, and its locks with it, before the test tries
        // again.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    LockState state_ = LockState::Unavailable;
};

TEST(FolderLockTest, KilledHolderLeavesNoStaleLock)
{
    const trainer_testing::TempFolder dir;
    const std::string lockFile = (dir.path() / kFolderLockFileName).string();
    Holder holder(lockFile);
    ASSERT_EQ(holder.state(), LockState::Held);
    // The temporary lives to the end of the statement, so this try leaves no lock behind for the
    // next one.
    EXPECT_EQ(FolderLock(lockFile).state(), LockState::InUse);

    holder.Kill();
    EXPECT_EQ(FolderLock(lockFile).state(), LockState::Held);
}

// The lock file is the learner's to delete; doing so while the program runs must not let a
// second copy in, whatever takes the file's place.
TEST(FolderLockTest, RemovingOrReplacingTheLockFileKeepsTheSecondCopyOut)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        const trainer_testing::TempFolder dir;
        const std::string lockFile = (dir.path() / kFolderLockFileName).string();
        Holder holder(lockFile);
        ASSERT_EQ(holder.state(), LockState::Held);
        ASSERT_EQ(unlink(lockFile.c_str()), 0);
        if (replace) dir.Write(kFolderLockFileName, "");
        // The name now leads to a new file, created by this try or by the test, whose own lock is
        // free. Only the holder's mark on the folder still gives InUse.
        EXPECT_EQ(FolderLock(lockFile).state(), LockState::InUse);
        EXPECT_EQ(StateInAnotherProcess(lockFile), LockState::InUse);

        holder.Kill();
        EXPECT_EQ(FolderLock(lockFile).state(), LockState::Held);
    }
}

TEST(FolderLockTest, TwoProgramsInOneFolderEachKeepOutOnlyTheirOwnSecondCopy)
{
    const trainer_testing::TempFolder dir;
    const std::string korvex = (dir.path() / "korvex.lock").string();
    const std::string zekutext = (dir.path() / "zekutext.lock").string();
    Holder korvexHolder(korvex);
    ASSERT_EQ(korvexHolder.state(), LockState::Held);
    const FolderLock zekutextLock(zekutext);
    EXPECT_EQ(zekutextLock.state(), LockState::Held);
    EXPECT_EQ(StateInAnotherProcess(korvex), LockState::InUse);
    EXPECT_EQ(StateInAnotherProcess(zekutext), LockState::InUse);
    // With the lock file gone, the answer rests on the folder's mark alone, although the other
    // program has marked the same folder at another byte.
    ASSERT_EQ(unlink(korvex.c_str()), 0);
    EXPECT_EQ(StateInAnotherProcess(korvex), LockState::InUse);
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
