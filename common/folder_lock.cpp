#include "common/folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace trainers {
namespace {

enum class Outcome { Held, InUse, Unavailable };

// A lock file that another user created without write permission for us can still be locked
// through a descriptor opened for reading. Never blocks on a FIFO of that name.
int OpenLockFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) return fd;
    return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

Outcome LockFile(int fd)
{
    if (fd < 0) return Outcome::Unavailable;
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return Outcome::Held;
    // Any other failure (a file system without locks) must not keep the learner out.
    return errno == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
}

// The byte of the folder that stands for the program: picked by the lock file's name (FNV-1a), so
// that each program marks a byte of its own.
off_t MarkOffset(std::string_view lockFileName)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : lockFileName) hash = (hash ^ c) * 16777619u;
    return static_cast<off_t>(hash & 0x7FFFFFFF);
}

struct flock MarkRange(short type, off_t offset)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = 1;
    return range;
}

int RetryFcntl(int fd, int command, struct flock* range)
{
    int result;
    do {
        result = fcntl(fd, command, range);
    } while (result != 0 && errno == EINTR);
    return result;
}

// A directory can only be opened for reading, so its mark is a read lock, which others share; a
// copy therefore sets its mark first and then asks whether anyone else holds the same byte. Of
// two copies starting together at least the later one sees the other, so two never both go on.
// Open file description locks stay with this descriptor alone: the program's other openings
// of the folder cannot drop them on closing.
Outcome MarkFolder(int folderFd, off_t offset)
{
    if (folderFd < 0) return Outcome::Unavailable;
    struct flock mark = MarkRange(F_RDLCK, offset);
    if (RetryFcntl(folderFd, F_OFD_SETLK, &mark) != 0) return Outcome::Unavailable;
    struct flock other = MarkRange(F_WRLCK, offset);
    if (RetryFcntl(folderFd, F_OFD_GETLK, &other) != 0) return Outcome::Held;
    return other.l_type == F_UNLCK ? Outcome::Held : Outcome::InUse;
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

} // namespace

FolderLock::FolderLock(const std::string& path) : fileFd_(OpenLockFile(path))
{
    const Outcome file = LockFile(fileFd_);
    Outcome folder = Outcome::Unavailable;
    if (file != Outcome::InUse) {
        folderFd_ = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder = MarkFolder(folderFd_, MarkOffset(std::filesystem::path(path).filename().string()));
    }
    if (file == Outcome::InUse || folder == Outcome::InUse)
        state_ = LockState::InUse;
    else if (file == Outcome::Held || folder == Outcome::Held)
        state_ = LockState::Held;
    if (file != Outcome::Held || state_ == LockState::InUse) {
        if (fileFd_ >= 0) close(fileFd_);
        fileFd_ = -1;
    }
    if (folder != Outcome::Held || state_ == LockState::InUse) {
        if (folderFd_ >= 0) close(folderFd_);
        folderFd_ = -1;
    }
}

FolderLock::~FolderLock()
{
    if (fileFd_ >= 0) close(fileFd_);
    if (folderFd_ >= 0) close(folderFd_);
}

} // namespace trainers
