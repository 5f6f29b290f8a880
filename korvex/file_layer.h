#pragma once

#include "common/atomic_replace.h"

#include <cstddef>
#include <memory>
#include <string>

namespace korvex {

// An open file for reading; closed when destroyed.
class File {
public:
    virtual ~File() = default;
    // Reads up to `size` bytes; fewer only at the end of the file or on a read error.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    // True once a read has failed (not at the end of the file).
    virtual bool Failed() const = 0;
};

// What stands at a path.
enum class FileKind { Missing, Regular, Other };

// How the trainer opens its files. Anything that is not a regular file counts as not openable. A
// record is replaced through the steps every trainer shares.
class FileLayer : public trainers::ReplaceSteps {
public:
    // An existing file opened for reading, or nullptr.
    virtual std::unique_ptr<File> OpenForRead(const std::string& path) = 0;
    // An existing file opened for writing, kept only to learn that it may be written, or nullptr.
    virtual std::unique_ptr<File> OpenForWrite(const std::string& path) = 0;
    virtual FileKind KindOf(const std::string& path) = 0;
};

// The file layer of the program, on POSIX files. Opening never blocks on a FIFO or a device.
class PosixFileLayer : public FileLayer {
public:
    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    FileKind KindOf(const std::string& path) override;
    int CreateReplacement(const std::string& path, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override
    {
        return steps_.CreateReplacement(path, modeOf, out);
    }
    int Rename(const std::string& from, const std::string& to) override { return steps_.Rename(from, to); }
    int Remove(const std::string& path) override { return steps_.Remove(path); }
    int SyncFolderOf(const std::string& path) override { return steps_.SyncFolderOf(path); }

private:
    trainers::PosixReplaceSteps steps_;
};

// Replaces the file at `path` by `head` followed by the old file's bytes from offset `keepFrom` on:
// written to a new file beside it, flushed, and renamed over it. On any failure the old file stays
// as it was and the new one is removed. LeftoverInTheWay: a leftover of an earlier save under the new
// file's name (`path` + ".new") could not be cleared away, a folder with something in it, say.
enum class ReplaceResult { Done, CannotOpen, CannotWrite, LeftoverInTheWay };
ReplaceResult ReplaceFileSafely(FileLayer& files, const std::string& path, const void* head, std::size_t size,
                                std::size_t keepFrom);

} // namespace korvex
