#pragma once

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
    WriteText,        // "wt": created or emptied, LF written as CR LF
    AppendText,       // "at": created when missing, LF written as CR LF
};

// Every file the practice logic reads or writes is opened here.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    // Null when the file cannot be opened in that mode; anything but a regular file counts as missing.
    virtual FilePtr Open(const std::string& name, OpenMode mode) = 0;
};

// Files by name relative to a base directory (the current directory when empty).
class PosixFileLayer final : public FileLayer {
public:
    explicit PosixFileLayer(std::filesystem::path base = {}) : base_(std::move(base)) {}
    FilePtr Open(const std::string& name, OpenMode mode) override;

private:
    std::filesystem::path base_;
};

} // namespace zekutext
