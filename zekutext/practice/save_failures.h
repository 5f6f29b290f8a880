#pragma once

#include <string>

namespace zekutext {

// A record or log file the program could not write, and why (an errno value or kNotARegularFile).
struct FileFailure {
    std::string fileName;
    int error = 0;
};

// The learner's message for a failure, in Shift-JIS: which file was not saved, and the reason.
std::string FailureMessage(const FileFailure& failure);

} // namespace zekutext
