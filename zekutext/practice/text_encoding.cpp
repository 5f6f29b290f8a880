#include "practice/text_encoding.h"

#include "common/cp932.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace zekutext {
namespace {

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

class Utf8ToShiftJis {
public:
    bool usable() const { return converter_.usable(); }
    void ReadFrom(FilePtr source) { source_ = std::move(source); }

    // Fills `out` as far as the source allows; 0 at its end.
    std::size_t Read(char* out, std::size_t size)
    {
        using Result = trainers::Cp932Converter::Result;
        std::span<char> room(out, size);
        while (!room.empty()) {
            if ((inLength_ == 0 || incomplete_) && !ended_) Refill();
            if (inLength_ == 0) break;
            std::string_view in(input_, inLength_);
            const Result result = converter_.Convert(in, room);
            Consume(inLength_ - in.size());
            if (result == Result::Done) continue;
            if (result == Result::OutputFull) break;
            if (result == Result::Incomplete && !ended_) { // a character goes on in the bytes not yet read
                incomplete_ = true;
                continue;
            }
            // A byte that is no UTF-8, a character Shift-JIS lacks, or a character cut off by the end.
            if (room.empty()) break;
            room.front() = '?';
            room = room.subspan(1);
            Consume(InvalidLength());
        }
        return size - room.size();
    }

private:
    void Refill()
    {
        const std::size_t got = std::fread(input_ + inLength_, 1, sizeof input_ - inLength_, source_.get());
        if (got == 0) ended_ = true;
        inLength_ += got;
        incomplete_ = false;
        if (atStart_ && (inLength_ >= sizeof kByteOrderMark || ended_)) {
            atStart_ = false;
            if (inLength_ >= sizeof kByteOrderMark && std::memcmp(input_, kByteOrderMark, sizeof kByteOrderMark) == 0)
                Consume(sizeof kByteOrderMark);
        } else if (atStart_) {
            incomplete_ = true; // the mark may still be coming
        }
    }

    void Consume(std::size_t count)
    {
        std::memmove(input_, input_ + count, inLength_ - count);
        inLength_ -= count;
    }

    // The bytes that one '?' stands for: a whole character where its bytes are well formed.
    std::size_t InvalidLength() const
    {
        const int following = trainers::ClassifyUtf8Lead(static_cast<unsigned char>(input_[0])).following;
        const std::size_t length = 1 + static_cast<std::size_t>(std::max(following, 0));
        std::size_t count = 1;
        while (count < length && count < inLength_ && (static_cast<unsigned char>(input_[count]) & 0xC0) == 0x80)
            ++count;
        return count;
    }

    FilePtr source_;
    trainers::Cp932Converter converter_{trainers::Cp932Direction::FromUtf8};
    char input_[4096];
    std::size_t inLength_ = 0;
    bool atStart_ = true;
    bool incomplete_ = false;
    bool ended_ = false;
};

ssize_t ReadConverted(void* cookie, char* out, std::size_t size)
{
    return static_cast<ssize_t>(static_cast<Utf8ToShiftJis*>(cookie)->Read(out, size));
}

int CloseConverted(void* cookie)
{
    delete static_cast<Utf8ToShiftJis*>(cookie);
    return 0;
}

} // namespace

bool IsUtf8Text(std::FILE* file)
{
    trainers::EncodingProbe probe;
    for (long n = 0; n < kEncodingSniffBytes; ++n) {
        const int c = std::getc(file);
        if (c == EOF) return probe.IsUtf8(true);
        if (!probe.Add(static_cast<unsigned char>(c))) break;
    }
    return probe.IsUtf8(false); // a character cut off by the end of the window is no evidence either way
}

FilePtr ReadUtf8AsShiftJis(FilePtr utf8)
{
    auto stream = std::make_unique<Utf8ToShiftJis>();
    if (!stream->usable()) return utf8;
    stream->ReadFrom(std::move(utf8));
    const cookie_io_functions_t functions{ReadConverted, nullptr, nullptr, CloseConverted};
    std::FILE* file = fopencookie(stream.get(), "rb", functions);
    if (file) stream.release(); // the stream's close deletes it
    return FilePtr(file);
}

} // namespace zekutext
