// The text practice run: countdown, judgement of each key-down, timer and speed bookkeeping. The
// same key handlers keep the keyboard picture in step with the real keyboard at all times.
#include "korvelle.h"

#include "format_text.h"

namespace korvex {
namespace {

constexpr double kPromptSeconds = 2.0;

std::size_t StatIndex(char c) { return static_cast<unsigned char>(c); }

} // namespace

void TKorvelle::SetTools(bool enabled)
{
    for (const char* name : {"btnTool", "btnLesson", "btnExercise", "btnFile", "btnKeybord", "btnExit", "btnStart"})
        form.Get(name).SetEnabled(enabled);
}

void TKorvelle::DisableTools() { SetTools(false); }

void TKorvelle::EnableTools() { SetTools(true); }

void TKorvelle::WaitSeconds(std::uint32_t& mark, double seconds)
{
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from mark 0xFFFFFF00 to 0x10
        // it gives 272.
        const std::uint32_t elapsed = platform_.TickCount() - mark;
        if (elapsed * 0.001 >= seconds || platform_.Quitting()) break;
        // May return early after an event, so the rest is computed afresh: an event 500 ms into a
        // wait of two seconds leaves 1500.
        platform_.ProcessMessages(static_cast<int>(seconds * 1000.0 - elapsed));
    }
    mark = platform_.TickCount();
}

void TKorvelle::StartCountdown()
{
    history_.Prepare(); // opened while the learner gets ready, so that the run's end waits on nothing
    memo_->SetText("");
    lcd_->SetCaption("");
    std::uint32_t mark = platform_.TickCount();
    for (const char* prompt : {"フォームポジションにして下さい。", "表示するキーを押して下さい"}) {
        display_->SetCaption(prompt);
        WaitSeconds(mark, kPromptSeconds);
    }
}

void TKorvelle::btnStartClick()
{
    if (practiceText[0] == '\0') {
        platform_.ShowMessage("テキストをファイルから読んで下さい.");
        return;
    }
    // Comes before the countdown, because that processes messages and a click on a tool or a
    // second start could otherwise arrive in the middle of it.
    DisableTools();
    StartCountdown();
    elapsedSec = 0;
    timer1_->SetTimerEnabled(true);
    btnStart_->SetEnabled(false);
    btnStop_->SetEnabled(true);
    // Set after the countdown, so keys pressed during it move the picture but are not judged.
    running = true;
    tally_.Begin(history::RunKind::TextRun, textName_, platform_.CalendarTime());
    tally_.KeyDue(platform_.TickCount()); // the first key is named from now on
    display_->SetCaption(FormatText("次のキーは:[%c]です。", practiceText[0]));
    textPos = 0;
    memo_->SetCaret(0);
    memo_->SetText(practiceText.data());
    keysColoured = false;
    bar1_->SetRange(0, static_cast<int>(memo_->text().size()));
    bar1_->SetPosition(0);
}

void TKorvelle::Timer1Timer()
{
    // Counts outside a run too; btnStartClick sets it back to 0.
    AddToCount(elapsedSec, 1);
    if (!running) return;
    lcd_->SetCaption(FormatText("%02d:%02d", elapsedSec / 60, elapsedSec % 60));
    bar1_->SetPosition(textPos);
}

void TKorvelle::ReleasePressedKey()
{
    if (!pressedKey) return;
    pressedKey->panel->SetBevel(Bevel::Raised);
    pressedKey = nullptr;
}

void TKorvelle::UpdateIndicators(ShiftState shift)
{
    const Bevel ctrl = shift.ctrl ? Bevel::Lowered : Bevel::Raised;
    if (ctrlPB_->bevel() != ctrl) ctrlPB_->SetBevel(ctrl);
    // The left panel's bevel is the remembered state for both panels and the captions, so a
    // repeated event with the same shift state changes nothing.
    if (shift.shift && shiftLeftPB_->bevel() != Bevel::Lowered) {
        shiftLeftPB_->SetBevel(Bevel::Lowered);
        shiftRightPB_->SetBevel(Bevel::Lowered);
        ShowShiftCaptions(keyTable, true);
    } else if (!shift.shift && shiftLeftPB_->bevel() != Bevel::Raised) {
        shiftLeftPB_->SetBevel(Bevel::Raised);
        shiftRightPB_->SetBevel(Bevel::Raised);
        ShowShiftCaptions(keyTable, false);
    }
}

// Keeps lastKey and the picture up to date, and during a run passes the key to JudgeKey. On return
// `key` is 0, except for kVkDown after a line break was typed correctly in a run.
void TKorvelle::MemoKeyDown(std::uint16_t& key, ShiftState shift)
{
    const std::uint16_t code = key;
    lastKey = code;
    key = 0; // the memo itself does nothing with the key
    if (lessonKey_ != '\0') JudgeLessonKey(code);
    // Guards the table lookup below; larger codes have still set lastKey and reached the lesson.
    if (code >= kKeyCodeCount) return;
    ReleasePressedKey();
    TKeyEntry& entry = keyTable[code];
    // The btnTool check keeps this key inert during the countdown, when running is still false.
    if (code == kVkF12 && onProgressKey && !running && lessonKey_ == '\0' && form.Get("btnTool").enabled()) {
        onProgressKey();
        return;
    }
    if (!entry.panel) return;
    if (code == kVkLock) {
        if (shift.shift) {
            capsLock = !capsLock;
            lockPB_->SetBevel(capsLock ? Bevel::Lowered : Bevel::Raised);
        }
        pressedKey = nullptr;
        return;
    }
    UpdateIndicators(shift);
    // Must return before JudgeKey, or holding shift for a capital would count as a miss.
    if (code == kVkShift || code == kVkControl) {
        pressedKey = nullptr;
        return;
    }
    if (running && !JudgeKey(code, key, shift)) return;
    entry.panel->SetBevel(Bevel::Lowered);
    pressedKey = &entry;
    platform_.FocusMemo();
}

// False when the key is not to be shown pressed: a miss, or the key that ended the run.
bool TKorvelle::JudgeKey(std::uint16_t code, std::uint16_t& key, ShiftState shift)
{
    const char c = practiceText[static_cast<std::size_t>(textPos)];
    if (c == '\r' && (code == kVkReturn || code == kVkSpace)) {
        tally_.CountHit(kVkReturn, platform_.TickCount());
        textPos += 2; // the CR and the LF (or the NUL after the final CR)
        memo_->SetCaret(textPos);
        key = kVkDown; // lets the one-line memo move on to the next line
    } else {
        const TKeyEntry& entry = keyTable[code];
        const char expected = shift.shift ? entry.shiftChar : entry.plainChar;
        if (c != expected) {
            // The tally is given the key that was due along with the typed symbol, while keyStats
            // below counts the pressed key. textPos stays, so the same character is due again.
            tally_.CountMiss(KeyForTextChar(keyTable, c), static_cast<unsigned char>(c),
                             TypedSymbol(keyTable, code, shift.shift));
            AddToCount(timeRecord.totalMisses, 1);
            AddToCount(timeRecord.keyStats[code].misses, 1);
            AddToCount(timeRecord.runMisses, 1);
            return false;
        }
        tally_.CountHit(code, platform_.TickCount());
        textPos += 1;
        // Indexed by key code, whereas ShowNextKey indexes by character: typing 'b' counts at 66,
        // presenting it at 98.
        AddToCount(timeRecord.keyStats[code].trials, 1);
        memo_->SetCaret(textPos);
    }
    // For "ab\r", length 3, the final CR takes textPos from 2 to 4 and ends the run; in "a\r\nb\r"
    // the first CR takes it from 1 to 3 of 5 and the run goes on.
    if (PracticeTextLength() < textPos) {
        btnStopClick();
        return false;
    }
    ShowNextKey();
    return true;
}

void TKorvelle::ShowNextKey()
{
    const char next = practiceText[static_cast<std::size_t>(textPos)];
    if (next == '\r')
        display_->SetCaption("次のキーは [改行||空白]です。");
    else
        display_->SetCaption(FormatText("次のキーは [%c]です。", next));
    // The first character gets no such trial, since btnStartClick names it itself.
    AddToCount(timeRecord.keyStats[StatIndex(next)].trials, 1);
}

void TKorvelle::MemoKeyUp(std::uint16_t& key, ShiftState shift)
{
    lastKey = 0;
    if (key >= kKeyCodeCount) return;
    UpdateIndicators(shift);
    ReleasePressedKey();
}

void TKorvelle::btnStopClick()
{
    // Kept before running is cleared; a stop without a run must not store one.
    const bool ended = running;
    EnableTools();
    timer1_->SetTimerEnabled(false);
    running = false;
    const bool recorded = elapsedSec != 0 && textPos != 0;
    if (recorded) {
        TTimeRecord& r = timeRecord;
        r.lastSpeed = static_cast<float>(static_cast<double>(textPos) / elapsedSec);
        // Each new speed weighs half: 2.5 then 3.5 gives 3.0, and a following 1.0 gives 2.0. A
        // stored average up to 0.1 counts as unset and is replaced.
        if (r.averageSpeed > 0.1)
            r.averageSpeed = static_cast<float>((static_cast<double>(r.averageSpeed) + r.lastSpeed) * 0.5);
        else
            r.averageSpeed = r.lastSpeed;
        if (r.lastSpeed > r.fastestSpeed) r.fastestSpeed = r.lastSpeed;
        AddToCount(r.totalChars, textPos);
        SaveTimeRecord();
    }
    display_->SetCaption(FormatText("スピードは %.1f文字/秒 です", static_cast<double>(timeRecord.lastSpeed)));
    btnStop_->SetEnabled(false);
    // A run in which nothing was typed is no practice to keep.
    if (ended && (textPos != 0 || tally_.misses() != 0)) {
        // Unrecorded means zero seconds or zero characters, so either way the kept speed is 0.
        const double speed = recorded ? static_cast<double>(timeRecord.lastSpeed)
                                      : (elapsedSec != 0 ? static_cast<double>(textPos) / elapsedSec : 0.0);
        // Same test as in JudgeKey, hence false when the button stopped the run early.
        const bool finished = PracticeTextLength() < textPos;
        KeepRun(tally_.Finish(keyTable, elapsedSec, textPos, speed, !finished));
    }
}

} // namespace korvex
