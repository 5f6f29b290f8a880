#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zekutext {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// How a file is opened, after the C run time's modes.
enum class OpenMode {
    ReadUpdateBinary, // "r+b": a practice text, read only but opened for update
    ReadText,         // "rt": CR LF reads as LF
};

// The error of a path that holds something other than a regular file (a folder, a FIFO, a device).
constexpr int kNotARegularFile = -1;
// The errors of a leftover of an unfinished save under the new file's name that cannot be cleared
// away: a folder with something in it, or anything else the folder does not let the program remove.
constexpr int kLeftoverFolder = -2;
constexpr int kLeftoverNotRemovable = -3;

// The name a save writes the new file under before it replaces `name`.
inline std::string NewFileName(const std::string& name) { return name + ".new"; }

// A file being written by a save. Every call answers 0 or the error (an errno value) that stopped it.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Writes all the bytes at the end of the file.
    virtual int Write(const char* data, std::size_t size) = 0;
    // Flushes what was written to the disk.
    virtual int Sync() = 0;
    // Cuts the file back to `size` bytes.
    virtual int Truncate(std::uint64_t size) = 0;
    // The size of the file when it was opened.
    virtual std::uint64_t SizeAtOpen() const = 0;
    // Closes the file now, reporting a late write error.
    virtual int Close() = 0;
};

// Every file the practice logic reads or writes is opened here. The calls that answer an int answer
// 0 or the error that stopped them.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    // Null when the file cannot be opened in that mode; anything but a regular file counts as missing.
    virtual FilePtr Open(const std::string& name, OpenMode mode) = 0;
    // 0 when `name` is missing or a regular file that may be written.
    virtual int CheckWritable(const std::string& name) = 0;
    // A new empty file in place of any leftover of that name, with the permission bits of the regular
    // file `modeOf` when there is one (else readable and writable, less the umask). A leftover is
    // removed without being followed or opened, whatever it is; an empty folder too.
    virtual int CreateReplacement(const std::string& name, const std::string& modeOf,
                                  std::unique_ptr<OutputFile>& out) = 0;
    // A regular file opened for appending, created when missing.
    virtual int OpenForAppend(const std::string& name, std::unique_ptr<OutputFile>& out) = 0;
    // Moves `from` over `to` in one step.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& name) = 0;
    // Makes the renames in the folder durable.
    virtual int SyncFolder() = 0;
};

// Files by name relative to a base directory (the current directory when empty).
class PosixFileLayer final : public FileLayer {
public:
    explicit PosixFileLayer(std::filesystem::path base = {}) : base_(std::move(base)) {}
    FilePtr Open(const std::string& name, OpenMode mode) override;
    int CheckWritable(const std::string& name) override;
    int CreateReplacement(const std::string& name, const std::string& modeOf,
                          std::unique_ptr<OutputFile>& out) override;
    int OpenForAppend(const std::string& name, std::unique_ptr<OutputFile>& out) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& name) override;
    int SyncFolder() override;

private:
    std::filesystem::path PathOf(const std::string& name) const
    {
        return base_.empty() ? std::filesystem::path(name) : base_ / name;
    }

    std::filesystem::path base_;
};

// Replaces the named file by `bytes`: written to a new file beside it, flushed, and renamed over it.
// On any failure the old file stays as it was and the new one is removed. 0 or the error.
int ReplaceFileSafely(FileLayer& files, const std::string& name, const std::string& bytes);

// Appends `bytes` to the named file in one write; a failed append cuts the file back to what it held.
// 0 or the error.
int AppendSafely(FileLayer& files, const std::string& name, const std::string& bytes);

} // namespace zekutext
