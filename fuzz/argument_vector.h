#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The arguments a fuzz input stands for: its NUL bytes part them, so an empty argument is possible.
inline std::vector<std::string> ArgumentsOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    if (size == 0) return arguments;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t from = 0;;) {
        const std::size_t end = input.find('\0', from);
        arguments.emplace_back(input.substr(from, end - from));
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    return arguments;
}

// Calls `parse(argc, argv)` as main would with `program` and `arguments`.
template <typename Parse> auto ParseAsMain(Parse parse, const char* program, const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv{program};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return parse(static_cast<int>(argv.size() - 1), argv.data());
}

// Whether `folder` was named by "--folder FOLDER" or "--folder=FOLDER" among the arguments.
inline bool GivenAsFolder(const std::vector<std::string>& arguments, const std::string& folder)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--folder" && i + 1 < arguments.size() && arguments[i + 1] == folder) return true;
        if (arguments[i] == "--folder=" + folder) return true;
    }
    return false;
}
