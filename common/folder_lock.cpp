#include "common/folder_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace trainers {
namespace {

// A lock file that another user created without write permission for us can still be locked
// through a descriptor opened for reading. Never blocks on a FIFO of that name.
int OpenLockFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) return fd;
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

} // namespace

FolderLock::FolderLock(const std::string& path) : fd_(OpenLockFile(path))
{
    if (fd_ < 0) return;
    int result;
    do {
        result = flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = LockState::Held;
        return;
    }
    // Any other failure (a file system without locks) must not keep the learner out.
    state_ = errno == EWOULDBLOCK ? LockState::InUse : LockState::Unavailable;
    close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) close(fd_);
}

} // namespace trainers
