#include "testing/faulty_file_layer.h"

#include <algorithm>

namespace korvex::testing {
namespace {

class LimitedFile : public File {
public:
    LimitedFile(std::unique_ptr<File> file, std::size_t limit) : file_(std::move(file)), left_(limit) {}
    std::size_t Read(void* buffer, std::size_t size) override { return file_->Read(buffer, size); }
    std::size_t Write(const void* data, std::size_t size) override
    {
        const std::size_t written = file_->Write(data, std::min(size, left_));
        left_ -= written;
        return written;
    }

private:
    std::unique_ptr<File> file_;
    std::size_t left_;
};

} // namespace

std::unique_ptr<File> FaultyFileLayer::Limited(std::unique_ptr<File> file)
{
    if (!file) return nullptr;
    return std::make_unique<LimitedFile>(std::move(file), writeLimit);
}

std::unique_ptr<File> FaultyFileLayer::OpenForRead(const std::string& path)
{
    return failOpenForRead ? nullptr : real_.OpenForRead(path);
}

std::unique_ptr<File> FaultyFileLayer::OpenForWrite(const std::string& path)
{
    return failOpenForWrite ? nullptr : Limited(real_.OpenForWrite(path));
}

std::unique_ptr<File> FaultyFileLayer::CreateForWrite(const std::string& path)
{
    return failCreateForWrite ? nullptr : Limited(real_.CreateForWrite(path));
}

} // namespace korvex::testing
