#pragma once

#include <string>

namespace zekutext {

// What the program was asked on its command line.
struct CommandLine {
    enum class Action { Run, Progress, Help, Version, Usage };
    Action action = Action::Run;
    std::string folder;   // --folder DIR; empty for the default folder
    std::string document; // the document named after the options; empty for a new one
    std::string problem;  // what made it a usage error
};

// Reads "--folder DIR" (or "--folder=DIR"), "--progress" (the progress window instead of the
// trainer, with no document), "--help" ("-h"), "--version" and one document name ("--" before it
// when it starts with a dash); anything else is a usage error.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers --help and --version on stdout (0) and a usage error on stderr (2).
int AnswerOnTerminal(const CommandLine& commandLine);

} // namespace zekutext
