#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// How both trainers replace a record file in one step: the new bytes go to a file beside it, are
// flushed, and the new file is renamed over the old one. Every call answers 0 or the error (an errno
// value or one of the codes below) that stopped it.
namespace trainers {

// The error of a path that holds something other than a regular file (a folder, a FIFO, a device).
constexpr int kNotARegularFile = -1;
// The errors of a leftover of an unfinished save under the new file's name that cannot be cleared
// away: a folder with something in it, or anything else the folder does not let the program remove.
constexpr int kLeftoverFolder = -2;
constexpr int kLeftoverNotRemovable = -3;

inline bool IsLeftoverInTheWay(int error) { return error == kLeftoverFolder || error == kLeftoverNotRemovable; }

// The name a save writes the new file under before it replaces `path`.
inline std::string NewFileName(const std::string& path) { return path + ".new"; }

// A file being written by a save.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Writes all the bytes at the current offset.
    virtual int Write(const void* data, std::size_t size) = 0;
    // Flushes what was written to the disk.
    virtual int Sync() = 0;
    // Closes the file now, reporting a late write error.
    virtual int Close() = 0;
};

// The steps of a replacement, each of them a place where a save can fail or the program can stop.
class ReplaceSteps {
public:
    virtual ~ReplaceSteps() = default;
    // A new empty file at `path` in place of any leftover there, with the permission bits of the
    // regular file `modeOf` when there is one (else readable and writable, less the umask). A
    // leftover is removed without being followed or opened, whatever it is; an empty folder too.
    virtual int CreateReplacement(const std::string& path, const std::string& modeOf,
                                  std::unique_ptr<OutputFile>& out) = 0;
    // Moves `from` over `to` in one step.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // Makes a rename in the folder of `path` durable.
    virtual int SyncFolderOf(const std::string& path) = 0;
};

// Replaces the file at `path` by what `write` puts into the new file beside it, then flushes, closes
// and renames it over the old one. On any failure the old file stays as it was and the new one is
// removed. A folder that cannot be synced afterwards is no failure: the new file is in place.
int ReplaceSafely(ReplaceSteps& steps, const std::string& path, const std::function<int(OutputFile&)>& write);

// A file descriptor being written; closed when destroyed.
class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;
    ~PosixOutputFile() override { Close(); }

    int Write(const void* data, std::size_t size) override;
    int Sync() override;
    int Close() override;
    // Cuts the file back to `size` bytes.
    int Truncate(std::uint64_t size);

private:
    int fd_;
};

// The steps on POSIX files. Nothing blocks on a FIFO or a device.
class PosixReplaceSteps final : public ReplaceSteps {
public:
    int CreateReplacement(const std::string& path, const std::string& modeOf,
                          std::unique_ptr<OutputFile>& out) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncFolderOf(const std::string& path) override;
};

} // namespace trainers
