#include "file_layer.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex {
namespace {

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
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    std::size_t Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, bytes + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

private:
    int fd_;
};

// O_NONBLOCK keeps open() from waiting for the other end of a FIFO; only regular files are kept.
std::unique_ptr<File> OpenRegular(const std::string& path, int flags)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return std::make_unique<PosixFile>(fd);
}

} // namespace

std::unique_ptr<File> PosixFileLayer::OpenForRead(const std::string& path) { return OpenRegular(path, O_RDONLY); }

std::unique_ptr<File> PosixFileLayer::OpenForWrite(const std::string& path) { return OpenRegular(path, O_WRONLY); }

std::unique_ptr<File> PosixFileLayer::CreateForWrite(const std::string& path)
{
    return OpenRegular(path, O_WRONLY | O_CREAT);
}

} // namespace korvex
