#pragma once

#include "practice/file_layer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace zekutext::testing {

// A fresh directory under the system's temporary directory, removed again with the object.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("zekutext-practice-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

// The files of a directory, with chosen names that cannot be opened in chosen modes, the way a
// write-protected or locked file behaves (permission bits do not stop every user).
class FaultyFileLayer final : public FileLayer {
public:
    explicit FaultyFileLayer(const std::filesystem::path& base) : files_(base) {}

    void Deny(const std::string& name, OpenMode mode) { denied_.insert({name, mode}); }

    FilePtr Open(const std::string& name, OpenMode mode) override
    {
        if (denied_.count({name, mode}) != 0) return nullptr;
        return files_.Open(name, mode);
    }

private:
    PosixFileLayer files_;
    std::set<std::pair<std::string, OpenMode>> denied_;
};

} // namespace zekutext::testing
