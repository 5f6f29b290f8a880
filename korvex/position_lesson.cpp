// The form-position lesson: 50 random single keys of the chosen keyboard rows. The single-key
// lesson itself (countdown, judging, guide, display, Esc, the record) is shared with the weak-key
// lesson, which only draws its keys otherwise.
#include "korvelle.h"

#include "format_text.h"
#include "lesson_rows.h"

#include <string_view>

namespace korvex {
namespace {

constexpr Colour kGuideColour = RgbColour(255, 255, 255);
// The lesson's name in the learner's history.
constexpr const char* kLessonName = "フォームポジション";

std::size_t StatIndex(char c) { return static_cast<unsigned char>(c); }

} // namespace

void TKorvelle::btnLessonClick()
{
    PlayLesson([this] { RunPositionLesson(); });
}

void TKorvelle::PlayLesson(const std::function<void()>& runLesson)
{
    DisableTools();
    runLesson();
    EnableTools();
    SaveTimeRecord();
    if (endedLesson_) {
        KeepRun(*endedLesson_);
        endedLesson_.reset();
    }
}

char TKorvelle::ChooseLessonKey(char previous, int rowMask)
{
    for (;;) {
        const int row = platform_.Random() & 3;
        if (!(rowMask & (1 << row))) continue;
        const std::string_view keys = kLessonRowKeys[row];
        const char k = keys[static_cast<std::size_t>(platform_.Random()) % keys.size()];
        if (k != previous) return k;
    }
}

// Whether the learner reached the key (false: Esc, or the program is ending).
bool TKorvelle::WaitForLessonKey(char k)
{
    lessonKey_ = k;
    lessonAnswer_ = LessonAnswer::None;
    while (lessonAnswer_ == LessonAnswer::None && !platform_.Quitting()) {
        lastKey = 0;
        platform_.ProcessMessages(-1);
    }
    lessonKey_ = '\0';
    return lessonAnswer_ == LessonAnswer::Reached;
}

// One key-down while a lesson key is pending: Esc ends the wait, the key that carries the
// character reaches it (whatever the Shift state), any other key is a miss of the pending key.
void TKorvelle::JudgeLessonKey(std::uint16_t code)
{
    const char k = lessonKey_;
    if (code == kVkEscape) {
        lessonAnswer_ = LessonAnswer::Escaped;
        lessonKey_ = '\0';
        return;
    }
    // Codes beyond the key table are no key of the picture; they count as misses below.
    if (code < kKeyCodeCount) {
        const TKeyEntry& pressed = keyTable[code];
        const bool letter = k >= 'A' && k <= 'Z';
        if ((letter ? pressed.shiftChar : pressed.plainChar) == k) {
            tally_.CountHit(static_cast<std::uint16_t>(KeyForChar(k)), platform_.TickCount());
            lessonAnswer_ = LessonAnswer::Reached;
            lessonKey_ = '\0';
            return;
        }
    }
    if (code == 0) return;
    tally_.CountMiss(static_cast<std::uint16_t>(KeyForChar(k)), static_cast<unsigned char>(k), KeySymbol(code));
    AddToCount(timeRecord.totalMisses, 1);
    AddToCount(timeRecord.keyStats[StatIndex(k)].misses, 1);
    AddToCount(timeRecord.runMisses, 1);
}

void TKorvelle::RunPositionLesson()
{
    const int rowMask = LessonRowMask(timeRecord.rows);
    RunSingleKeyLesson(history::RunKind::Lesson, kLessonName, "",
                       [this, rowMask](char previous) { return ChooseLessonKey(previous, rowMask); });
}

void TKorvelle::RunSingleKeyLesson(history::RunKind kind, const std::string& name, const std::string& note,
                                   const std::function<char(char previous)>& chooseKey)
{
    StartCountdown();
    memo_->SetText(note);
    char previous = '\0';
    lastKey = 0;
    platform_.Randomize();
    const std::uint32_t start = platform_.TickCount();
    bar1_->SetRange(bar1_->minimum(), kLessonKeyCount);
    bar1_->SetPosition(0);
    timeRecord.runMisses = 0;
    int completed = 0;
    tally_.Begin(kind, name, platform_.CalendarTime());
    bool aborted = false;

    for (;;) {
        const char k = chooseKey(previous);
        previous = k;
        TKeyStat& stat = timeRecord.keyStats[StatIndex(k)];
        AddToCount(stat.trials, 1);
        AddToCount(timeRecord.totalChars, 1);
        display_->SetCaption(FormatText("[%c] のキー.[Esc]で強制終了", k));
        tally_.KeyDue(platform_.TickCount());

        Component* guided = nullptr;
        Colour guidedColour = 0;
        if (timeRecord.guide) {
            guided = keyTable[static_cast<std::size_t>(KeyForChar(k))].panel;
            if (guided) {
                guidedColour = guided->colour();
                guided->SetColour(kGuideColour);
            }
        }
        const bool reached = WaitForLessonKey(k);
        if (guided) guided->SetColour(guidedColour);
        if (!reached) {
            AddToCount(stat.trials, -1); // the pending key was never typed
            AddToCount(timeRecord.totalChars, -1);
            aborted = true;
            break;
        }
        bar1_->SetPosition(completed);
        if (++completed == kLessonKeyCount) break;
    }

    float seconds = static_cast<float>((platform_.TickCount() - start) * 0.001);
    if (seconds == 0.0f) seconds = 1.0f;
    const double speed = completed / static_cast<double>(seconds);
    display_->SetCaption(FormatText("スピードは %3.1f文字/秒 です", speed));
    memo_->SetText("");
    if (completed != 0) timeRecord.lastSpeed = static_cast<float>(speed);
    // Kept once the record has been saved; a lesson left at once with no key is no practice.
    if (completed != 0 || tally_.misses() != 0)
        endedLesson_ = tally_.Finish(keyTable, seconds, completed, speed, aborted);
}

} // namespace korvex
