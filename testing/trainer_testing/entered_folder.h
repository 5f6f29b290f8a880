#pragma once

#include <filesystem>

namespace trainer_testing {

// The current folder is `folder` while the object lives, as it is for a program that has entered
// its practice folder; the previous one afterwards. For tests of code that finds its files by
// relative name.
class EnteredFolder {
public:
    explicit EnteredFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~EnteredFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    EnteredFolder(const EnteredFolder&) = delete;
    EnteredFolder& operator=(const EnteredFolder&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace trainer_testing
