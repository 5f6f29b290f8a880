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
    // True once a read or a write has failed (not at the end of the file).
    virtual bool Failed() const = 0;
    // Flushes what was written to the disk.
    virtual bool Sync() = 0;
    // Closes the file now; false when the system reports a late write error.
    virtual bool Close() = 0;
};

// What stands at a path.
enum class FileKind { Missing, Regular, Other };

// How the trainer opens its files. Anything that is not a regular file counts as not openable.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    // An existing file opened for reading, or nullptr.
    virtual std::unique_ptr<File> OpenForRead(const std::string& path) = 0;
    // An existing file opened for writing at offset 0, not truncated, or nullptr.
    virtual std::unique_ptr<File> OpenForWrite(const std::string& path) = 0;
    virtual FileKind KindOf(const std::string& path) = 0;
    // A new empty file at `path` in place of any leftover there, with the permission bits of the
    // regular file `modeOf` when there is one (else readable and writable, less the umask); or nullptr.
    // A leftover is removed without being followed or opened, whatever it is; an empty folder too.
    virtual std::unique_ptr<File> CreateReplacement(const std::string& path, const std::string& modeOf) = 0;
    // Moves `from` over `to` in one step.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Makes a rename in the folder of `path` durable.
    virtual bool SyncFolderOf(const std::string& path) = 0;
};

// The file layer of the program, on POSIX files. Opening never blocks on a FIFO or a device.
class PosixFileLayer : public FileLayer {
public:
    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    FileKind KindOf(const std::string& path) override;
    std::unique_ptr<File> CreateReplacement(const std::string& path, const std::string& modeOf) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SyncFolderOf(const std::string& path) override;
};

// Replaces the file at `path` by `head` followed by the old file's bytes from offset `keepFrom` on:
// written to a new file beside it, flushed, and renamed over it. On any failure the old file stays
// as it was and the new one is removed. LeftoverInTheWay: a leftover of an earlier save under the new
// file's name (`path` + ".new") could not be cleared away, a folder with something in it, say.
enum class ReplaceResult { Done, CannotOpen, CannotWrite, LeftoverInTheWay };
ReplaceResult ReplaceFileSafely(FileLayer& files, const std::string& path, const void* head, std::size_t size,
                                std::size_t keepFrom);

} // namespace korvex
