#include "practice/text_encoding.h"

#include "history/cp932.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace zekutext {
namespace {

constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

class Utf8ToShiftJis {
public:
    Utf8ToShiftJis(FilePtr source, iconv_t converter) : source_(std::move(source)), converter_(converter) {}
    ~Utf8ToShiftJis() { iconv_close(converter_); }
    Utf8ToShiftJis(const Utf8ToShiftJis&) = delete;
    Utf8ToShiftJis& operator=(const Utf8ToShiftJis&) = delete;

    // Fills `out` as far as the source allows; 0 at its end.
    std::size_t Read(char* out, std::size_t size)
    {
        std::size_t written = 0;
        while (written < size) {
            if ((inLength_ == 0 || incomplete_) && !ended_) Refill();
            if (inLength_ == 0) break;
            char* in = input_;
            std::size_t inLeft = inLength_;
            char* to = out + written;
            std::size_t outLeft = size - written;
            const std::size_t result = iconv(converter_, &in, &inLeft, &to, &outLeft);
            const int error = errno;
            written = static_cast<std::size_t>(to - out);
            Consume(inLength_ - inLeft);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (error == E2BIG) break;
            if (error == EINVAL && !ended_) { // a character goes on in the bytes not yet read
                incomplete_ = true;
                continue;
            }
            // A byte that is no UTF-8, a character Shift-JIS lacks, or a character cut off by the end.
            if (written == size) break;
            out[written++] = '?';
            Consume(InvalidLength());
        }
        return written;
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
        const int following = history::ClassifyUtf8Lead(static_cast<unsigned char>(input_[0])).following;
        const std::size_t length = 1 + static_cast<std::size_t>(std::max(following, 0));
        std::size_t count = 1;
        while (count < length && count < inLength_ && (static_cast<unsigned char>(input_[count]) & 0xC0) == 0x80)
            ++count;
        return count;
    }

    FilePtr source_;
    iconv_t converter_;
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
    history::EncodingProbe probe;
    for (long n = 0; n < kEncodingSniffBytes; ++n) {
        const int c = std::getc(file);
        if (c == EOF) return probe.IsUtf8(true);
        if (!probe.Add(static_cast<unsigned char>(c))) break;
    }
    return probe.IsUtf8(false); // a character cut off by the end of the window is no evidence either way
}

FilePtr ReadUtf8AsShiftJis(FilePtr utf8)
{
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return utf8;
    auto* stream = new Utf8ToShiftJis(std::move(utf8), converter);
    const cookie_io_functions_t functions{ReadConverted, nullptr, nullptr, CloseConverted};
    std::FILE* file = fopencookie(stream, "rb", functions);
    if (!file) delete stream;
    return FilePtr(file);
}

} // namespace zekutext
