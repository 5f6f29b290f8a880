// A practice text of any bytes as zeku001.zkt, and the same bytes from their second, third ... line on
// as zeku002.zkt to zeku006.zkt (missing when the text has too few lines): the program starts and
// builds its menu from their titles, and a learner practises text 1 through the screen flow, typing
// the expected bytes with now and then a wrong key, BS, Enter inside a line, a kana-mode key, a timer
// tick, a repaint, an abort and a retry. Every event must leave the drawing objects as it found them
// and the run within the bounds of its input row and its ring of lines.
#include "practice/fuzz/memory_file_layer.h"
#include "practice/key_codes.h"
#include "practice/practice_program.h"
#include "practice/testing/fake_practice_view.h"
#include "practice/testing/scripted_clock.h"

#include "fuzz_check.h"
#include "input_random.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

using namespace zekutext;

namespace {

constexpr int kMaxEvents = 1000; // keeps one input to milliseconds
constexpr int kPractice1 = kPracticeScreenBase + 1;

// A surface that draws nothing and only keeps account of its drawing objects, cheap enough for
// thousands of keystrokes per input (the pixels are the business of the screen's own fuzz target).
class AccountingSurface final : public DrawingSurface {
public:
    void SetTextColor(Rgb) override {}
    void SetBackgroundColor(Rgb) override {}
    DrawingObject CreateFont(const FontSpec&) override { return Create(DrawingObject::Kind::Font); }
    DrawingObject CreateSolidBrush(Rgb) override { return Create(DrawingObject::Kind::Brush); }
    DrawingObject CreatePen(int, Rgb) override { return Create(DrawingObject::Kind::Pen); }
    DrawingObject Select(DrawingObject object) override
    {
        FUZZ_CHECK(live_.count(object.id) != 0, "only a live object is selected");
        DrawingObject& selected = selected_[object.kind];
        const DrawingObject previous = selected.id != 0 ? selected : DrawingObject{object.kind, kStock};
        selected = object.id == kStock ? DrawingObject{} : object;
        return previous;
    }
    void Delete(DrawingObject object) override
    {
        FUZZ_CHECK(object.id != kStock && live_.erase(object.id) == 1, "only a created object is deleted, once");
        FUZZ_CHECK(selected_[object.kind].id != object.id, "a selected object is not deleted");
    }
    void DrawGlyph(int, int, std::string_view sjis) override
    {
        FUZZ_CHECK(sjis.size() == 1 || (sjis.size() == 2 && IsSjisLeadByte(static_cast<unsigned char>(sjis[0]))),
                   "a glyph is one byte or a lead byte with its trail byte");
    }
    void FillRect(const PixelRect&) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void ScrollPixels(const PixelRect&, const PixelRect&, int) override {}

    // Every created object deleted, the stock ones selected again.
    bool Clean() const
    {
        for (const auto& [kind, object] : selected_)
            if (object.id != 0) return false;
        return live_.size() == 1;
    }

private:
    static constexpr int kStock = -1;
    DrawingObject Create(DrawingObject::Kind kind)
    {
        live_.insert(nextId_);
        return {kind, nextId_++};
    }
    std::set<int> live_{kStock};
    std::map<DrawingObject::Kind, DrawingObject> selected_; // id 0: the stock object
    int nextId_ = 1;
};

struct Trainer {
    fuzzing::MemoryFileLayer files;
    testing::ScriptedClock clock;
    TextScreen screen;
    AccountingSurface surface;
    testing::FakePracticeView view;
    PracticeProgram program{screen, clock, files};

    Trainer() { screen.clientRect = {0, 0, 642, 402}; }

    void Settled() { FUZZ_CHECK(surface.Clean(), "every drawing object is deleted and the stock ones selected again"); }
    void Key(int code)
    {
        program.HandleChar(view, surface, code);
        Settled();
    }
};

// The text from its n-th line on; nothing when fewer than n - 1 lines end before.
std::optional<std::string> FromLine(const std::string& text, int n)
{
    std::size_t at = 0;
    for (int line = 1; line < n; ++line) {
        at = text.find('\r', at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    return text.substr(at);
}

// Length of the raw first line up to a zero byte (at most 128 bytes); 0 without a line end. A UTF-8
// text is converted before it is cut, so its title may come out shorter.
std::size_t StoredTitleLength(const std::string& file)
{
    const std::size_t end = file.find_first_of("\r\n");
    if (end == std::string::npos) return 0;
    const std::string stored = file.substr(0, std::min<std::size_t>(end, kMaxLineBytes));
    return std::strlen(stored.c_str());
}

void CheckCatalog(const TextCatalog& catalog, const fuzzing::MemoryFileLayer& files)
{
    for (int n = 1; n <= kTextCount; ++n) {
        const CatalogEntry& entry = catalog.entries[n - 1];
        char name[16];
        FormatTextFileName(n, name);
        const std::optional<std::string> file = files.Get(name);
        FUZZ_CHECK(entry.found == file.has_value(), "a text is found exactly when its file exists");
        const std::size_t titleLength = strnlen(entry.title, sizeof entry.title);
        FUZZ_CHECK(titleLength <= static_cast<std::size_t>(kTitleBytes), "a title is cut to 30 bytes");
        if (titleLength > 0 && file && StoredTitleLength(*file) > static_cast<std::size_t>(kTitleBytes)) {
            int classes[kLineBufferSize];
            ClassifySjisBytes(entry.title, classes);
            FUZZ_CHECK(classes[titleLength - 1] != 1, "cutting a title never splits a character");
        }
        FUZZ_CHECK(strnlen(entry.label, sizeof entry.label) < sizeof entry.label, "a label is a string");
        FUZZ_CHECK(std::strncmp(entry.label, entry.defaultName, std::strlen(entry.defaultName)) == 0,
                   "a label begins with the text's default name");
    }
}

void CheckRun(PracticeProgram& program)
{
    if (program.practicePhase != kPhaseTyping) return;
    const PracticeRun& run = program.run;
    FUZZ_CHECK(run.row >= 0 && run.row <= kScrollRow, "the current line stays within rows 0 to 5");
    FUZZ_CHECK(run.lastRow < 0 || run.row <= run.lastRow, "the current line is an available one");
    FUZZ_CHECK(run.wrongCount >= 0 && (run.wrongCount == 0 || run.col + run.wrongCount <= kInputCells),
               "wrong characters stay within the input row");
    FUZZ_CHECK(run.errorPending == (run.wrongCount > 0), "an error is pending exactly while wrong characters are");
    const char* line = program.run.slots[(run.topSlot + run.row) % kRingSize];
    FUZZ_CHECK(run.col >= 0 && static_cast<std::size_t>(run.col) <= strnlen(line, kLineSlotSize),
               "the position stays within its line");
}

// The code a learner types for the expected byte, or 0 when no key produces it.
int ExpectedKey(const PracticeProgram& program, InputRandom& random)
{
    const PracticeRun& run = program.run;
    const auto e = static_cast<unsigned char>(run.slots[(run.topSlot + run.row) % kRingSize][run.col]);
    if (e == 0) return random.Percent(50) ? kSpace : kEnter;
    if (e >= 0x80 || e == kEscape) return 0;
    return e;
}

void Practise(Trainer& s, InputRandom& random)
{
    PracticeProgram& program = s.program;
    int results = 0;
    for (int event = 0; event < kMaxEvents && program.screenState == kPractice1; ++event) {
        s.clock.Advance(random.Below(400) / 1000.0);
        const std::uint32_t roll = random.Below(100);
        if (program.practicePhase == kPhaseOver) {
            FUZZ_CHECK(program.run.outcome >= kOutcomeNone && program.run.outcome <= kOutcomeNotBest,
                       "a result has one of the four outcomes");
            // The second result ends the practice; the first is practised again, or the learner goes
            // back to the menu and chooses the text anew.
            if (++results == 2) break;
            if (random.Percent(70)) {
                s.Key(kEnter);
            } else {
                s.Key(kEscape);
                s.Key('1');
            }
        } else if (program.run.errorPending && roll < 70) {
            s.Key(kBackspace);
        } else if (roll < 75) {
            const int key = ExpectedKey(program, random);
            s.Key(key != 0 ? key : kEscape); // a byte no key types: the learner can only abort
        } else if (roll < 85) {
            s.Key(' ' + static_cast<int>(random.Below(95))); // any printable key, wrong or not
        } else if (roll < 88) {
            s.Key(random.Percent(50) ? kBackspace : kEnter);
        } else if (roll < 90) {
            s.Key(0xA0 + static_cast<int>(random.Below(0x40))); // a kana-mode key
        } else if (roll < 95) {
            s.clock.Advance(1.0);
            program.TimerTick(s.surface);
            s.Settled();
        } else if (roll < 96) {
            program.RedrawScreen(s.surface);
            s.Settled();
        } else {
            s.Key(kEscape);
        }
        CheckRun(program);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Trainer s;
    for (int n = 1; n <= kTextCount; ++n) {
        char name[16];
        FormatTextFileName(n, name);
        if (std::optional<std::string> part = FromLine(text, n)) s.files.Put(name, std::move(*part));
    }

    s.program.InitPracticeData();
    CheckCatalog(s.program.catalog, s.files);
    s.program.RedrawScreen(s.surface);
    s.Settled();
    s.Key(' '); // the title screen to the menu
    s.Key('1'); // text 1
    FUZZ_CHECK(s.program.screenState == kPractice1 && s.program.practicePhase == kPhaseTyping,
               "an existing text starts a run");

    InputRandom random(data, size);
    Practise(s, random);

    s.program.ShutdownPracticeData();
    FUZZ_CHECK(s.files.Get("zekutext.sei").has_value(), "the records are written at the end");
    return 0;
}
