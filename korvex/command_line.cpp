/*
 * Turns the program's arguments into a CommandLine and writes the answers that need no window.
 * Parsing goes left to right and ends at the first help, version or faulty argument, so `--help
 * --bogus` is a help request and `--bogus --help` a usage error. The two mode switches are only
 * noted on the way and settled after the loop, which makes their order irrelevant.
 */
#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace korvex {
namespace {

constexpr int kUsageExitCode = 2;

constexpr char kUsage[] = "使い方: korvex [--folder フォルダ] [--progress | --weak-keys] | --help | --version\n";

constexpr char kHelp[] = "キーボードの打鍵を練習するタイピングトレーナー Korvelle。\n"
                         "\n"
                         "  --folder DIR  DIR を練習フォルダにする(なければ作り、練習テキストを入れる)\n"
                         "  --progress    練習フォルダの履歴 history.sqlite3 から進歩のグラフを表示する\n"
                         "                (練習中の Korvelle と同時に開ける。Korvelle の中では F12 キー)\n"
                         "  --weak-keys   Korvelle を起動して苦手キー練習をすぐに始める\n"
                         "                (このフォルダの Korvelle が起動していれば、そちらで始める)\n"
                         "  -h, --help    この説明を表示して終わる\n"
                         "  --version     バージョンを表示して終わる\n"
                         "\n"
                         "フォルダを指定しないと ${XDG_DATA_HOME:-~/.local/share}/korvex で練習する。\n"
                         "練習フォルダには記録 Korvex.bin、練習ごとの履歴 history.sqlite3 と練習テキスト\n"
                         "Lesson1.txt～Lesson3.txt が置かれ、\n"
                         "ないテキストはインストールされた見本からコピーされる(学習者のファイルは上書きしない)。\n";

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine result;
    bool progress = false;
    bool weakKeys = false;
    // Returns a copy of the result as filled so far, so a folder read before the mistake stays in
    // it.
    auto usage = [&](std::string problem) {
        result.action = CommandLine::Action::Usage;
        result.problem = std::move(problem);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (argument == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (argument == "--progress" || argument == "--weak-keys") {
            (argument == "--progress" ? progress : weakKeys) = true;
            continue;
        }
        // The following argument is taken as it stands, even if it begins with dashes; a repeated
        // --folder replaces the earlier one.
        if (argument == "--folder") {
            if (i + 1 >= argc) return usage("--folder にはフォルダが要ります");
            result.folder = argv[++i];
        } else if (argument.starts_with("--folder=")) {
            // sizeof counts the closing NUL, so 10 - 1 = 9 characters are cut and `--folder=abc`
            // leaves `abc`.
            result.folder = argument.substr(sizeof "--folder=" - 1);
        } else {
            return usage("知らない引数です: " + std::string(argument));
        }
        // Reached only after one of the two folder forms. An empty name is refused because an
        // empty folder means the default one.
        if (result.folder.empty()) return usage("--folder にはフォルダが要ります");
    }
    if (progress && weakKeys) return usage("--progress と --weak-keys は一緒に使えません");
    if (progress) result.action = CommandLine::Action::Progress;
    if (weakKeys) result.action = CommandLine::Action::WeakKeys;
    return result;
}

int AnswerOnTerminal(const CommandLine& commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    case CommandLine::Action::Version: std::fputs("korvex " KORVEX_VERSION "\n", stdout); return 0;
    // Listed by name without a default, so that a compiler can warn when a new action is not
    // handled here.
    case CommandLine::Action::Usage:
    case CommandLine::Action::Run:
    case CommandLine::Action::Progress:
    case CommandLine::Action::WeakKeys: break;
    }
    std::fprintf(stderr, "korvex: %s\n%s", commandLine.problem.c_str(), kUsage);
    return kUsageExitCode;
}

} // namespace korvex
