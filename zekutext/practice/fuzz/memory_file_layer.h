#pragma once

#include "practice/file_layer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zekutext::fuzzing {

// Regular files held in memory by name, for fuzz targets: no disk and no current directory to share.
// Streams keep the modes of the real layer (text modes read CR LF as LF and write LF as CR LF), and
// an open file goes on with its own bytes after a rename or a removal, as on POSIX.
class MemoryFileLayer final : public FileLayer {
public:
    void Put(const std::string& name, std::string bytes);
    // The file's bytes, or nothing when there is none.
    std::optional<std::string> Get(const std::string& name) const;

    FilePtr Open(const std::string& name, OpenMode mode) override;
    int CheckWritable(const std::string&) override { return 0; }
    int CreateReplacement(const std::string& name, const std::string& modeOf,
                          std::unique_ptr<trainers::OutputFile>& out) override;
    int OpenForAppend(const std::string& name, std::unique_ptr<AppendFile>& out) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& name) override;
    int SyncFolderOf(const std::string&) override { return 0; }

private:
    std::map<std::string, std::shared_ptr<std::string>> files_;
};

} // namespace zekutext::fuzzing
