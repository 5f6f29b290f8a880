/*
 * Implements file access on POSIX descriptors and, on top of the FileLayer interface, the
 * replacement of a record's head while its tail is kept. ReplaceFileSafely first looks at what
 * stands at the path, then hands ReplaceSafely a callback that writes the new head and copies the
 * rest from the old file. Errors travel as errno-style integers, 0 for success, until they are
 * mapped to a ReplaceResult.
 */
#include "file_layer.h"

#include "common/open_regular.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex {
namespace {

// Owns the descriptor: copying is deleted so that it is closed exactly once.
class PosixFile : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override { ::close(fd_); }

    std::size_t Read(void* buffer, std::size_t size) override
    {
        auto* bytes = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd_, bytes + done, size - done);
            // A signal can interrupt the read before any byte arrives; that is neither an error
            // nor the end of the file.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed_ = true;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    bool Failed() const override { return failed_; }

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

// Copies the old file's bytes from offset `skip` on to the end of `out`.
int CopyTail(File& old, std::size_t skip, trainers::OutputFile& out)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const std::size_t got = old.Read(buffer.data(), buffer.size());
        if (old.Failed()) return EIO;
        // The skip may span blocks: with skip 100000, the first block of 65536 is dropped whole,
        // and 34464 bytes of the second go before writing starts.
        const std::size_t dropped = std::min(skip, got);
        skip -= dropped;
        if (got > dropped)
            if (int error = out.Write(buffer.data() + dropped, got - dropped)) return error;
        // Read comes back short only at the end or on an error, and the error was ruled out above.
        if (got < buffer.size()) return 0;
    }
}

} // namespace

std::unique_ptr<File> PosixFileLayer::OpenForRead(const std::string& path) { return OpenRegularFile(path, O_RDONLY); }

std::unique_ptr<File> PosixFileLayer::OpenForWrite(const std::string& path) { return OpenRegularFile(path, O_WRONLY); }

FileKind PosixFileLayer::KindOf(const std::string& path)
{
    struct stat info {};
    // Only ENOENT counts as missing; a path that cannot be examined for another reason is Other,
    // which ReplaceFileSafely refuses.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

ReplaceResult ReplaceFileSafely(FileLayer& files, const std::string& path, const void* head, std::size_t size,
                                std::size_t keepFrom)
{
    const FileKind kind = files.KindOf(path);
    // An existing file that may not be written keeps its refusal, although the folder would let a
    // rename replace it.
    if (kind == FileKind::Other || (kind == FileKind::Regular && !files.OpenForWrite(path)))
        return ReplaceResult::CannotOpen;
    // Set once the callback runs, it tells a failure while writing from one before there was a new
    // file to write to.
    bool created = false;
    const int error = trainers::ReplaceSafely(files, path, [&](trainers::OutputFile& out) {
        created = true;
        if (int failed = out.Write(head, size)) return failed;
        if (kind != FileKind::Regular) return 0;
        std::unique_ptr<File> old = files.OpenForRead(path);
        return old ? CopyTail(*old, keepFrom, out) : EIO;
    });
    if (error == 0) return ReplaceResult::Done;
    if (created) return ReplaceResult::CannotWrite;
    return trainers::IsLeftoverInTheWay(error) || error == trainers::kNotARegularFile ? ReplaceResult::LeftoverInTheWay
                                                                                      : ReplaceResult::CannotOpen;
}

} // namespace korvex
