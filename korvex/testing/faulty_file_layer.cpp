/*
 * Passes file operations on to the real layer, but lets a test make a chosen step fail. Opens and
 * reads ask Fails() first, opened files are wrapped so that their reads take part, and the steps
 * of replacing a file go through replace_, which is built over real_ and this object.
 */
#include "testing/faulty_file_layer.h"

namespace korvex::testing {
namespace {

// A file whose every read is a counted step.
class FaultyFile : public File {
public:
    FaultyFile(std::unique_ptr<File> file, FaultyFileLayer& layer) : file_(std::move(file)), layer_(layer) {}
    std::size_t Read(void* buffer, std::size_t size) override
    {
        if (layer_.Fails()) {
            // Returning 0 alone would look like the end of the file; the flag stays set so that
            // Failed() tells the two apart.
            failed_ = true;
            return 0;
        }
        return file_->Read(buffer, size);
    }
    bool Failed() const override { return failed_ || file_->Failed(); }

private:
    std::unique_ptr<File> file_;
    // The file refers back to its layer, so the layer has to outlive it.
    FaultyFileLayer& layer_;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<File> FaultyFileLayer::Faulty(std::unique_ptr<File> file)
{
    // A real open that failed stays null instead of becoming a wrapper around nothing.
    if (!file) return nullptr;
    return std::make_unique<FaultyFile>(std::move(file), *this);
}

std::unique_ptr<File> FaultyFileLayer::OpenForRead(const std::string& path)
{
    // Fails() comes first so that the open counts as a step even when the switch is on.
    if (Fails() || failOpenForRead) return nullptr;
    return Faulty(real_.OpenForRead(path));
}

std::unique_ptr<File> FaultyFileLayer::OpenForWrite(const std::string& path)
{
    if (Fails() || failOpenForWrite) return nullptr;
    return Faulty(real_.OpenForWrite(path));
}

FileKind FaultyFileLayer::KindOf(const std::string& path) { return real_.KindOf(path); }

int FaultyFileLayer::CreateReplacement(const std::string& path, const std::string& modeOf,
                                       std::unique_ptr<trainers::OutputFile>& out)
{
    // The comma calls Fails() for its count alone; the result is EACCES either way, and out is
    // left untouched.
    if (failCreate) return Fails(), EACCES;
    return replace_.CreateReplacement(path, modeOf, out);
}

int FaultyFileLayer::Rename(const std::string& from, const std::string& to) { return replace_.Rename(from, to); }

int FaultyFileLayer::Remove(const std::string& path) { return replace_.Remove(path); }

int FaultyFileLayer::SyncFolderOf(const std::string& path) { return replace_.SyncFolderOf(path); }

} // namespace korvex::testing
