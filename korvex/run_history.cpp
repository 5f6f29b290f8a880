/*
 * Counts a run keystroke by keystroke and turns the counts into a history record. Begin clears the
 * tally, KeyDue starts the time of the first key, CountHit and CountMiss update arrays indexed by
 * the expected key's code, and Finish builds the record without changing the tally. The free
 * functions translate between text characters, key codes and symbols; Finish names keys and
 * confusions with KeyCaption and SymbolText.
 */
#include "run_history.h"

#include "key_confusion.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace korvex {

// dueMs_ is not reset here, so KeyDue has to be called before the run's first CountHit.
void RunTally::Begin(history::RunKind kind, std::string name, std::int64_t startUtc)
{
    kind_ = kind;
    name_ = std::move(name);
    startUtc_ = startUtc;
    trials_.fill(0);
    misses_.fill(0);
    pressMs_.fill(0);
    confusions_.clear();
    missCount_ = 0;
}

void RunTally::CountHit(std::uint16_t expectedKey, std::uint32_t nowMs)
{
    // The clock wraps after 49 days; the difference of two readings does not.
    const std::uint32_t pressMs = std::min(nowMs - dueMs_, kLongestKeyPressMs);
    // Moved on before the range check, so that even a hit on a key outside the arrays starts the
    // next key's time.
    dueMs_ = nowMs;
    if (expectedKey >= kKeyCodeCount) return;
    ++trials_[expectedKey];
    pressMs_[expectedKey] += pressMs;
}

void RunTally::CountMiss(std::uint16_t expectedKey, Symbol expected, Symbol typed)
{
    // Counted before the range check, so the total can exceed the sum of the misses per key.
    ++missCount_;
    if (expectedKey < kKeyCodeCount) ++misses_[expectedKey];
    // Both symbols are 16 bits wide and share one 32-bit map key: a (0x61) asked for and s (0x73)
    // typed give 0x610073.
    ++confusions_[static_cast<std::uint32_t>(expected) << 16 | typed];
}

history::Run RunTally::Finish(const TKeyTable& keys, double seconds, int characters, double speed, bool aborted) const
{
    history::Run run;
    run.startUtc = startUtc_;
    run.startLocal = history::LocalTimeText(startUtc_);
    run.program = history::Program::Korvex;
    run.kind = kind_;
    run.name = name_;
    run.seconds = seconds;
    run.characters = characters;
    run.misses = missCount_;
    run.speed = speed;
    run.aborted = aborted;
    for (std::uint16_t code = 0; code < kKeyCodeCount; ++code) {
        // A key with misses but no trial is kept, as when a run is stopped before the right
        // keystroke.
        if (trials_[code] == 0 && misses_[code] == 0) continue;
        run.keys.push_back({code, KeyCaption(keys, code), trials_[code], misses_[code], pressMs_[code]});
    }
    for (const auto& [pair, count] : confusions_) {
        run.confusions.push_back({SymbolText(keys, static_cast<Symbol>(pair >> 16)),
                                  SymbolText(keys, static_cast<Symbol>(pair & 0xFFFF)), count});
    }
    run.confusions = MergeConfusionsByKey(keys, run.confusions);
    // Most frequent first, so that the order does not depend on the hash.
    std::sort(run.confusions.begin(), run.confusions.end(), [](const auto& a, const auto& b) {
        return a.count != b.count ? a.count > b.count : std::tie(a.expected, a.typed) < std::tie(b.expected, b.typed);
    });
    return run;
}

std::uint16_t KeyForTextChar(const TKeyTable& keys, char c)
{
    if (c == '\r') return kVkReturn;
    if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
    const int plainKey = KeyForChar(c);
    // KeyForChar only proposes a key; it is taken when the table gives that key c as its plain
    // character.
    if (plainKey < kKeyCodeCount && keys[static_cast<std::size_t>(plainKey)].plainChar == c)
        return static_cast<std::uint16_t>(plainKey);
    for (std::uint16_t code = 0; code < kKeyCodeCount; ++code) {
        const TKeyEntry& entry = keys[code];
        // Shifted characters end up here: ! is found on the key 1. The lowest matching code wins.
        if (entry.panel && entry.shiftChar == c && c != '\0') return code;
    }
    return 0;
}

Symbol TypedSymbol(const TKeyTable& keys, std::uint16_t code, bool shift)
{
    if (code >= kKeyCodeCount) return KeySymbol(code);
    const TKeyEntry& entry = keys[code];
    const char c = shift ? entry.shiftChar : entry.plainChar;
    // Going through unsigned char keeps a character below 0x100, where key symbols begin; a
    // sign-extended one would read as a key.
    return entry.panel && c != '\0' ? static_cast<Symbol>(static_cast<unsigned char>(c)) : KeySymbol(code);
}

std::string SymbolText(const TKeyTable& keys, Symbol symbol)
{
    // For example, 0x153 is the key with code 0x53, S.
    if (symbol >= kKeySymbol) return KeyCaption(keys, static_cast<std::uint16_t>(symbol - kKeySymbol));
    if (symbol == '\r') return "改行";
    if (symbol == ' ') return "スペース";
    return std::string(1, static_cast<char>(symbol));
}

std::string KeyCaption(const TKeyTable& keys, std::uint16_t code)
{
    if (code < kKeyCodeCount) {
        const TKeyEntry& entry = keys[code];
        if (entry.panel) {
            const char plain = entry.plainChar;
            if (plain == ' ') return "スペース";
            if (plain >= 'a' && plain <= 'z') return std::string(1, static_cast<char>(plain - 'a' + 'A'));
            if (plain != '\0') return std::string(1, plain);
            if (code == kVkLock) return "英数";
            return entry.panel->caption(); // Esc, Tab, Shift, Ctrl, Enter, BS
        }
    }
    // 112 gives F1 and 123 gives F12; 124 is named by its number.
    if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
    switch (code) {
    case 37: return "←";
    case 38: return "↑";
    case 39: return "→";
    case 40: return "↓";
    default: return "キー" + std::to_string(code);
    }
}

} // namespace korvex
