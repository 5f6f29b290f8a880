/*
 * Runs a table of argument lists through ParseCommandLine and compares the action, folder and
 * document, and whether a problem was reported.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zekutext {
namespace {

TEST(CommandLineTest, ReadsTheOptionsAndTheDocument)
{
    using Action = CommandLine::Action;
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        // Folder and document are what was read before parsing stopped: "one two" fails at the
        // second name and keeps "one", while "--version" returns before "--bogus" is looked at.
        std::string folder;
        std::string document;
    } cases[] = {
        {{}, Action::Run, "", ""},
        {{"--folder", "practice"}, Action::Run, "practice", ""},
        {{"--folder=my folder", "text.doc"}, Action::Run, "my folder", "text.doc"},
        {{"text.doc", "--folder", "f"}, Action::Run, "f", "text.doc"},
        {{"--", "-odd name"}, Action::Run, "", "-odd name"},
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version", "--bogus"}, Action::Version, "", ""},
        {{"--folder"}, Action::Usage, "", ""},
        {{"--folder="}, Action::Usage, "", ""},
        {{"--bogus"}, Action::Usage, "", ""},
        {{"one", "two"}, Action::Usage, "", "one"},
        {{"--progress"}, Action::Progress, "", ""},
        {{"--folder", "f", "--progress"}, Action::Progress, "f", ""},
        {{"--progress", "--help"}, Action::Help, "", ""},
        {{"--progress", "text.doc"}, Action::Usage, "", "text.doc"},
    };
    for (const Case& c : cases) {
        // Parsing starts at index 1, so a program name has to come first.
        std::vector<const char*> argv{"zekutext"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The array has no closing null pointer; the parser relies on the count alone.
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string what = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.folder, c.folder) << what;
        EXPECT_EQ(line.document, c.document) << what;
        // Checks both directions: a usage error must carry a problem, and other actions must leave
        // it empty. The wording is not compared.
        EXPECT_EQ(line.problem.empty(), c.action != Action::Usage) << what;
    }
}

} // namespace
} // namespace zekutext
