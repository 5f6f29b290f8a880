#pragma once

#include "history/history_run.h"
#include "key_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace korvex {

// One keystroke counts at most this long in a key's time to press: a learner who looked away from
// the keyboard for a minute has not shown that the key is slow.
constexpr std::uint32_t kLongestKeyPressMs = 10'000;

// What a confusion names: a character of the practice text (a line break as '\r') or, from
// kKeySymbol on, a key by its virtual-key code.
using Symbol = std::uint16_t;
constexpr Symbol kKeySymbol = 0x100;
constexpr Symbol KeySymbol(std::uint16_t code) { return static_cast<Symbol>(kKeySymbol + (code & 0x3FFF)); }

// The counts of one text run or lesson for the learner's history, kept apart from the time record
// (whose per-key counts add up over all runs since the last reset). Every key is counted on the key
// that was asked for: a trial when it was typed, a miss for each other key pressed while it was
// asked for, and with each miss what was asked for and what came instead. A trial also adds the
// time from the key being due to its right keystroke. Counting is a few array and hash updates;
// the run is built only when it has ended.
class RunTally {
public:
    // Forgets the counts of the previous run.
    void Begin(history::RunKind kind, std::string name, std::int64_t startUtc);
    // The next key is due from `nowMs` (the platform's millisecond clock) on.
    void KeyDue(std::uint32_t nowMs) { dueMs_ = nowMs; }
    // The key that was due typed at `nowMs`; the next key is due from then on.
    void CountHit(std::uint16_t expectedKey, std::uint32_t nowMs);
    void CountMiss(std::uint16_t expectedKey, Symbol expected, Symbol typed);

    int misses() const { return missCount_; }

    // The run as the history keeps it; the key captions come from `keys`.
    history::Run Finish(const TKeyTable& keys, double seconds, int characters, double speed, bool aborted) const;

private:
    history::RunKind kind_ = history::RunKind::TextRun;
    std::string name_;
    std::int64_t startUtc_ = 0;
    std::array<std::int32_t, kKeyCodeCount> trials_{};
    std::array<std::int32_t, kKeyCodeCount> misses_{};
    std::array<std::int64_t, kKeyCodeCount> pressMs_{};
    std::uint32_t dueMs_ = 0;
    std::unordered_map<std::uint32_t, std::int32_t> confusions_; // expected << 16 | typed
    int missCount_ = 0;
};

// What a key pressed during a text run typed: its character with or without Shift, or the key
// itself when it types none (Enter, Esc, BS).
Symbol TypedSymbol(const TKeyTable& keys, std::uint16_t code, bool shift);

// The virtual-key code of the key that types `c` of a practice text, with or without Shift; a line
// break is the Enter key. 0 when no key of the picture types it.
std::uint16_t KeyForTextChar(const TKeyTable& keys, char c);

// A symbol as the learner reads it: the character ("a", "!", "スペース", "改行") or the key.
std::string SymbolText(const TKeyTable& keys, Symbol symbol);

// A key's name as the learner reads it on the picture: "A", "1", ";", "Enter", "スペース"; keys
// without a panel by their own names ("F1", "←") or their code.
std::string KeyCaption(const TKeyTable& keys, std::uint16_t code);

} // namespace korvex
