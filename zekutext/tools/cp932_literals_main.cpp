// cp932_literals INPUT OUTPUT: writes INPUT with the narrow literals spelled as CP932 escapes, for
// compilers that cannot take code page 932 as their execution character set. The copy names the
// original in a #line directive, so diagnostics, debug information and __FILE__ point there.
#include "cp932_literals.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

std::string LineDirective(const std::string& path)
{
    std::string quoted;
    for (const char c : path) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return "#line 1 \"" + quoted + "\"\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: cp932_literals INPUT OUTPUT\n";
        return 2;
    }
    const std::string input = argv[1], output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot be read\n";
        return 1;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    trainers::Cp932Converter encoder(trainers::Cp932Direction::FromUtf8);
    if (!encoder.usable()) {
        std::cerr << "cp932_literals: the system's iconv has no UTF-8 to CP932 conversion\n";
        return 1;
    }
    const zekutext::tools::RewriteResult result = zekutext::tools::RewriteNarrowLiterals(source, encoder);
    if (!result.ok) {
        std::cerr << input << ":" << result.errorLine << ": error: " << result.error << "\n";
        return 1;
    }

    // Written beside the target and renamed, so that a failed run never leaves half a source.
    const std::string partial = output + ".part";
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(output).parent_path(), ignored);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << LineDirective(input) << result.text;
        if (!out.flush()) {
            std::cerr << partial << ": cannot be written\n";
            std::remove(partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot be written\n";
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
