#pragma once

#include "file_layer.h"

#include <cstddef>
#include <limits>

namespace korvex::testing {

// The real file layer with failures switched on at will: files that cannot be opened or created,
// and writes that stop short.
class FaultyFileLayer : public FileLayer {
public:
    bool failOpenForRead = false;
    bool failOpenForWrite = false;
    bool failCreateForWrite = false;
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max(); // bytes accepted per file

    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    std::unique_ptr<File> CreateForWrite(const std::string& path) override;

private:
    std::unique_ptr<File> Limited(std::unique_ptr<File> file);

    PosixFileLayer real_;
};

} // namespace korvex::testing
