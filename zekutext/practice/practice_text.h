#pragma once

#include "practice/file_layer.h"

#include <cstdio>

namespace zekutext {

constexpr int kTextCount = 6;
constexpr int kMaxLineBytes = 128; // bytes of a line that are kept
constexpr int kLineBufferSize = kMaxLineBytes + 1;
constexpr int kPracticeLineBytes = 80; // a practice line is cut to this
constexpr int kTitleBytes = 30;        // a title is cut to this for the menu
// A CR-less line ends after this many bytes, so no file stalls a read; far above any line a learner types.
constexpr int kLineReadBound = 65536;

// "zeku00N.zkt" for text n (1..6) into out.
void FormatTextFileName(int n, char (&out)[16]);

// Opens a practice text for reading (null when it cannot be opened for update): a Shift-JIS text as
// it is, a UTF-8 text through a stream that reads it as Shift-JIS.
FilePtr OpenPracticeText(FileLayer& files, const char* name);

// Reads one line, ending at CR, LF or CR LF, into buffer (kLineBufferSize bytes): bytes past
// kMaxLineBytes are skipped. After kLineReadBound bytes without a line end the line ends there, and
// the bytes after them are read as the following lines. False at the end of the file: the bytes since
// the last line end are no line.
bool ReadTextLine(char* buffer, std::FILE* file);

} // namespace zekutext
