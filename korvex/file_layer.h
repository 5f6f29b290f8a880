#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace korvex {

// An open file; closed when destroyed.
class File {
public:
    virtual ~File() = default;
    // Reads up to `size` bytes; fewer only at the end of the file or on a read error.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    // Writes up to `size` bytes at the current offset; fewer on a write error.
    virtual std::size_t Write(const void* data, std::size_t size) = 0;
};

// How the trainer opens its files. Anything that is not a regular file counts as not openable.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    // An existing file opened for reading, or nullptr.
    virtual std::unique_ptr<File> OpenForRead(const std::string& path) = 0;
    // An existing file opened for writing at offset 0, not truncated, or nullptr.
    virtual std::unique_ptr<File> OpenForWrite(const std::string& path) = 0;
    // Like OpenForWrite, but creates the file (readable and writable) when it is missing.
    virtual std::unique_ptr<File> CreateForWrite(const std::string& path) = 0;
};

// The file layer of the program, on POSIX files. Opening never blocks on a FIFO or a device.
class PosixFileLayer : public FileLayer {
public:
    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    std::unique_ptr<File> CreateForWrite(const std::string& path) override;
};

} // namespace korvex
