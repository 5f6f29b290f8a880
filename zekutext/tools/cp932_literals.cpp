/*
 * Walks a C++ source once from front to back with a small lexer, copying it to an output buffer
 * and spelling the non-ASCII characters of narrow literals anew on the way. RewriteNarrowLiterals
 * builds a one-shot Rewriter, whose Run calls Step until the input ends or a failure clears ok_.
 * Step picks a handler from the next characters, and the handler moves the shared position past
 * what it consumed. Comments, numbers, prefixes and directives are told apart so that a quote
 * inside them does not open a narrow literal.
 */
#include "cp932_literals.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace zekutext::tools {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || IsDigit(c); }
// The cast matters where char is signed: there the byte 0xE3 is negative and would compare below
// 0x80.
bool IsWide(char c) { return static_cast<unsigned char>(c) >= 0x80; }

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    // Needs a hex digit. Setting bit 0x20 lowers the letter, so 'F' becomes 'f' and gives 15.
    return (c | 0x20) - 'a' + 10;
}

// Picks the length by range and puts six bits in each continuation byte: U+3042 is below 0x10000
// and becomes E3 81 82.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Holds a view of the source and a reference to the converter, so both must outlive it. at_, line_
// and out_ belong together: code that moves at_ without Copy must append the output itself and
// count the line ends it passes.
class Rewriter {
public:
    Rewriter(std::string_view source, trainers::Cp932Converter& encoder) : src_(source), encoder_(encoder) {}

    RewriteResult Run()
    {
        while (ok_ && at_ < src_.size()) Step();
        RewriteResult result;
        result.ok = ok_;
        // After a failure the text stays empty, so half a rewrite cannot pass for a result.
        if (ok_) result.text = std::move(out_);
        result.errorLine = errorLine_;
        result.error = error_;
        return result;
    }

private:
    // Past the end this gives '\0', which is no quote, digit or escape, so lookahead needs no
    // bounds check. Loops that must tell the end from a zero byte in the source test at_ too.
    char Peek(std::size_t ahead = 0) const { return at_ + ahead < src_.size() ? src_[at_ + ahead] : '\0'; }
    bool LooksAt(std::string_view text) const { return src_.substr(at_, text.size()) == text; }

    void Copy(std::size_t n = 1)
    {
        // A count larger than the rest copies just the rest, so an unclosed comment or a trailing
        // backslash ends quietly at the end of the input.
        for (std::size_t i = 0; i < n && at_ < src_.size(); ++i) {
            if (src_[at_] == '\n') ++line_;
            out_ += src_[at_++];
        }
    }

    void Fail(std::string message)
    {
        // Only records the failure; the loops in Run, Quoted and RawNarrow stop because they test
        // ok_. The line is the one at_ stands on at that moment.
        ok_ = false;
        errorLine_ = line_;
        error_ = std::move(message);
    }

    void Step()
    {
        const char c = Peek();
        if (c == '\n') {
            Copy();
            lineStart_ = true;
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            Copy();
            return;
        }
        const bool directive = lineStart_ && c == '#';
        lineStart_ = false;
        if (directive) {
            Directive();
        } else if (LooksAt("//")) {
            CopyToLineEnd();
        } else if (LooksAt("/*")) {
            BlockComment();
        } else if (IsIdentifierStart(c)) {
            IdentifierOrPrefixedLiteral();
        } else if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
            Number();
        } else if (c == '"' || c == '\'') {
            Quoted();
        } else {
            Copy();
        }
    }

    // The rest of the line, with its continuation lines, but not the final line end.
    void CopyToLineEnd()
    {
        while (at_ < src_.size() && Peek() != '\n') {
            // Copies the backslash here and the line end below, so the loop does not stop at the
            // '\n' and goes on through the continuation line.
            if (Peek() == '\\' && Peek(1) == '\n') Copy();
            Copy();
        }
    }

    void BlockComment()
    {
        Copy(2);
        while (at_ < src_.size() && !LooksAt("*/")) Copy();
        Copy(2);
    }

    // Header names, diagnostics and pragmas are not execution-character texts: their lines stay.
    void Directive()
    {
        std::size_t i = at_ + 1;
        while (i < src_.size() && (src_[i] == ' ' || src_[i] == '\t')) ++i;
        std::size_t end = i;
        while (end < src_.size() && IsIdentifierChar(src_[end])) ++end;
        const std::string_view name = src_.substr(i, end - i);
        for (std::string_view kept : {"include", "include_next", "import", "pragma", "error", "warning", "line"}) {
            if (name == kept) {
                CopyToLineEnd();
                return;
            }
        }
        Copy(); // '#', then the directive is read like code
    }

    void IdentifierOrPrefixedLiteral()
    {
        std::size_t end = at_;
        while (end < src_.size() && IsIdentifierChar(src_[end])) ++end;
        // The whole word is compared, not its last letter: in fooL"あ" the word is fooL, so the
        // quote is left for Step to read as a narrow literal.
        const std::string_view word = src_.substr(at_, end - at_);
        const char next = end < src_.size() ? src_[end] : '\0';
        if (next == '"' && word == "R") {
            // Skips the R without copying it, because RawNarrow decides whether the output still
            // needs one.
            at_ = end;
            RawNarrow();
        } else if (next == '"' && (word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
            Copy(word.size());
            CopyRaw();
        } else if ((next == '"' || next == '\'') && (word == "u8" || word == "u" || word == "U" || word == "L")) {
            Copy(word.size());
            CopyQuoted();
        } else {
            Copy(word.size());
        }
    }

    // A pp-number, so that the digit separator of 1'000 starts no character literal.
    void Number()
    {
        Copy();
        while (at_ < src_.size()) {
            const char c = Peek();
            // A sign belongs to the number only right after an exponent letter, as in 1e+5.
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (Peek(1) == '+' || Peek(1) == '-'))
                Copy(2);
            else if (IsIdentifierChar(c) || c == '.')
                Copy();
            else if (c == '\'' && IsIdentifierChar(Peek(1)))
                Copy(2);
            else
                break;
        }
    }

    // A literal whose characters are not this tool's business, escapes and all.
    void CopyQuoted()
    {
        // Backslash pairs are copied together so that an escaped quote does not end the literal. A
        // line end does end it, which keeps an unclosed quote from swallowing the following lines.
        const char quote = Peek();
        Copy();
        while (at_ < src_.size() && Peek() != quote && Peek() != '\n') Copy(Peek() == '\\' ? 2 : 1);
        if (Peek() == quote) Copy();
    }

    void CopyRaw()
    {
        const std::size_t open = src_.find('(', at_);
        if (open == std::string_view::npos) {
            CopyToLineEnd();
            return;
        }
        // at_ is on the opening quote, so the delimiter lies between it and the '('. For
        // u8R"x(a)x" the closing text is )x", and a plain )" inside the body ends nothing.
        const std::string close = ")" + std::string(src_.substr(at_ + 1, open - at_ - 1)) + "\"";
        const std::size_t end = src_.find(close, open);
        Copy(end == std::string_view::npos ? src_.size() - at_ : end + close.size() - at_);
    }

    // Appends the CP932 bytes of the UTF-8 text as hex escapes.
    bool EmitEncoded(std::string_view utf8)
    {
        // The run is converted as a whole, so one character without a CP932 form fails the entire
        // run, and the message quotes all of it.
        const std::optional<std::string> bytes = encoder_.Whole(utf8);
        if (!bytes) {
            Fail("no CP932 form for \"" + std::string(utf8) + "\"");
            return false;
        }
        // Bytes are written one by one: あ gives 82 A0 and so \x82\xA0. The true result tells
        // callers that the output now ends in a hex escape.
        for (const char b : *bytes) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(b));
            out_ += escape;
        }
        return true;
    }

    // The characters of one run of bytes from 0x80 on.
    std::string_view WideRun()
    {
        const std::size_t start = at_;
        while (at_ < src_.size() && IsWide(src_[at_])) ++at_;
        return src_.substr(start, at_ - start);
    }

    // A plain character after a hex escape must not read as one more of its digits: a string is
    // split there, a character literal (which cannot be split) takes the character as an octal escape.
    void EmitAfterHexEscape(char c, char quote)
    {
        // Other characters end the escape by themselves: g can follow \xA0 directly, but the a of
        // "あabc" would be read as part of it.
        if (!IsHexDigit(c)) {
            out_ += c;
        } else if (quote == '"') {
            out_ += "\" \"";
            out_ += c;
        } else {
            char escape[8];
            // Always three digits, the most an octal escape takes, so a digit after it stays
            // separate: '1' becomes \061.
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
            out_ += escape;
        }
    }

    void Quoted()
    {
        const char quote = Peek();
        // Remembered so that the attempt can be undone if no closing quote turns up on the line.
        const std::size_t startAt = at_, startOut = out_.size();
        const int startLine = line_;
        Copy();
        bool afterHex = false;
        while (ok_) {
            const char c = Peek();
            if (at_ >= src_.size() || c == '\n') {
                // No literal after all (an apostrophe in a skipped block, say): the line stays.
                at_ = startAt;
                // Position, line and output go back together; continuation lines already passed
                // would otherwise be counted and written twice.
                line_ = startLine;
                out_.resize(startOut);
                CopyToLineEnd();
                return;
            }
            if (c == quote) {
                Copy();
                return;
            }
            if (IsWide(c)) {
                afterHex = EmitEncoded(WideRun());
            } else if (c == '\\' && (Peek(1) == 'u' || Peek(1) == 'U')) {
                afterHex = UniversalCharacterName();
            } else if (c == '\\') {
                // The compiler joins the continued line to this one, so its first character could
                // extend the hex escape. Closing and reopening the string before the backslash
                // prevents that and adds no line.
                if (afterHex && Peek(1) == '\n' && quote == '"') out_ += "\" \"";
                CopyEscape();
                afterHex = false;
            } else {
                if (afterHex)
                    EmitAfterHexEscape(c, quote);
                else
                    out_ += c;
                // Moves without Copy; a '\n' was handled above, so the line count stays right.
                ++at_;
                afterHex = false;
            }
        }
    }

    void CopyEscape()
    {
        Copy(); // the backslash
        const char c = Peek();
        // Takes the digits along with the escape, hex ones without limit and octal ones up to
        // three, so that Quoted does not see them as plain characters.
        if (c == 'x') {
            Copy();
            while (IsHexDigit(Peek())) Copy();
        } else if (IsOctalDigit(c)) {
            for (int i = 0; i < 3 && IsOctalDigit(Peek()); ++i) Copy();
        } else {
            Copy();
        }
    }

    // \uXXXX or \UXXXXXXXX: GCC converts the character to the execution set like any other.
    bool UniversalCharacterName()
    {
        const int digits = Peek(1) == 'u' ? 4 : 8;
        char32_t cp = 0;
        for (int i = 0; i < digits; ++i) {
            // The offset 2 skips the backslash and the u or U. Nothing is consumed until all
            // digits are checked.
            const char d = Peek(2 + static_cast<std::size_t>(i));
            if (!IsHexDigit(d)) {
                Fail("incomplete universal character name");
                return false;
            }
            cp = cp * 16 + static_cast<char32_t>(HexValue(d));
        }
        at_ += 2 + static_cast<std::size_t>(digits);
        std::string utf8;
        AppendUtf8(cp, utf8);
        return EmitEncoded(utf8);
    }

    // R"d(...)d": kept when it holds ASCII only, else spelled as ordinary literals, one per line.
    void RawNarrow()
    {
        const std::size_t open = src_.find('(', at_);
        const std::string close =
            open == std::string_view::npos ? "" : ")" + std::string(src_.substr(at_ + 1, open - at_ - 1)) + "\"";
        // Searching from the '(' on finds the first closing text after the body starts; without
        // one, the line is copied as it stands.
        const std::size_t end = open == std::string_view::npos ? open : src_.find(close, open);
        if (end == std::string_view::npos) {
            out_ += 'R';
            CopyToLineEnd();
            return;
        }
        const std::string_view body = src_.substr(open + 1, end - open - 1);
        bool ascii = true;
        for (const char c : body) ascii = ascii && !IsWide(c);
        if (ascii) {
            out_ += 'R';
            Copy(end + close.size() - at_);
            return;
        }
        out_ += '"';
        at_ = open + 1;
        bool afterHex = false;
        while (ok_ && at_ < end) {
            const char c = Peek();
            if (IsWide(c)) {
                // Stops at the first ASCII byte, or at the end of the body if there is none.
                const std::size_t runEnd = std::min(src_.find_first_not_of(WideBytes(), at_), end);
                const std::string_view run = src_.substr(at_, runEnd - at_);
                at_ = runEnd;
                afterHex = EmitEncoded(run);
                continue;
            }
            if (c == '\n') {
                // Writes the line end as an escape, closes the literal and opens the next on a new
                // line. A body of あ, a line end and b gives "\x82\xA0\n" and below it "b", so the
                // output has as many lines as the source.
                out_ += "\\n\"\n\"";
                ++line_;
            } else if (c == '\\' || c == '"') {
                out_ += '\\';
                out_ += c;
            } else if (c == '\r' || c == '\t') {
                out_ += c == '\r' ? "\\r" : "\\t";
            } else if (afterHex) {
                // Reached only by characters that the branches above did not escape, since an
                // added backslash already ends a hex escape.
                EmitAfterHexEscape(c, '"');
            } else {
                out_ += c;
            }
            afterHex = false;
            ++at_;
        }
        out_ += '"';
        at_ = end + close.size();
    }

    static const std::string& WideBytes()
    {
        // Built once, on first use; the int counter lets the loop end after 0xFF, which an
        // unsigned char could not pass.
        static const std::string bytes = [] {
            std::string all;
            for (int b = 0x80; b <= 0xFF; ++b) all += static_cast<char>(b);
            return all;
        }();
        return bytes;
    }

    std::string_view src_;
    trainers::Cp932Converter& encoder_;
    std::string out_;
    std::size_t at_ = 0;
    // Counts from 1 in the source; the output keeps the same line breaks.
    int line_ = 1;
    bool lineStart_ = true; // nothing but blanks since the last line end
    bool ok_ = true;
    int errorLine_ = 0;
    std::string error_;
};

} // namespace

RewriteResult RewriteNarrowLiterals(std::string_view source, trainers::Cp932Converter& encoder)
{
    return Rewriter(source, encoder).Run();
}

} // namespace zekutext::tools
