#pragma once

#include <string>
#include <string_view>

namespace zekutext::tools {

// UTF-8 to code page 932, as GCC's -fexec-charset=CP932 converts (through iconv, by the same name).
class Cp932Encoder {
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;

    // False when the system has no such conversion.
    bool usable() const;
    // Appends the CP932 bytes of `utf8`; false when a character has no CP932 form or the bytes are
    // no valid UTF-8.
    bool Encode(std::string_view utf8, std::string& out);

private:
    void* descriptor_;
};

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
RewriteResult RewriteNarrowLiterals(std::string_view source, Cp932Encoder& encoder);

} // namespace zekutext::tools
