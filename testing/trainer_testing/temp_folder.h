#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace trainer_testing {

// Whole files by path.
inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline bool FileExists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

// A fresh, empty folder inside `base`, removed again with the object. The current folder stays as
// it is.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path())
    {
        std::random_device random;
        do {
            path_ = base / ("trainer-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // A test may have taken the folder's write permission away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Whole files by name inside the folder.
    void Write(const std::string& name, const std::string& bytes) const { WriteFileBytes(path_ / name, bytes); }
    std::string Read(const std::string& name) const { return ReadFileBytes(path_ / name); }
    bool Exists(const std::string& name) const { return FileExists(path_ / name); }

private:
    std::filesystem::path path_;
};

} // namespace trainer_testing
