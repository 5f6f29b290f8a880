/*
 * Checks the literal rewriter from outside, by feeding it short sources and comparing text, line
 * counts or failure reports. The expected bytes come from a real UTF-8 to CP932 converter, so the
 * tests need one that works on the machine. The first test is a table of input and exact output,
 * and the other two cover line numbering and errors.
 */
#include "cp932_literals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zekutext::tools {
namespace {

// A failure is reported but does not stop the test; the empty text returned then fails the
// caller's comparison too.
std::string Rewrite(const std::string& source)
{
    trainers::Cp932Converter encoder(trainers::Cp932Direction::FromUtf8);
    const RewriteResult result = RewriteNarrowLiterals(source, encoder);
    EXPECT_TRUE(result.ok) << result.error;
    return result.text;
}

TEST(RewriteNarrowLiteralsTest, SpellsCharactersOfNarrowLiteralsAsCp932Escapes)
{
    struct Case {
        const char* what;
        std::string source;
        std::string rewritten;
    };
    // Both columns are C++ sources inside C++ strings, so they are escaped once more: "\\x82" here
    // means \x82 in the rewritten source. Rows that should stay unchanged repeat their input.
    const Case cases[] = {
        {"ASCII stays", "f(\"ab\\n\", 'x', \"\\x41\");", "f(\"ab\\n\", 'x', \"\\x41\");"},
        {"hiragana and a full-width blank", "\"あ　\"", "\"\\x82\\xA0\\x81\\x40\""},
        {"half-width katakana is one byte", "\"ｱﾞ\"", "\"\\xB1\\xDE\""},
        {"a hex digit after an escape splits the literal", "\"あabc\" \"あg\"",
         "\"\\x82\\xA0\" \"abc\" \"\\x82\\xA0g\""},
        {"escapes of the source are kept", "\"\\\"あ\\\\\\x41あ\\101\"", "\"\\\"\\x82\\xA0\\\\\\x41\\x82\\xA0\\101\""},
        {"universal character names", "\"\\u3042\\U00003044\"", "\"\\x82\\xA0\\x82\\xA2\""},
        {"character literal, a digit after it as octal", "int c = 'あ1';", "int c = '\\x82\\xA0\\061';"},
        {"user-defined suffix stays on the literal", "\"あ\"sv", "\"\\x82\\xA0\"sv"},
        {"comments stay", "// あ 'x\n/* \"い\" */ \"う\"", "// あ 'x\n/* \"い\" */ \"\\x82\\xA4\""},
        {"u8, u, U and L literals stay", "u8\"あ\" u\"あ\" U'あ' L\"あ\" u8R\"(あ)\"",
         "u8\"あ\" u\"あ\" U'あ' L\"あ\" u8R\"(あ)\""},
        {"digit separators start no character literal", "1'000'000 + \"あ\"", "1'000'000 + \"\\x82\\xA0\""},
        {"identifiers ending in a prefix letter", "fooL\"あ\" R2\"x\"", "fooL\"\\x82\\xA0\" R2\"x\""},
        {"an ASCII raw string stays", "R\"x(a\\\"b\n)x\"", "R\"x(a\\\"b\n)x\""},
        {"a raw string with Japanese becomes literals, line by line", "R\"(あ\\\"\nb)\" + 1",
         "\"\\x82\\xA0\\\\\\\"\\n\"\n\"b\" + 1"},
        {"header names, diagnostics and pragmas stay", "#include \"あ.h\"\n#error 'あ\n  # pragma あ \"い\"\nx",
         "#include \"あ.h\"\n#error 'あ\n  # pragma あ \"い\"\nx"},
        {"a define is code", "#define K \"あ\"", "#define K \"\\x82\\xA0\""},
        {"an unterminated literal keeps its line", "#if 0\nit's あ\n#endif\n\"あ\"",
         "#if 0\nit's あ\n#endif\n\"\\x82\\xA0\""},
    };
    // The description is printed on a mismatch, as all rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(Rewrite(c.source), c.rewritten) << c.what;
}

TEST(RewriteNarrowLiteralsTest, KeepsEveryLineOnItsNumber)
{
    // Has the constructs that span lines: a continued string, a raw string with an empty line in
    // it, and a block comment. The first two are rewritten, the last is copied.
    const std::string source =
        "// あ\nconst char* a = \"い\\\nう\";\nconst char* b = R\"(え\n\nお)\";\n/* か\n */ int c;\n";
    const std::string rewritten = Rewrite(source);
    EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), '\n'), std::count(source.begin(), source.end(), '\n'));
    // Equal counts alone would miss lost text at the end, so the tail is compared as well.
    EXPECT_EQ(rewritten.substr(rewritten.rfind("int")), "int c;\n");
}

TEST(RewriteNarrowLiteralsTest, ReportsCharactersWithoutCp932FormAndTheirLine)
{
    // One converter serves all the calls, so a failed conversion must not upset the next one.
    trainers::Cp932Converter encoder(trainers::Cp932Direction::FromUtf8);
    const RewriteResult emoji = RewriteNarrowLiterals("int a;\n\"😀\"", encoder);
    EXPECT_FALSE(emoji.ok);
    // The line end after "int a;" raises the count from 1 to 2 before the literal is read.
    EXPECT_EQ(emoji.errorLine, 2);
    EXPECT_FALSE(RewriteNarrowLiterals("\"\xff\"", encoder).ok); // no UTF-8
    // Only two of the four digits are there; the closing quote is met where the third should be.
    EXPECT_FALSE(RewriteNarrowLiterals("\"\\u30\"", encoder).ok);
    // The same emoji passes in a comment, because comments never reach the converter.
    EXPECT_TRUE(RewriteNarrowLiterals("// 😀", encoder).ok);
}

} // namespace
} // namespace zekutext::tools
