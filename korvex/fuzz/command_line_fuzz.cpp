// Any argument vector (the input's NUL bytes part the arguments): the parser answers with one of
// its actions and keeps to the rules it documents. "--folder DIR" and "--folder=DIR" name the
// folder as given, "--progress" asks for the progress window, "--weak-keys" for the weak-key lesson
// (the two together are a usage error), "--help" ("-h") and "--version" answer
// at once, and anything else, or a folder left empty, is a usage error with its reason.
#include "command_line.h"

#include "argument_vector.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using korvex::CommandLine;
using Action = CommandLine::Action;

namespace {

CommandLine Parse(const std::vector<std::string>& arguments)
{
    return ParseAsMain(korvex::ParseCommandLine, "korvex", arguments);
}

// What the documented rules answer, and the folder they name.
struct Expected {
    Action action = Action::Run;
    std::string folder;
};

Expected FollowTheRules(const std::vector<std::string>& arguments)
{
    Expected expected;
    bool progress = false;
    bool weakKeys = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") return {Action::Help, expected.folder};
        if (argument == "--version") return {Action::Version, expected.folder};
        if (argument == "--progress" || argument == "--weak-keys") {
            (argument == "--progress" ? progress : weakKeys) = true;
            continue;
        }
        if (argument == "--folder" && i + 1 < arguments.size())
            expected.folder = arguments[++i];
        else if (argument.starts_with("--folder="))
            expected.folder = argument.substr(9);
        else
            return {Action::Usage, expected.folder};
        if (expected.folder.empty()) return {Action::Usage, expected.folder};
    }
    if (progress && weakKeys) return {Action::Usage, expected.folder};
    expected.action = progress ? Action::Progress : weakKeys ? Action::WeakKeys : Action::Run;
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments = ArgumentsOf(data, size);
    if (arguments.size() > 64) return 0;
    const CommandLine parsed = Parse(arguments);

    FUZZ_CHECK(parsed.action == Action::Run || parsed.action == Action::Progress || parsed.action == Action::WeakKeys ||
                   parsed.action == Action::Help || parsed.action == Action::Version || parsed.action == Action::Usage,
               "one of the known actions");
    FUZZ_CHECK(parsed.problem.empty() == (parsed.action != Action::Usage), "a reason exactly for a usage error");
    FUZZ_CHECK(parsed.folder.empty() || GivenAsFolder(arguments, parsed.folder), "the folder as given");
    const Expected expected = FollowTheRules(arguments);
    FUZZ_CHECK(parsed.action == expected.action, "the action the rules give");
    if (parsed.action == Action::Run || parsed.action == Action::Progress || parsed.action == Action::WeakKeys)
        FUZZ_CHECK(parsed.folder == expected.folder, "the last folder named");

    arguments.insert(arguments.begin(), size % 2 ? "--help" : "--version");
    FUZZ_CHECK(Parse(arguments).action == (size % 2 ? Action::Help : Action::Version),
               "--help and --version first answer whatever follows");
    return 0;
}
