#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One practice run as the history keeps it: plain data, UTF-8 strings, filled by a trainer after the
// run has ended and handed to HistoryStore::Add.
namespace history {

enum class Program { Korvex, Zekutext };

// Stored as text: "text", "lesson", "zekutext", "weak" (Korvex's weak-key lesson).
enum class RunKind { TextRun, Lesson, ZekutextText, WeakLesson };

// Korvex: one key's count in one run. `key` is the index of the key in Korvex's key table (its
// virtual-key code), `name` the key's caption. `pressMs` sums, over the key's trials, the time from
// the key being due (shown) to its right keystroke, in milliseconds.
struct KeyTally {
    int key = 0;
    std::string name;
    int trials = 0;
    int misses = 0;
    std::int64_t pressMs = 0;

    bool operator==(const KeyTally&) const = default;
};

// How often `typed` came where `expected` was due. Korvex: key captions; zekutext: characters.
struct Confusion {
    std::string expected;
    std::string typed;
    int count = 0;

    bool operator==(const Confusion&) const = default;
};

struct Run {
    std::int64_t id = 0;       // set by the store; 0 for a run not yet written
    std::int64_t startUtc = 0; // seconds since the epoch
    std::string startLocal;    // ISO 8601 local time with offset, "2026-12-22T19:41:05+09:00" (LocalTimeText)
    Program program = Program::Korvex;
    RunKind kind = RunKind::TextRun;
    std::string name;  // the text's name: Korvex the file name or the lesson, zekutext "zeku001.zkt"
    std::string title; // zekutext: the text's title (may be empty); Korvex: empty
    double seconds = 0;
    int characters = 0;
    int misses = 0;
    double speed = 0; // the program's own unit: Korvex characters per second, zekutext characters per minute
    bool aborted = false;
    bool imported = false;             // taken from an older record file: misses unknown (0), no keys, no confusions
    std::vector<KeyTally> keys;        // Korvex only; filled by Runs(..., withDetails = true)
    std::vector<Confusion> confusions; // filled by Runs(..., withDetails = true)

    bool operator==(const Run&) const = default;
};

std::string_view ProgramText(Program program); // "korvex", "zekutext"
std::string_view RunKindText(RunKind kind);    // "text", "lesson", "zekutext"

// `utc` as local ISO 8601 time with the offset of that moment, "2026-12-22T19:41:05+09:00".
std::string LocalTimeText(std::int64_t utc);
// `utc` as ISO 8601 UTC time, "2026-12-22T10:41:05Z".
std::string UtcTimeText(std::int64_t utc);
// The date part "2026-12-22" of a local time text (its first ten characters).
std::string_view LocalDateOf(std::string_view startLocal);

} // namespace history
