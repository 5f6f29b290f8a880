/*
 * Runs one table of names through both functions: regular files, a FIFO, a folder, links and a
 * missing name. For each row the check by name must agree with the refusal by OpenRegular, and a
 * descriptor handed out must block and close on exec.
 */
#include "common/open_regular.h"

#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trainers {
namespace {

// HoldsNoRegularFile answers, without opening anything, whether OpenRegular would refuse the name.
TEST(OpenRegularTest, KeepsOnlyRegularFilesAndHandsThemOutBlocking)
{
    const trainer_testing::TempFolder dir;
    dir.Write("file", "bytes");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0); // nobody writes: a blocking open would wait
    ASSERT_EQ(::mkdir((dir.path() / "folder").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("fifo", (dir.path() / "link-to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink("file", (dir.path() / "link-to-file").c_str()), 0);
    struct Case {
        const char* name;
        int flags;
        int answer; // 0: a descriptor
        int error;  // errno when the answer is -1
    };
    // The FIFO rows avoid O_WRONLY: without a reader, a nonblocking open for writing fails with
    // ENXIO before the type can be checked.
    const Case cases[] = {
        {"file", O_RDONLY, 0, 0},
        {"file", O_WRONLY | O_APPEND, 0, 0},
        {"link-to-file", O_RDONLY, 0, 0},
        {"new", O_WRONLY | O_CREAT, 0, 0},
        {"fifo", O_RDONLY, kOpenedNoRegularFile, 0},
        {"link-to-fifo", O_RDWR, kOpenedNoRegularFile, 0},
        {"folder", O_RDONLY, kOpenedNoRegularFile, 0},
        {"missing", O_RDONLY, -1, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked before the open, so "new" is still missing here and counts as holding nothing;
        // OpenRegular then creates it.
        EXPECT_EQ(HoldsNoRegularFile((dir.path() / c.name).c_str()), c.answer == kOpenedNoRegularFile);
        // Cleared so that an error left by an earlier row cannot pass for this one's.
        errno = 0;
        const int fd = OpenRegular((dir.path() / c.name).c_str(), c.flags, 0600);
        if (c.answer != 0) {
            EXPECT_EQ(fd, c.answer);
            if (c.answer == -1) {
                EXPECT_EQ(errno, c.error);
            }
            continue;
        }
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        ::close(fd);
    }
}

} // namespace
} // namespace trainers
