/*
 * Opens, checks, replaces and appends to files by name, each name first turned into a path by
 * PathOf. Reads and binary updates go through stdio streams, text reads through a custom one that
 * filters line ends; appends and replacements go through objects whose calls return 0 or an error.
 * ReplaceFileSafely and AppendSafely use nothing but the FileLayer interface, so they run on any
 * implementation of it.
 */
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

    // Fills `out` unless the input ends first; a result of 0 tells stdio that the file is at its
    // end.
    ssize_t Read(char* out, size_t size)
    {
        size_t n = 0;
        while (n < size) {
            int b = Peek();
            if (b < 0) break;
            ++pos_;
            // Only the CR is skipped; the LF comes out on the next turn, so "a\r\nb" reads as
            // "a\nb" and a lone CR stays. The CR is already consumed here, so Peek may refill the
            // buffer and a pair split between two blocks is still recognised.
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
    // Bytes from pos_ up to len_ are still unread; when the two are equal, Peek reads the next
    // block.
    size_t pos_ = 0;
    size_t len_ = 0;
};

ssize_t ReadText(void* cookie, char* out, size_t size) { return static_cast<TextModeStream*>(cookie)->Read(out, size); }

int CloseText(void* cookie)
{
    // Runs when the stream is closed with fclose; the destructor closes the descriptor.
    delete static_cast<TextModeStream*>(cookie);
    return 0;
}

// Takes the descriptor over, also when it fails.
FILE* OpenTextStream(int fd, const char* mode)
{
    auto* stream = new TextModeStream(fd);
    // With no seek function set, the stream can only be read forwards.
    cookie_io_functions_t io{};
    io.read = ReadText;
    io.close = CloseText;
    FILE* file = fopencookie(stream, mode, io);
    // CloseText never runs for a stream that was not made, so the descriptor is closed by this
    // delete.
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

// A log opened for appending.
class PosixAppendFile final : public AppendFile {
public:
    PosixAppendFile(int fd, std::uint64_t size) : file_(fd), sizeAtOpen_(size) {}

    int Write(const void* data, std::size_t size) override { return file_.Write(data, size); }
    int Sync() override { return file_.Sync(); }
    int Truncate(std::uint64_t size) override { return file_.Truncate(size); }
    std::uint64_t SizeAtOpen() const override { return sizeAtOpen_; }
    int Close() override { return file_.Close(); }

private:
    trainers::PosixOutputFile file_;
    // The length to which AppendSafely cuts the log back after a failure.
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
    // A failed fdopen leaves the descriptor with the caller; after a success, closing the stream
    // closes it.
    if (file == nullptr) ::close(fd);
    return FilePtr(file);
}

// Returns 0, an errno value or kNotARegularFile. A missing file counts as writable, since a
// replacement can create it.
int PosixFileLayer::CheckWritable(const std::string& name)
{
    const std::filesystem::path path = PathOf(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(info.st_mode)) return kNotARegularFile;
    // Opening for writing puts the question to the system itself; without O_TRUNC the contents
    // stay as they are.
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY);
    if (fd == trainers::kOpenedNoRegularFile) return kNotARegularFile;
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

int PosixFileLayer::CreateReplacement(const std::string& name, const std::string& modeOf,
                                      std::unique_ptr<trainers::OutputFile>& out)
{
    return steps_.CreateReplacement(PathOf(name), PathOf(modeOf), out);
}

int PosixFileLayer::OpenForAppend(const std::string& name, std::unique_ptr<AppendFile>& out)
{
    const std::filesystem::path path = PathOf(name);
    // A failing stat is no error here: a log that does not exist yet is created by the open below.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return kNotARegularFile;
    // A FIFO put in place of the log meanwhile is refused too.
    const int fd = trainers::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd == trainers::kOpenedNoRegularFile) return kNotARegularFile;
    if (fd < 0) return errno;
    // The size is taken from the open descriptor, not from `before`, so it belongs to the very
    // file that will be written, even if the path changed in between. A new log gives 0.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return kNotARegularFile;
    }
    out = std::make_unique<PosixAppendFile>(fd, static_cast<std::uint64_t>(info.st_size));
    return 0;
}

int PosixFileLayer::Rename(const std::string& from, const std::string& to)
{
    return steps_.Rename(PathOf(from), PathOf(to));
}

int PosixFileLayer::Remove(const std::string& name) { return steps_.Remove(PathOf(name)); }

int PosixFileLayer::SyncFolderOf(const std::string& name) { return steps_.SyncFolderOf(PathOf(name)); }

int ReplaceFileSafely(FileLayer& files, const std::string& name, const std::string& bytes)
{
    // An existing file that may not be written keeps its refusal, although the folder would let a
    // rename replace it.
    if (int error = files.CheckWritable(name)) return error;
    // `files` itself supplies the steps of the replacement; the callback writes all the bytes in
    // one call and hands its error back.
    return trainers::ReplaceSafely(
        files, name, [&bytes](trainers::OutputFile& out) { return out.Write(bytes.data(), bytes.size()); });
}

int AppendSafely(FileLayer& files, const std::string& name, const std::string& bytes)
{
    std::unique_ptr<AppendFile> out;
    if (int error = files.OpenForAppend(name, out)) return error;
    // If a log of 120 bytes takes 10 of 30 new ones and then fails, it is cut back to 120. A
    // failed sync undoes the append too, as the bytes may not have reached the disk.
    int error = out->Write(bytes.data(), bytes.size());
    if (error == 0) error = out->Sync();
    if (error != 0) out->Truncate(out->SizeAtOpen()); // no part of a line stays behind
    const int closed = out->Close();
    // The file is closed in either case, but the earlier error is the one reported; a close error
    // counts only when all went well before.
    return error != 0 ? error : closed;
}

} // namespace zekutext
