#include "practice/file_layer.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zekutext {
namespace {

// A text-mode stream over a file descriptor: reading drops the CR of every CR LF, writing turns
// every LF into CR LF, as the text mode of the records' home platform does.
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

    ssize_t Write(const char* data, size_t size)
    {
        size_t start = 0;
        for (size_t i = 0; i < size; ++i) {
            if (data[i] != '\n') continue;
            if (!WriteAll(data + start, i - start) || !WriteAll("\r\n", 2)) return 0;
            start = i + 1;
        }
        if (!WriteAll(data + start, size - start)) return 0;
        return static_cast<ssize_t>(size);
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

    bool WriteAll(const char* data, size_t size)
    {
        while (size > 0) {
            ssize_t put = ::write(fd_, data, size);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            data += put;
            size -= static_cast<size_t>(put);
        }
        return true;
    }

    int fd_;
    char buffer_[4096];
    size_t pos_ = 0;
    size_t len_ = 0;
};

ssize_t ReadText(void* cookie, char* out, size_t size) { return static_cast<TextModeStream*>(cookie)->Read(out, size); }

ssize_t WriteText(void* cookie, const char* data, size_t size)
{
    return static_cast<TextModeStream*>(cookie)->Write(data, size);
}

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
    io.write = WriteText;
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
    case OpenMode::WriteText: return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::AppendText: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

} // namespace

FilePtr PosixFileLayer::Open(const std::string& name, OpenMode mode)
{
    std::filesystem::path path = base_.empty() ? std::filesystem::path(name) : base_ / name;
    // Non-blocking, so that a FIFO in place of a file cannot stall the open.
    int fd = ::open(path.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    switch (mode) {
    case OpenMode::ReadText: return FilePtr(OpenTextStream(fd, "r"));
    case OpenMode::WriteText: return FilePtr(OpenTextStream(fd, "w"));
    case OpenMode::AppendText: return FilePtr(OpenTextStream(fd, "a"));
    case OpenMode::ReadUpdateBinary: break;
    }
    FILE* file = ::fdopen(fd, "r+b");
    if (file == nullptr) ::close(fd);
    return FilePtr(file);
}

} // namespace zekutext
