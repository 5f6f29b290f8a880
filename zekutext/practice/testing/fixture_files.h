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

    int stepError = EIO;                                   // what the failing step reports
    std::size_t writeLimit = static_cast<std::size_t>(-1); // bytes a write puts down before ENOSPC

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
    int CreateReplacement(const std::string& name, const std::string& modeOf, std::unique_ptr<OutputFile>& out) override
    {
        if (int error = Step()) return error;
        if (int error = files_.CreateReplacement(name, modeOf, out)) return error;
        out = std::make_unique<FaultyOutput>(std::move(out), *this);
        return 0;
    }
    int OpenForAppend(const std::string& name, std::unique_ptr<OutputFile>& out) override
    {
        if (int error = Step()) return error;
        if (auto it = unwritable_.find(name); it != unwritable_.end()) return it->second;
        if (int error = files_.OpenForAppend(name, out)) return error;
        out = std::make_unique<FaultyOutput>(std::move(out), *this);
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (int error = Step()) return error;
        return files_.Rename(from, to);
    }
    int Remove(const std::string& name) override { return files_.Remove(name); }
    int SyncFolder() override
    {
        if (int error = Step()) return error;
        return files_.SyncFolder();
    }

    // Counts one step; its error when this step is to fail, else 0.
    int Step() { return Fails() ? stepError : 0; }

private:
    class FaultyOutput final : public OutputFile {
    public:
        FaultyOutput(std::unique_ptr<OutputFile> file, FaultyFileLayer& layer) : file_(std::move(file)), layer_(layer)
        {
        }
        int Write(const char* data, std::size_t size) override
        {
            if (int error = layer_.Step()) return error;
            const std::size_t put = std::min(size, layer_.writeLimit);
            if (int error = file_->Write(data, put)) return error;
            return put < size ? ENOSPC : 0;
        }
        int Sync() override
        {
            if (int error = layer_.Step()) return error;
            return file_->Sync();
        }
        int Truncate(std::uint64_t size) override { return file_->Truncate(size); }
        std::uint64_t SizeAtOpen() const override { return file_->SizeAtOpen(); }
        int Close() override
        {
            const int closed = file_->Close();
            if (int error = layer_.Step()) return error;
            return closed;
        }

    private:
        std::unique_ptr<OutputFile> file_;
        FaultyFileLayer& layer_;
    };

    PosixFileLayer files_;
    std::set<std::pair<std::string, OpenMode>> denied_;
    std::map<std::string, int> unwritable_;
};

} // namespace zekutext::testing
