#pragma once

#include "common/atomic_replace.h"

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

using trainers::kLeftoverFolder;
using trainers::kLeftoverNotRemovable;
using trainers::kNotARegularFile;
using trainers::NewFileName;

// A log being appended to: it can be cut back to what it held.
class AppendFile : public trainers::OutputFile {
public:
    // Cuts the file back to `size` bytes.
    virtual int Truncate(std::uint64_t size) = 0;
    // The size of the file when it was opened.
    virtual std::uint64_t SizeAtOpen() const = 0;
};

// Every file the practice logic reads or writes is opened here, by name; a record is replaced through
// the steps every trainer shares. The calls that answer an int answer 0 or the error that stopped them.
class FileLayer : public trainers::ReplaceSteps {
public:
    // Null when the file cannot be opened in that mode; anything but a regular file counts as missing.
    virtual FilePtr Open(const std::string& name, OpenMode mode) = 0;
    // 0 when `name` is missing or a regular file that may be written.
    virtual int CheckWritable(const std::string& name) = 0;
    // A regular file opened for appending, created when missing.
    virtual int OpenForAppend(const std::string& name, std::unique_ptr<AppendFile>& out) = 0;
};

// Files by name relative to a base directory (the current directory when empty).
class PosixFileLayer final : public FileLayer {
public:
    explicit PosixFileLayer(std::filesystem::path base = {}) : base_(std::move(base)) {}
    FilePtr Open(const std::string& name, OpenMode mode) override;
    int CheckWritable(const std::string& name) override;
    int CreateReplacement(const std::string& name, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override;
    int OpenForAppend(const std::string& name, std::unique_ptr<AppendFile>& out) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& name) override;
    int SyncFolderOf(const std::string& name) override;

private:
    std::filesystem::path PathOf(const std::string& name) const
    {
        return base_.empty() ? std::filesystem::path(name) : base_ / name;
    }

    std::filesystem::path base_;
    trainers::PosixReplaceSteps steps_;
};

// Replaces the named file by `bytes`: written to a new file beside it, flushed, and renamed over it.
// On any failure the old file stays as it was and the new one is removed. 0 or the error.
int ReplaceFileSafely(FileLayer& files, const std::string& name, const std::string& bytes);

// Appends `bytes` to the named file in one write; a failed append cuts the file back to what it held.
// 0 or the error.
int AppendSafely(FileLayer& files, const std::string& name, const std::string& bytes);

} // namespace zekutext
