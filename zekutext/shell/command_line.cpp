/*
 * Reads the command line into a CommandLine and answers on the terminal what needs no window.
 * ParseCommandLine goes through the arguments once and returns early at help, version or a
 * mistake, keeping what it had read so far. AnswerOnTerminal takes that result, prints the help,
 * the version or the problem, and returns an exit code.
 */
#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace zekutext {
namespace {

constexpr int kUsageExitCode = 2;

constexpr char kUsage[] = "使い方: zekutext [--folder フォルダ] [--progress | 文書] | --help | --version\n";

constexpr char kHelp[] = "英文のテキストを一行ずつ打って練習するタイピングトレーナー ゼクTEXT。\n"
                         "\n"
                         "  --folder DIR  DIR を練習フォルダにする(なければ作り、練習テキストを入れる)\n"
                         "  --progress    練習フォルダの履歴 history.sqlite3 から進歩のグラフを表示する\n"
                         "                (練習中のゼクTEXTと同時に開ける。ゼクTEXTの中では F12 キー)\n"
                         "  -h, --help    この説明を表示して終わる\n"
                         "  --version     バージョンを表示して終わる\n"
                         "\n"
                         "フォルダを指定しないと ${XDG_DATA_HOME:-~/.local/share}/zekutext で練習する。\n"
                         "練習フォルダには練習テキスト zeku001.zkt～zeku006.zkt と記録 zekutext.sei、\n"
                         "zekutext.spd、zekutext.log、練習ごとの履歴 history.sqlite3 が置かれ、\n"
                         "ないテキストはインストールされた見本から\n"
                         "コピーされる(学習者のファイルは上書きしない)。テキストは Shift-JIS か UTF-8、\n"
                         "行末は CR LF でも LF でもよい。\n";

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine result;
    // Changes the result being filled and returns a copy of it, so earlier values stay: after "one
    // two" the document is still "one".
    auto usage = [&](std::string problem) {
        result.action = CommandLine::Action::Usage;
        result.problem = std::move(problem);
        return result;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" is a document name, and after "--" so is everything else, even "--help". An
        // empty argument comes here too and is refused below.
        if (optionsEnded || !argument.starts_with('-') || argument == "-") {
            // An empty document can mean "none named yet" only because empty names are turned away
            // on the next line.
            if (!result.document.empty()) return usage("文書は一つだけです: " + std::string(argument));
            if (argument.empty()) return usage("文書の名前が空です");
            result.document = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--progress") {
            result.action = CommandLine::Action::Progress;
        } else if (argument == "--help" || argument == "-h") {
            result.action = CommandLine::Action::Help;
            return result;
        } else if (argument == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        } else if (argument == "--folder" || argument.starts_with("--folder=")) {
            // The separate form takes the next argument whatever it looks like: "--folder --help"
            // names a folder "--help". A later --folder replaces an earlier one.
            if (argument == "--folder") {
                if (i + 1 >= argc) return usage("--folder にはフォルダが要ります");
                result.folder = argv[++i];
            } else {
                // sizeof counts the terminator, so 10 - 1 = 9 characters are cut and "--folder=my
                // folder" leaves "my folder".
                result.folder = argument.substr(sizeof "--folder=" - 1);
            }
            if (result.folder.empty()) return usage("--folder にはフォルダが要ります");
        } else {
            return usage("知らない引数です: " + std::string(argument));
        }
    }
    // Waits for the end of the loop because the document may stand on either side of --progress.
    if (result.action == CommandLine::Action::Progress && !result.document.empty())
        return usage("--progress には文書を付けません");
    return result;
}

int AnswerOnTerminal(const CommandLine& commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    // ZEKUTEXT_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    case CommandLine::Action::Version: std::fputs("zekutext " ZEKUTEXT_VERSION "\n", stdout); return 0;
    case CommandLine::Action::Usage:
    case CommandLine::Action::Run:
    case CommandLine::Action::Progress: break;
    }
    std::fprintf(stderr, "zekutext: %s\n%s", commandLine.problem.c_str(), kUsage);
    return kUsageExitCode;
}

} // namespace zekutext
