#pragma once

#include "practice/file_layer.h"

#include <cstdio>

namespace zekutext {

// How far into a practice text its encoding is judged.
constexpr long kEncodingSniffBytes = 64 * 1024;

// Whether a practice text read from the file's current position is UTF-8: it starts with a
// byte-order mark, or its first kEncodingSniffBytes bytes are valid UTF-8 with a non-ASCII character
// among them and no NUL byte. Shift-JIS text with any double-byte character practically never is.
// Reads no further than the answer needs.
bool IsUtf8Text(std::FILE* file);

// A stream that reads the UTF-8 text of `utf8` from its current position as Shift-JIS: a leading
// byte-order mark is dropped, and a character that Shift-JIS cannot hold (or a byte that is no
// UTF-8) reads as '?'. It reads the file only as far as its reader asks; closing it closes `utf8`.
// Where the system offers no such conversion, `utf8` itself (its characters read garbled).
FilePtr ReadUtf8AsShiftJis(FilePtr utf8);

} // namespace zekutext
