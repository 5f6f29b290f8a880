#pragma once

#include "file_layer.h"
#include "trainer_testing/failing_steps.h"

namespace korvex::testing {

// The real file layer with failures switched on at will: files that cannot be opened or created,
// writes that stop short, and any one step of a save (an open, a read, a write, a flush, a close, a
// rename) that fails.
class FaultyFileLayer : public FileLayer, public trainer_testing::FailingSteps {
public:
    bool failOpenForRead = false;
    bool failOpenForWrite = false;
    bool failCreate = false;

    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    FileKind KindOf(const std::string& path) override;
    int CreateReplacement(const std::string& path, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncFolderOf(const std::string& path) override;

private:
    std::unique_ptr<File> Faulty(std::unique_ptr<File> file);

    PosixFileLayer real_;
    trainer_testing::FailingReplaceSteps replace_{real_, *this};
};

} // namespace korvex::testing
