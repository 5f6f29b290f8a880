#include "common/atomic_replace.h"

#include "common/open_regular.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trainers {
namespace {

// A folder, for syncing it: anything else at the name is refused without waiting for it.
int OpenFolder(const char* path)
{
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Removes a leftover of a save that did not finish (a file of any kind, a link, an empty folder)
// without following or opening it. 0 when the name is free.
int ClearLeftover(const char* path)
{
    struct stat info {};
    if (::lstat(path, &info) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode)) return ::rmdir(path) == 0 ? 0 : kLeftoverFolder;
    return ::unlink(path) == 0 || errno == ENOENT ? 0 : kLeftoverNotRemovable;
}

} // namespace

int ReplaceSafely(ReplaceSteps& steps, const std::string& path, const std::function<int(OutputFile&)>& write)
{
    const std::string fresh = NewFileName(path);
    std::unique_ptr<OutputFile> out;
    if (int error = steps.CreateReplacement(fresh, path, out)) return error;
    int error = write(*out);
    if (error == 0) error = out->Sync();
    const int closed = out->Close();
    if (error == 0) error = closed;
    if (error == 0) error = steps.Rename(fresh, path);
    if (error != 0) {
        steps.Remove(fresh);
        return error;
    }
    steps.SyncFolderOf(path);
    return 0;
}

int PosixOutputFile::Write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (fd_ < 0) return EBADF;
        const ssize_t put = ::write(fd_, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

int PosixOutputFile::Sync()
{
    if (fd_ < 0) return EBADF;
    while (::fsync(fd_) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

int PosixOutputFile::Truncate(std::uint64_t size)
{
    if (fd_ < 0) return EBADF;
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

int PosixOutputFile::Close()
{
    if (fd_ < 0) return 0;
    // Linux frees the descriptor even when close reports an error, so it is never retried.
    const int result = ::close(fd_) == 0 || errno == EINTR ? 0 : errno;
    fd_ = -1;
    return result;
}

int PosixReplaceSteps::CreateReplacement(const std::string& path, const std::string& modeOf,
                                         std::unique_ptr<OutputFile>& out)
{
    if (int error = ClearLeftover(path.c_str())) return error;
    // O_EXCL: never write through a link left under the new file's name.
    const int fd = OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd == kOpenedNoRegularFile) return kNotARegularFile;
    if (fd < 0) return errno == EEXIST ? kLeftoverNotRemovable : errno;
    struct stat old {};
    if (::stat(modeOf.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return error;
    }
    out = std::make_unique<PosixOutputFile>(fd);
    return 0;
}

int PosixReplaceSteps::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixReplaceSteps::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int PosixReplaceSteps::SyncFolderOf(const std::string& path)
{
    const int fd = OpenFolder(FolderOf(path).c_str());
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace trainers
