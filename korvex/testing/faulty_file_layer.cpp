#include "testing/faulty_file_layer.h"

#include <algorithm>

namespace korvex::testing {
namespace {

class FaultyFile : public File {
public:
    FaultyFile(std::unique_ptr<File> file, std::size_t limit, FaultyFileLayer& layer)
        : file_(std::move(file)), left_(limit), layer_(layer)
    {
    }
    std::size_t Read(void* buffer, std::size_t size) override
    {
        if (!layer_.Step()) {
            failed_ = true;
            return 0;
        }
        return file_->Read(buffer, size);
    }
    std::size_t Write(const void* data, std::size_t size) override
    {
        if (!layer_.Step()) {
            failed_ = true;
            return 0;
        }
        const std::size_t written = file_->Write(data, std::min(size, left_));
        left_ -= written;
        if (written < size) failed_ = true;
        return written;
    }
    bool Failed() const override { return failed_ || file_->Failed(); }
    bool Sync() override { return layer_.Step() && file_->Sync(); }
    bool Close() override
    {
        const bool closed = file_->Close();
        return layer_.Step() && closed;
    }

private:
    std::unique_ptr<File> file_;
    std::size_t left_;
    FaultyFileLayer& layer_;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<File> FaultyFileLayer::Faulty(std::unique_ptr<File> file)
{
    if (!file) return nullptr;
    return std::make_unique<FaultyFile>(std::move(file), writeLimit, *this);
}

std::unique_ptr<File> FaultyFileLayer::OpenForRead(const std::string& path)
{
    if (!Step() || failOpenForRead) return nullptr;
    return Faulty(real_.OpenForRead(path));
}

std::unique_ptr<File> FaultyFileLayer::OpenForWrite(const std::string& path)
{
    if (!Step() || failOpenForWrite) return nullptr;
    return Faulty(real_.OpenForWrite(path));
}

FileKind FaultyFileLayer::KindOf(const std::string& path) { return real_.KindOf(path); }

std::unique_ptr<File> FaultyFileLayer::CreateReplacement(const std::string& path, const std::string& modeOf)
{
    if (!Step() || failCreate) return nullptr;
    return Faulty(real_.CreateReplacement(path, modeOf));
}

bool FaultyFileLayer::Rename(const std::string& from, const std::string& to)
{
    return Step() && real_.Rename(from, to);
}

bool FaultyFileLayer::Remove(const std::string& path) { return real_.Remove(path); }

bool FaultyFileLayer::SyncFolderOf(const std::string& path) { return Step() && real_.SyncFolderOf(path); }

} // namespace korvex::testing
