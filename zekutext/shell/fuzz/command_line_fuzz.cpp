// Any argument vector (the input's NUL bytes part the arguments): the parser answers with one of
// its actions and keeps to the rules it documents. "--folder DIR" and "--folder=DIR" name the
// folder as given, "--progress" asks for the progress window and takes no document, "--help"
// ("-h") and "--version" answer at once, one argument that is no option (or any after "--") names
// the document, and anything else is a usage error with its reason.
#include "command_line.h"

#include "argument_vector.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using zekutext::CommandLine;
using Action = CommandLine::Action;

namespace {

CommandLine Parse(const std::vector<std::string>& arguments)
{
    return ParseAsMain(zekutext::ParseCommandLine, "zekutext", arguments);
}

// What the documented rules answer, with the folder and the document they name.
struct Expected {
    Action action = Action::Run;
    std::string folder;
    std::string document;
};

Expected FollowTheRules(const std::vector<std::string>& arguments)
{
    Expected expected;
    const Expected usage{Action::Usage, {}, {}};
    bool progress = false, optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            if (argument.empty() || !expected.document.empty()) return usage;
            expected.document = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            return {Action::Help, {}, {}};
        } else if (argument == "--version") {
            return {Action::Version, {}, {}};
        } else if (argument == "--progress") {
            progress = true;
        } else if (argument == "--folder" && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
            expected.folder = arguments[++i];
        } else if (argument.starts_with("--folder=") && argument.size() > 9) {
            expected.folder = argument.substr(9);
        } else {
            return usage;
        }
    }
    if (progress && !expected.document.empty()) return usage;
    expected.action = progress ? Action::Progress : Action::Run;
    return expected;
}

bool Given(const std::vector<std::string>& arguments, const std::string& document)
{
    for (const std::string& argument : arguments)
        if (argument == document) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments = ArgumentsOf(data, size);
    if (arguments.size() > 64) return 0;
    const CommandLine parsed = Parse(arguments);

    FUZZ_CHECK(parsed.action == Action::Run || parsed.action == Action::Progress || parsed.action == Action::Help ||
                   parsed.action == Action::Version || parsed.action == Action::Usage,
               "one of the known actions");
    FUZZ_CHECK(parsed.problem.empty() == (parsed.action != Action::Usage), "a reason exactly for a usage error");
    FUZZ_CHECK(parsed.folder.empty() || GivenAsFolder(arguments, parsed.folder), "the folder as given");
    FUZZ_CHECK(parsed.document.empty() || Given(arguments, parsed.document), "the document as given");
    FUZZ_CHECK(parsed.action != Action::Progress || parsed.document.empty(), "no document with --progress");
    const Expected expected = FollowTheRules(arguments);
    FUZZ_CHECK(parsed.action == expected.action, "the action the rules give");
    if (parsed.action == Action::Run || parsed.action == Action::Progress) {
        FUZZ_CHECK(parsed.folder == expected.folder, "the last folder named");
        FUZZ_CHECK(parsed.document == expected.document, "the document named");
    }

    arguments.insert(arguments.begin(), size % 2 ? "--help" : "--version");
    FUZZ_CHECK(Parse(arguments).action == (size % 2 ? Action::Help : Action::Version),
               "--help and --version first answer whatever follows");
    return 0;
}
