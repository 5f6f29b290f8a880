#pragma once

#include "file_layer.h"
#include "trainer_testing/failing_steps.h"

#include <cstddef>
#include <limits>

namespace korvex::testing {

// The real file layer with failures switched on at will: files that cannot be opened or created,
// writes that stop short, and any one step of a save (an open, a write, a flush, a close, a
// rename) that fails.
class FaultyFileLayer : public FileLayer, public trainer_testing::FailingSteps {
public:
    bool failOpenForRead = false;
    bool failOpenForWrite = false;
    bool failCreate = false;
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max(); // bytes accepted per file

    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    FileKind KindOf(const std::string& path) override;
    std::unique_ptr<File> CreateReplacement(const std::string& path, const std::string& modeOf) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SyncFolderOf(const std::string& path) override;

    // Counts one step; false when this step is to fail.
    bool Step() { return !Fails(); }

private:
    std::unique_ptr<File> Faulty(std::unique_ptr<File> file);

    PosixFileLayer real_;
};

} // namespace korvex::testing
