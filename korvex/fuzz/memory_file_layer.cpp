/*
 * Keeps each file as a shared string in a map from path to bytes. Opening hands out a handle that
 * shares that string and has its own position, so what one handle writes is seen at once by Get
 * and by other handles on the same string. Rename and Remove change just the map, and Put gives
 * the path a new string, so open handles keep the old one.
 */
#include "fuzz/memory_file_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvex::fuzzing {
namespace {

// A file's bytes, read from the start, or written from the start on.
class MemoryFile : public File, public trainers::OutputFile {
public:
    explicit MemoryFile(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t size) override
    {
        // The inner min stops the subtraction from wrapping if at_ lies past the end. With 10
        // bytes, at_ 8 and size 5, n is 2; at the end it is 0.
        const std::size_t n = std::min(size, bytes_->size() - std::min(at_, bytes_->size()));
        if (n > 0) std::memcpy(buffer, bytes_->data() + at_, n);
        at_ += n;
        return n;
    }
    int Write(const void* data, std::size_t size) override
    {
        // Grows the string only when the write runs past its end. Opening for write does not
        // truncate, so 3 bytes written over a 10-byte file leave its last 7.
        if (bytes_->size() < at_ + size) bytes_->resize(at_ + size);
        if (size > 0) std::memcpy(bytes_->data() + at_, data, size);
        at_ += size;
        return 0;
    }
    bool Failed() const override { return false; }
    int Sync() override { return 0; }
    int Close() override { return 0; }

private:
    std::shared_ptr<std::string> bytes_;
    std::size_t at_ = 0;
};

} // namespace

void MemoryFileLayer::Put(const std::string& path, std::string bytes)
{
    files_[path] = std::make_shared<std::string>(std::move(bytes));
}

std::optional<std::string> MemoryFileLayer::Get(const std::string& path) const
{
    const auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return *found->second;
}

std::unique_ptr<File> MemoryFileLayer::OpenForRead(const std::string& path)
{
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : std::make_unique<MemoryFile>(found->second);
}

std::unique_ptr<File> MemoryFileLayer::OpenForWrite(const std::string& path) { return OpenForRead(path); }

FileKind MemoryFileLayer::KindOf(const std::string& path)
{
    return files_.count(path) != 0 ? FileKind::Regular : FileKind::Missing;
}

int MemoryFileLayer::CreateReplacement(const std::string& path, const std::string&,
                                       std::unique_ptr<trainers::OutputFile>& out)
{
    Put(path, {});
    out = std::make_unique<MemoryFile>(files_[path]);
    return 0;
}

int MemoryFileLayer::Rename(const std::string& from, const std::string& to)
{
    const auto found = files_.find(from);
    if (found == files_.end()) return ENOENT;
    // Holds a reference across the erase, which drops the map's own; this also keeps the file when
    // both paths are equal.
    std::shared_ptr<std::string> bytes = found->second;
    files_.erase(found);
    files_[to] = std::move(bytes);
    return 0;
}

int MemoryFileLayer::Remove(const std::string& path) { return files_.erase(path) != 0 ? 0 : ENOENT; }

} // namespace korvex::fuzzing
