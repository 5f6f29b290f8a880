#include "practice/practice_text.h"

namespace zekutext {

void FormatTextFileName(int n, char (&out)[16]) { std::snprintf(out, sizeof out, "zeku00%1d.zkt", n); }

bool ReadTextLine(char* buffer, std::FILE* file)
{
    int i = 0;
    for (int taken = 0; taken < kLineReadBound; ++taken) {
        int c = std::getc(file);
        if (c == EOF) {
            buffer[i] = '\0'; // keeps the buffer a string, although it is no line
            return false;
        }
        if (c == '\r') {
            buffer[i] = '\0';
            return true;
        }
        if (c != '\n' && i < kMaxLineBytes) buffer[i++] = static_cast<char>(c);
    }
    buffer[i] = '\0';
    return true;
}

} // namespace zekutext
