#pragma once

#include "practice/file_layer.h"

#include "trainer_testing/failing_steps.h"
#include "trainer_testing/temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace zekutext::testing {

// The files of a directory, with chosen names that cannot be opened in chosen modes, the way a
// write-protected or locked file behaves (permission bits do not stop every user); names that
// cannot be written with a chosen error; any one step of a save (an open, a write, a flush, a
// close, a rename) that fails; and writes that stop short.
class FaultyFileLayer final : public FileLayer, public trainer_testing::FailingSteps {
public:
    explicit FaultyFileLayer(const std::filesystem::path& base) : files_(base) {}

    void Deny(const std::string& name, OpenMode mode) { denied_.insert({name, mode}); }
    void DenyWriting(const std::string& name, int error) { unwritable_[name] = error; }

    FilePtr Open(const std::string& name, OpenMode mode) override
    {
        if (denied_.count({name, mode}) != 0) return nullptr;
        return files_.Open(name, mode);
    }
    int CheckWritable(const std::string& name) override
    {
        if (int error = Step()) return error;
        if (auto it = unwritable_.find(name); it != unwritable_.end()) return it->second;
        return files_.CheckWritable(name);
    }
    int CreateReplacement(const std::string& name, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override
    {
        return replace_.CreateReplacement(name, modeOf, out);
    }
    int OpenForAppend(const std::string& name, std::unique_ptr<AppendFile>& out) override
    {
        if (int error = Step()) return error;
        if (auto it = unwritable_.find(name); it != unwritable_.end()) return it->second;
        if (int error = files_.OpenForAppend(name, out)) return error;
        out = std::make_unique<FaultyAppend>(std::move(out), *this);
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override { return replace_.Rename(from, to); }
    int Remove(const std::string& name) override { return replace_.Remove(name); }
    int SyncFolderOf(const std::string& name) override { return replace_.SyncFolderOf(name); }

private:
    class FaultyAppend final : public trainer_testing::FailingOutput<AppendFile> {
    public:
        using FailingOutput::FailingOutput;
        int Truncate(std::uint64_t size) override { return file_->Truncate(size); }
        std::uint64_t SizeAtOpen() const override { return file_->SizeAtOpen(); }
    };

    PosixFileLayer files_;
    trainer_testing::FailingReplaceSteps replace_{files_, *this};
    std::set<std::pair<std::string, OpenMode>> denied_;
    std::map<std::string, int> unwritable_;
};

} // namespace zekutext::testing
