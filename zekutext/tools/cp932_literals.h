#pragma once

#include "common/cp932.h"

#include <string>
#include <string_view>

namespace zekutext::tools {

struct RewriteResult {
    bool ok = false;
    std::string text;  // the rewritten source when ok
    int errorLine = 0; // else where and why it failed
    std::string error;
};

// Spells every character outside ASCII in the narrow string and character literals of a C++ source,
// universal character names included, as CP932 hex escapes, so that a compiler whose execution
// character set is UTF-8 stores the bytes GCC would store for code page 932. Raw strings holding
// such characters become ordinary literals. Comments, header names, diagnostics and pragmas, and
// u8, u, U and L literals stay as they are; every line keeps its number.
// `encoder` converts UTF-8 to CP932 as GCC's -fexec-charset=CP932 does: through iconv, by that name.
RewriteResult RewriteNarrowLiterals(std::string_view source, trainers::Cp932Converter& encoder);

} // namespace zekutext::tools
