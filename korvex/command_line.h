#pragma once

#include <string>

namespace korvex {

// What the trainer was asked on its command line.
struct CommandLine {
    enum class Action { Run, Progress, WeakKeys, Help, Version, Usage };
    Action action = Action::Run;
    std::string folder;  // --folder DIR; empty for the default folder
    std::string problem; // what made it a usage error
};

// Reads "--folder DIR" (or "--folder=DIR"), "--progress" (the progress window instead of the
// trainer), "--weak-keys" (the trainer, beginning the weak-key lesson at once), "--help" ("-h") and
// "--version"; anything else, and --progress with --weak-keys, is a usage error.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers --help and --version on stdout (0) and a usage error on stderr (2).
int AnswerOnTerminal(const CommandLine& commandLine);

} // namespace korvex
