#pragma once

#include "practice/file_layer.h"

#include <cstdio>

namespace zekutext {

// How far into a practice text its encoding is judged.
constexpr long kEncodingSniffBytes = 64 * 1024;

// Whether a practice text read from the file's current position is UTF-8 rather than Shift-JIS, by
// the rule of trainers::EncodingProbe over its first kEncodingSniffBytes bytes: a byte-order mark, or
// valid UTF-8 with the three-byte characters of Japanese where the Shift-JIS reading would hold rare
// characters (so a Shift-JIS text of half-width kana stays Shift-JIS). Reads no further than the
// answer needs.
bool IsUtf8Text(std::FILE* file);

// A stream that reads the UTF-8 text of `utf8` from its current position as Shift-JIS: a leading
// byte-order mark is dropped, and a character that Shift-JIS cannot hold (or a byte that is no
// UTF-8) reads as '?'. It reads the file only as far as its reader asks; closing it closes `utf8`.
// Where the system offers no such conversion, `utf8` itself (its characters read garbled).
FilePtr ReadUtf8AsShiftJis(FilePtr utf8);

} // namespace zekutext
