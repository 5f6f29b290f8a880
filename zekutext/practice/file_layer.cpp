#include "practice/file_layer.h"

#include "common/open_regular.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zekutext {
namespace {

// A text-mode stream over a file descriptor for reading: the CR of every CR LF is dropped, as the text
// mode of the records' home platform does.
class TextModeStream {
public:
    explicit TextModeStream(int fd) : fd_(fd) {}
    ~TextModeStream() { ::close(fd_); }

    ssize_t Read(char* out, size_t size)
    {
        size_t n = 0;
        while (n < size) {
            int b = Peek();
            if (b < 0) break;
            ++pos_;
            if (b == '\r' && Peek() == '\n') continue;
            out[n++] = static_cast<char>(b);
        }
        return static_cast<ssize_t>(n);
    }

private:
    // The next byte without consuming it; -1 at the end of the file or on a read error.
    int Peek()
    {
        if (pos_ == len_) {
            pos_ = len_ = 0;
            ssize_t got;
            do {
                got = ::read(fd_, buffer_, sizeof buffer_);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return -1;
            len_ = static_cast<size_t>(got);
        }
        return static_cast<unsigned char>(buffer_[pos_]);
    }

    int fd_;
    char buffer_[4096];
    size_t pos_ = 0;
    size_t len_ = 0;
};

ssize_t ReadText(void* cookie, char* out, size_t size) { return static_cast<TextModeStream*>(cookie)->Read(out, size); }

int CloseText(void* cookie)
{
    delete static_cast<TextModeStream*>(cookie);
    return 0;
}

// Takes the descriptor over, also when it fails.
FILE* OpenTextStream(int fd, const char* mode)
{
    auto* stream = new TextModeStream(fd);
    cookie_io_functions_t io{};
    io.read = ReadText;
    io.close = CloseText;
    FILE* file = fopencookie(stream, mode, io);
    if (file == nullptr) delete stream;
    return file;
}

int OpenFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadUpdateBinary: return O_RDWR;
    case OpenMode::ReadText: return O_RDONLY;
    }
    return O_RDONLY;
}

// A folder, for syncing it: anything else at the name is refused without waiting for it.
int OpenFolder(const char* path)
{
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class PosixOutputFile final : public OutputFile {
public:
    PosixOutputFile(int fd, std::uint64_t size) : fd_(fd), sizeAtOpen_(size) {}
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;
    ~PosixOutputFile() override { Close(); }

    int Write(const char* data, std::size_t size) override
    {
        while (size > 0) {
            const ssize_t put = ::write(fd_, data, size);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            if (put == 0) return ENOSPC;
            data += put;
            size -= static_cast<std::size_t>(put);
        }
        return 0;
    }
    int Sync() override
    {
        while (::fsync(fd_) != 0)
            if (errno != EINTR) return errno;
        return 0;
    }
    int Truncate(std::uint64_t size) override
    {
        while (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
            if (errno != EINTR) return errno;
        return 0;
    }
    std::uint64_t SizeAtOpen() const override { return sizeAtOpen_; }
    int Close() override
    {
        if (fd_ < 0) return 0;
        // Linux frees the descriptor even when close reports an error, so it is never retried.
        const int result = ::close(fd_) == 0 || errno == EINTR ? 0 : errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
    std::uint64_t sizeAtOpen_;
};

} // namespace

FilePtr PosixFileLayer::Open(const std::string& name, OpenMode mode)
{
    std::filesystem::path path = PathOf(name);
    const int fd = trainers::OpenRegular(path.c_str(), OpenFlags(mode));
    if (fd < 0) return nullptr;
    switch (mode) {
    case OpenMode::ReadText: return FilePtr(OpenTextStream(fd, "r"));
    case OpenMode::ReadUpdateBinary: break;
    }
    FILE* file = ::fdopen(fd, "r+b");
    if (file == nullptr) ::close(fd);
    return FilePtr(file);
}

int PosixFileLayer::CheckWritable(const std::string& name)
{
    const std::filesystem::path path = PathOf(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(info.st_mode)) return kNotARegularFile;
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY);
    if (fd == trainers::kOpenedNoRegularFile) return kNotARegularFile;
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

namespace {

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

int PosixFileLayer::CreateReplacement(const std::string& name, const std::string& modeOf,
                                      std::unique_ptr<OutputFile>& out)
{
    const std::filesystem::path path = PathOf(name);
    if (int error = ClearLeftover(path.c_str())) return error;
    // O_EXCL: never write through a link left under the new file's name.
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd == trainers::kOpenedNoRegularFile) return kNotARegularFile;
    if (fd < 0) return errno == EEXIST ? kLeftoverNotRemovable : errno;
    struct stat old {};
    if (::stat(PathOf(modeOf).c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return error;
    }
    out = std::make_unique<PosixOutputFile>(fd, 0);
    return 0;
}

int PosixFileLayer::OpenForAppend(const std::string& name, std::unique_ptr<OutputFile>& out)
{
    const std::filesystem::path path = PathOf(name);
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return kNotARegularFile;
    // A FIFO put in place of the log meanwhile is refused too.
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd == trainers::kOpenedNoRegularFile) return kNotARegularFile;
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return kNotARegularFile;
    }
    out = std::make_unique<PosixOutputFile>(fd, static_cast<std::uint64_t>(info.st_size));
    return 0;
}

int PosixFileLayer::Rename(const std::string& from, const std::string& to)
{
    return ::rename(PathOf(from).c_str(), PathOf(to).c_str()) == 0 ? 0 : errno;
}

int PosixFileLayer::Remove(const std::string& name) { return ::unlink(PathOf(name).c_str()) == 0 ? 0 : errno; }

int PosixFileLayer::SyncFolder()
{
    const int fd = OpenFolder(base_.empty() ? "." : base_.c_str());
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

int ReplaceFileSafely(FileLayer& files, const std::string& name, const std::string& bytes)
{
    // An existing file that may not be written keeps its refusal, although the folder would let a
    // rename replace it.
    if (int error = files.CheckWritable(name)) return error;
    const std::string fresh = NewFileName(name);
    std::unique_ptr<OutputFile> out;
    if (int error = files.CreateReplacement(fresh, name, out)) return error;
    int error = out->Write(bytes.data(), bytes.size());
    if (error == 0) error = out->Sync();
    const int closed = out->Close();
    if (error == 0) error = closed;
    if (error == 0) error = files.Rename(fresh, name);
    if (error != 0) {
        files.Remove(fresh);
        return error;
    }
    // The new file is in place; a folder that cannot be synced only delays when it is durable.
    files.SyncFolder();
    return 0;
}

int AppendSafely(FileLayer& files, const std::string& name, const std::string& bytes)
{
    std::unique_ptr<OutputFile> out;
    if (int error = files.OpenForAppend(name, out)) return error;
    int error = out->Write(bytes.data(), bytes.size());
    if (error == 0) error = out->Sync();
    if (error != 0) out->Truncate(out->SizeAtOpen()); // no part of a line stays behind
    const int closed = out->Close();
    return error != 0 ? error : closed;
}

} // namespace zekutext
