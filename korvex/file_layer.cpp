#include "file_layer.h"

#include "common/open_regular.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex {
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

class PosixFile : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override { Close(); }

    std::size_t Read(void* buffer, std::size_t size) override
    {
        auto* bytes = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < size && fd_ >= 0) {
            const ssize_t n = ::read(fd_, bytes + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    std::size_t Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size && fd_ >= 0) {
            const ssize_t n = ::write(fd_, bytes + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    bool Failed() const override { return failed_; }

    bool Sync() override
    {
        int result;
        do {
            result = fd_ >= 0 ? ::fsync(fd_) : -1;
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    bool Close() override
    {
        if (fd_ < 0) return true;
        // Linux frees the descriptor even when close reports an error, so it is never retried.
        const bool closed = ::close(fd_) == 0 || errno == EINTR;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
    bool failed_ = false;
};

std::unique_ptr<File> OpenRegularFile(const std::string& path, int flags)
{
    const int fd = trainers::OpenRegular(path.c_str(), flags);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

} // namespace

std::unique_ptr<File> PosixFileLayer::OpenForRead(const std::string& path) { return OpenRegularFile(path, O_RDONLY); }

std::unique_ptr<File> PosixFileLayer::OpenForWrite(const std::string& path) { return OpenRegularFile(path, O_WRONLY); }

FileKind PosixFileLayer::KindOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

namespace {

// Removes a leftover of an earlier save that did not finish (a file of any kind, a link, an empty
// folder) without following or opening it; false when something stays in the way.
bool ClearLeftover(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) return ::rmdir(path.c_str()) == 0;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace

std::unique_ptr<File> PosixFileLayer::CreateReplacement(const std::string& path, const std::string& modeOf)
{
    if (!ClearLeftover(path)) return nullptr;
    // O_EXCL: never write through a link someone left under the new file's name.
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return nullptr;
    struct stat old {};
    if (::stat(modeOf.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd);
}

bool PosixFileLayer::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileLayer::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixFileLayer::SyncFolderOf(const std::string& path)
{
    const int fd = OpenFolder(FolderOf(path).c_str());
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

ReplaceResult ReplaceFileSafely(FileLayer& files, const std::string& path, const void* head, std::size_t size,
                                std::size_t keepFrom)
{
    const FileKind kind = files.KindOf(path);
    // An existing file that may not be written keeps its refusal, although the folder would let a
    // rename replace it.
    if (kind == FileKind::Other || (kind == FileKind::Regular && !files.OpenForWrite(path)))
        return ReplaceResult::CannotOpen;
    const std::string fresh = path + ".new";
    std::unique_ptr<File> out = files.CreateReplacement(fresh, path);
    if (!out)
        return files.KindOf(fresh) == FileKind::Missing ? ReplaceResult::CannotOpen : ReplaceResult::LeftoverInTheWay;

    bool written = out->Write(head, size) == size;
    if (written && kind == FileKind::Regular) {
        std::unique_ptr<File> old = files.OpenForRead(path);
        written = old != nullptr;
        std::vector<char> buffer(64 * 1024);
        std::size_t skip = keepFrom;
        while (written) {
            const std::size_t got = old->Read(buffer.data(), buffer.size());
            written = !old->Failed();
            const std::size_t dropped = std::min(skip, got);
            skip -= dropped;
            if (got > dropped) written = written && out->Write(buffer.data() + dropped, got - dropped) == got - dropped;
            if (got < buffer.size()) break;
        }
    }
    written = written && out->Sync();
    written = out->Close() && written;
    written = written && files.Rename(fresh, path);
    if (!written) {
        files.Remove(fresh);
        return ReplaceResult::CannotWrite;
    }
    // The new record is in place; a folder that cannot be synced only delays when it is durable.
    files.SyncFolderOf(path);
    return ReplaceResult::Done;
}

} // namespace korvex
