#pragma once

#include "common/atomic_replace.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace trainer_testing {

// The steps of a save a faulty file layer counts (an open, a write, a flush, a close, a rename),
// and the one of them that fails.
struct FailingSteps {
    int failAtStep = 0;                                               // 1-based; 0 fails none
    std::function<void(int)> onStep;                                  // called before every step with its number
    int steps = 0;                                                    // steps taken so far
    int stepError = EIO;                                              // what the failing step reports
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max(); // bytes a file takes before ENOSPC

    // Counts one step; true when this step is to fail.
    bool Fails()
    {
        ++steps;
        if (onStep) onStep(steps);
        return steps == failAtStep;
    }
    // Counts one step; its error when this step is to fail, else 0.
    int Step() { return Fails() ? stepError : 0; }
};

// A file being written whose writes, flush and close are counted steps, and which takes no more
// than the steps' write limit. `Output` is the kind of file it stands for.
template <class Output = trainers::OutputFile> class FailingOutput : public Output {
public:
    FailingOutput(std::unique_ptr<Output> file, FailingSteps& steps)
        : file_(std::move(file)), steps_(steps), left_(steps.writeLimit)
    {
    }
    int Write(const void* data, std::size_t size) override
    {
        if (int error = steps_.Step()) return error;
        const std::size_t put = std::min(size, left_);
        if (int error = file_->Write(data, put)) return error;
        left_ -= put;
        return put < size ? ENOSPC : 0;
    }
    int Sync() override
    {
        if (int error = steps_.Step()) return error;
        return file_->Sync();
    }
    int Close() override
    {
        const int closed = file_->Close();
        if (int error = steps_.Step()) return error;
        return closed;
    }

protected:
    std::unique_ptr<Output> file_;

private:
    FailingSteps& steps_;
    std::size_t left_;
};

// The steps of a replacement on `real`, each counted, the chosen one failing. Removing the new file
// after a failure is no step: it never leaves the old file changed.
class FailingReplaceSteps final : public trainers::ReplaceSteps {
public:
    FailingReplaceSteps(trainers::ReplaceSteps& real, FailingSteps& steps) : real_(real), steps_(steps) {}

    int CreateReplacement(const std::string& path, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override
    {
        if (int error = steps_.Step()) return error;
        if (int error = real_.CreateReplacement(path, modeOf, out)) return error;
        out = std::make_unique<FailingOutput<>>(std::move(out), steps_);
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (int error = steps_.Step()) return error;
        return real_.Rename(from, to);
    }
    int Remove(const std::string& path) override { return real_.Remove(path); }
    int SyncFolderOf(const std::string& path) override
    {
        if (int error = steps_.Step()) return error;
        return real_.SyncFolderOf(path);
    }

private:
    trainers::ReplaceSteps& real_;
    FailingSteps& steps_;
};

} // namespace trainer_testing
