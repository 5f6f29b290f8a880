#pragma once

#include "file_layer.h"

#include <cstddef>
#include <functional>
#include <limits>

namespace korvex::testing {

// The real file layer with failures switched on at will: files that cannot be opened or created,
// writes that stop short, and any one step of a save (an open, a write, a flush, a close, a
// rename) that fails.
class FaultyFileLayer : public FileLayer {
public:
    bool failOpenForRead = false;
    bool failOpenForWrite = false;
    bool failCreate = false;
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max(); // bytes accepted per file
    int failAtStep = 0;             // 1-based; 0 fails none
    std::function<void(int)> onStep; // called before every step with its number
    int steps = 0;                  // steps taken so far

    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    FileKind KindOf(const std::string& path) override;
    std::unique_ptr<File> CreateReplacement(const std::string& path, const std::string& modeOf) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SyncFolderOf(const std::string& path) override;

    // Counts one step; false when this step is to fail.
    bool Step();

private:
    std::unique_ptr<File> Faulty(std::unique_ptr<File> file);

    PosixFileLayer real_;
};

} // namespace korvex::testing
