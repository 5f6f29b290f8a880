// A practice text file of any bytes, loaded as the file button loads it, then typed by a learner who
// mostly presses the expected keys and now and then a wrong one, Shift, Lock or a key-up, while the
// timer ticks. The loaded text must hold only characters the keyboard picture can type, in memo lines
// of at most 34, and typing every expected key must end the run.
#include "fuzz/memory_file_layer.h"
#include "korvelle.h"
#include "testing/scripted_platform.h"

#include "fuzz_check.h"
#include "input_random.h"

#include <cstring>
#include <optional>
#include <string>

using namespace korvex;

namespace {

constexpr const char* kTextFile = "text.txt";
constexpr std::size_t kPieceLength = 34;

struct Key {
    std::uint16_t code;
    bool shift;
};

// The key of the picture that types c, with or without Shift.
std::optional<Key> KeyTyping(const TKeyTable& table, char c)
{
    if (c == '\r') return Key{kVkReturn, false};
    for (int code = 0; code < kKeyCodeCount; ++code) {
        const TKeyEntry& entry = table[static_cast<std::size_t>(code)];
        if (!entry.panel) continue;
        if (entry.plainChar == c) return Key{static_cast<std::uint16_t>(code), false};
        if (entry.shiftChar == c) return Key{static_cast<std::uint16_t>(code), true};
    }
    return std::nullopt;
}

void CheckLoadedText(const TKorvelle& main)
{
    const std::string text = main.practiceText.data();
    FUZZ_CHECK(main.timeRecord.textLength == static_cast<std::int32_t>(text.size()), "textLength is the text's length");
    FUZZ_CHECK(text.empty() || text.back() == '\r', "the text ends with CR");
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            FUZZ_CHECK(i + 1 == text.size() || text[i + 1] == '\n', "a CR ends a memo line");
            FUZZ_CHECK(i - pieceStart <= kPieceLength, "a memo line holds at most 34 characters");
        } else if (c == '\n') {
            FUZZ_CHECK(i > 0 && text[i - 1] == '\r', "an LF follows a CR");
            pieceStart = i + 1;
        } else {
            FUZZ_CHECK(c >= 0x20 && c < 0x7F, "the text holds printable single-byte characters only");
        }
    }
}

void KeyDown(TKorvelle& main, std::uint16_t code, bool shift)
{
    main.form.onKeyDown(code, ShiftState{shift, false, false});
}

void KeyUp(TKorvelle& main, std::uint16_t code, bool shift)
{
    main.form.onKeyUp(code, ShiftState{shift, false, false});
}

// Presses the key of the next character; true when the text had one.
bool TypeExpected(TKorvelle& main)
{
    const char next = main.practiceText[static_cast<std::size_t>(main.textPos)];
    if (next == '\0') return false;
    const std::optional<Key> key = KeyTyping(main.keyTable, next);
    FUZZ_CHECK(key.has_value(), "every character of a loaded text has its key");
    const std::int32_t before = main.textPos;
    KeyDown(main, key->code, key->shift);
    KeyUp(main, key->code, key->shift);
    FUZZ_CHECK(main.textPos == before + (next == '\r' ? 2 : 1), "the expected key moves on");
    return true;
}

void TypeOtherKey(TKorvelle& main, InputRandom& random)
{
    static constexpr std::uint16_t kOthers[] = {kVkShift,  kVkControl, kVkLock, kVkBack, kVkTab,
                                                kVkEscape, 37,         38,      39,      112};
    const bool shift = random.Percent(30);
    if (random.Percent(60)) {
        const std::int32_t before = main.textPos;
        const auto code = static_cast<std::uint16_t>(random.Below(300)); // codes past the table too
        KeyDown(main, code, shift);
        FUZZ_CHECK(main.textPos == before || main.textPos == before + 1 || main.textPos == before + 2 || !main.running,
                   "one key moves at most one character on");
        if (random.Percent(50)) KeyUp(main, code, shift);
    } else {
        const std::uint16_t code = kOthers[random.Below(std::size(kOthers))];
        KeyDown(main, code, shift);
        KeyUp(main, code, shift);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::MemoryFileLayer files;
    files.Put(kTextFile, std::string(reinterpret_cast<const char*>(data), size));
    testing::ScriptedPlatform platform;
    TKorvelle main(platform, files);

    FUZZ_CHECK(main.LoadPracticeText(kTextFile) == 0, "an existing file loads");
    CheckLoadedText(main);
    const std::int32_t length = main.PracticeTextLength();
    if (length == 0) return 0;

    main.btnStartClick();
    FUZZ_CHECK(main.running, "a loaded text starts a run");
    InputRandom random(data, size);
    for (std::int32_t step = 0; main.running && step < 2 * length; ++step) {
        const std::uint32_t roll = random.Below(100);
        if (roll < 80)
            TypeExpected(main);
        else if (roll < 88)
            main.Timer1Timer();
        else
            TypeOtherKey(main, random);
    }
    // Whatever happened before, the expected keys alone finish the text.
    while (main.running) FUZZ_CHECK(TypeExpected(main), "a run ends when its text is typed");
    FUZZ_CHECK(main.textPos == length + 1, "a finished run stands past the final CR");

    if (std::optional<std::string> saved = files.Get(kTimeRecordFileName)) {
        TimeRecordImage image{};
        FUZZ_CHECK(saved->size() == image.size(), "the saved record has 2136 bytes");
        std::memcpy(image.data(), saved->data(), image.size());
        FUZZ_CHECK(image == SerializeTimeRecord(main.timeRecord), "the saved record is the one in memory");
    }
    return 0;
}
