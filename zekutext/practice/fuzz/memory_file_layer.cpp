/*
 * Keeps each file as a shared string in a map from names to bytes. Open wraps such a string in a C
 * stream whose callbacks read and seek in it, while the two calls that open for writing answer an
 * object that appends to the same string. Streams and output objects share ownership of the bytes,
 * so they outlive a rename or removal of the name, and what is appended shows in streams already
 * open on that string.
 */
#include "practice/fuzz/memory_file_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zekutext::fuzzing {
namespace {

using Bytes = std::shared_ptr<std::string>;

// The cookie of a C stream over a file's bytes.
struct MemoryStream {
    Bytes bytes;
    // An offset into the stored bytes, counted before any CR is dropped.
    std::size_t at = 0;
    bool text = false;
};

ssize_t ReadStream(void* cookie, char* out, size_t size)
{
    auto& s = *static_cast<MemoryStream*>(cookie);
    const std::string& b = *s.bytes;
    size_t n = 0;
    while (n < size && s.at < b.size()) {
        const char c = b[s.at++];
        // The look ahead goes to the string and not to the caller's buffer, so a CR LF split
        // between two reads is still one line end. A CR without an LF after it, or at the very
        // end, is passed on.
        if (s.text && c == '\r' && s.at < b.size() && b[s.at] == '\n') continue;
        out[n++] = c;
    }
    // A dropped CR is followed by an LF that is stored, so for a nonzero size the answer is 0, the
    // end of the file, only when no bytes are left.
    return static_cast<ssize_t>(n);
}

// Seeks in the bytes as they lie in the file, as a regular file's stream can.
int SeekStream(void* cookie, off64_t* offset, int whence)
{
    auto& s = *static_cast<MemoryStream*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(s.at)
                                              : static_cast<off64_t>(s.bytes->size());
    const off64_t to = base + *offset;
    // A target before the start fails and leaves the position alone.
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    // A position past the end is accepted; the next read there answers 0.
    s.at = static_cast<std::size_t>(to);
    *offset = to;
    return 0;
}

int CloseStream(void* cookie)
{
    delete static_cast<MemoryStream*>(cookie);
    return 0;
}

FilePtr OpenStream(Bytes bytes, std::size_t at, bool text, const char* mode)
{
    auto* stream = new MemoryStream{std::move(bytes), at, text};
    // The write callback stays null, and fopencookie streams then discard their output.
    cookie_io_functions_t io{};
    io.read = ReadStream;
    io.seek = SeekStream;
    io.close = CloseStream;
    FILE* file = fopencookie(stream, mode, io);
    // CloseStream frees the cookie only for a stream that was made, so a failed open must free it
    // here.
    if (file == nullptr) delete stream;
    return FilePtr(file);
}

class MemoryOutputFile final : public AppendFile {
public:
    explicit MemoryOutputFile(Bytes bytes) : bytes_(std::move(bytes)), sizeAtOpen_(bytes_->size()) {}
    int Write(const void* data, std::size_t size) override
    {
        bytes_->append(static_cast<const char*>(data), size);
        return 0;
    }
    int Sync() override { return 0; }
    int Truncate(std::uint64_t size) override
    {
        // The smaller size is taken because resize would pad with zero bytes: a file of 10 bytes
        // cut to 20 keeps its 10.
        bytes_->resize(std::min<std::uint64_t>(size, bytes_->size()));
        return 0;
    }
    std::uint64_t SizeAtOpen() const override { return sizeAtOpen_; }
    int Close() override { return 0; }

private:
    // Must stay declared before sizeAtOpen_, whose initial value is read from this member after
    // the parameter has been moved from.
    Bytes bytes_;
    std::uint64_t sizeAtOpen_;
};

} // namespace

void MemoryFileLayer::Put(const std::string& name, std::string bytes)
{
    // A new string is put in place of the old one, not written into it, so streams already open
    // keep the former bytes.
    files_[name] = std::make_shared<std::string>(std::move(bytes));
}

std::optional<std::string> MemoryFileLayer::Get(const std::string& name) const
{
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return *found->second;
}

FilePtr MemoryFileLayer::Open(const std::string& name, OpenMode mode)
{
    const auto found = files_.find(name);
    switch (mode) {
    case OpenMode::ReadUpdateBinary: return found == files_.end() ? nullptr : OpenStream(found->second, 0, false, "r+");
    case OpenMode::ReadText: return found == files_.end() ? nullptr : OpenStream(found->second, 0, true, "r");
    }
    return nullptr;
}

// Starts from an empty file even when the name exists; the second name is ignored, as no file
// modes are kept.
int MemoryFileLayer::CreateReplacement(const std::string& name, const std::string&,
                                       std::unique_ptr<trainers::OutputFile>& out)
{
    Put(name, {});
    out = std::make_unique<MemoryOutputFile>(files_[name]);
    return 0;
}

int MemoryFileLayer::OpenForAppend(const std::string& name, std::unique_ptr<AppendFile>& out)
{
    // An existing file keeps its bytes, and the writes go after them.
    if (files_.count(name) == 0) Put(name, {});
    out = std::make_unique<MemoryOutputFile>(files_[name]);
    return 0;
}

int MemoryFileLayer::Rename(const std::string& from, const std::string& to)
{
    const auto found = files_.find(from);
    if (found == files_.end()) return ENOENT;
    // The pointer is taken first because erase ends the iterator. Erasing before storing also lets
    // a file renamed to its own name survive.
    Bytes bytes = found->second;
    files_.erase(found);
    files_[to] = std::move(bytes);
    return 0;
}

int MemoryFileLayer::Remove(const std::string& name) { return files_.erase(name) != 0 ? 0 : ENOENT; }

} // namespace zekutext::fuzzing
