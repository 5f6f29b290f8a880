/*
 * Opens practice texts and splits them into bounded lines, whatever their encoding or line ends.
 * Callers read the stream line by line until ReadTextLine returns false.
 */
#include "practice/practice_text.h"

#include "practice/text_encoding.h"

namespace zekutext {

void FormatTextFileName(int n, char (&out)[16]) { std::snprintf(out, sizeof out, "zeku00%1d.zkt", n); }

FilePtr OpenPracticeText(FileLayer& files, const char* name)
{
    FilePtr file = files.Open(name, OpenMode::ReadUpdateBinary);
    if (!file) return nullptr;
    const bool utf8 = IsUtf8Text(file.get());
    // The encoding check works on the same stream, so reading must start again at the first byte.
    std::rewind(file.get());
    return utf8 ? ReadUtf8AsShiftJis(std::move(file)) : std::move(file);
}

bool ReadTextLine(char* buffer, std::FILE* file)
{
    int i = 0;
    for (int taken = 0; taken < kLineReadBound; ++taken) {
        int c = std::getc(file);
        if (c == EOF) {
            buffer[i] = '\0'; // keeps the buffer a string, although it is no line
            return false;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r') { // CR LF is one line end
                const int next = std::getc(file);
                if (next != '\n' && next != EOF) std::ungetc(next, file);
            }
            buffer[i] = '\0';
            return true;
        }
        // Bytes past the limit are dropped but still counted, which leaves buffer[128] free for
        // the NUL.
        if (i < kMaxLineBytes) buffer[i++] = static_cast<char>(c);
    }
    buffer[i] = '\0';
    return true;
}

} // namespace zekutext
