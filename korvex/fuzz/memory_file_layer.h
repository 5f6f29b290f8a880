#pragma once

#include "file_layer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace korvex::fuzzing {

// Regular files held in memory by path, for fuzz targets: no disk and no current directory to share.
// An open file goes on reading and writing its own bytes after a rename or a removal, as on POSIX.
class MemoryFileLayer : public FileLayer {
public:
    void Put(const std::string& path, std::string bytes);
    // The file's bytes, or nothing when there is none.
    std::optional<std::string> Get(const std::string& path) const;

    std::unique_ptr<File> OpenForRead(const std::string& path) override;
    std::unique_ptr<File> OpenForWrite(const std::string& path) override;
    FileKind KindOf(const std::string& path) override;
    int CreateReplacement(const std::string& path, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncFolderOf(const std::string&) override { return 0; }

private:
    std::map<std::string, std::shared_ptr<std::string>> files_;
};

} // namespace korvex::fuzzing
