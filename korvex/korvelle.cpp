/*
 * Builds the trainer's main window and its starting state, connects the window's events to their
 * handlers, and carries out the plain tool buttons. Components are looked up by name once and kept
 * as pointers into `form`. The time record is the shared state here: loaded at construction, read
 * for the finger colours and saved on exit.
 */
#include "korvelle.h"

#include "main_form.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvex {

// The order matters: the form must be defined before its components can be looked up or its key
// panels read into the table, and the handlers are bound last, when the state they use is set.
TKorvelle::TKorvelle(Platform& platform, FileLayer& files) : platform_(platform), files_(files)
{
    DefineMainForm(form);
    display_ = &form.Get("Display");
    lcd_ = &form.Get("LCD");
    memo_ = &form.Get("Memo");
    bar1_ = &form.Get("Bar1");
    timer1_ = &form.Get("Timer1");
    btnStart_ = &form.Get("btnStart");
    btnStop_ = &form.Get("btnStop");
    shiftLeftPB_ = &form.Get("ShiftLeftPB");
    shiftRightPB_ = &form.Get("ShiftRightPB");
    ctrlPB_ = &form.Get("CtrlPB");
    lockPB_ = &form.Get("LockPB");
    pnSP_ = &form.Get("pnSP");

    // The memo of the form definition is the first practice text (empty as delivered).
    const std::string& initial = memo_->text();
    // Copies at most 4095 bytes into the zero-filled buffer, so a NUL always remains at the end.
    // It has to happen before the memo is cleared, as `initial` may refer to the memo's own text.
    std::memcpy(practiceText.data(), initial.data(), std::min(initial.size(), kPracticeTextSize - 1));
    memo_->SetText("");

    LoadTimeRecord();
    ResetKeyTable(keyTable);
    memo_->SetCaret(0);
    pressedKey = nullptr;
    keysColoured = false;
    running = false;
    capsLock = false;
    ReadKeyPanels(keyTable, form);

    BindHandlers();
}

// Every handler captures `this`, so the object must stay at its address while the form can deliver
// events; the class cannot be copied.
void TKorvelle::BindHandlers()
{
    form.Get("btnTool").onClick = [this] { btnToolClick(); };
    form.Get("btnLesson").onClick = [this] { btnLessonClick(); };
    form.Get("btnExercise").onClick = [this] { btnExerciseClick(); };
    form.Get("btnFile").onClick = [this] { btnFileClick(); };
    form.Get("btnKeybord").onClick = [this] { btnKeybordClick(); };
    form.Get("btnExit").onClick = [this] { btnExitClick(); };
    form.Get("btnAbout").onClick = [this] { btnAboutClick(); };
    btnStart_->onClick = [this] { btnStartClick(); };
    btnStop_->onClick = [this] { btnStopClick(); };
    timer1_->onTimer = [this] { Timer1Timer(); };
    // The window's own key events and the memo's reach the same handlers.
    form.onKeyDown = [this](std::uint16_t& key, ShiftState shift) { MemoKeyDown(key, shift); };
    form.onKeyUp = [this](std::uint16_t& key, ShiftState shift) { MemoKeyUp(key, shift); };
}

// Keeps plain pointers and takes no ownership, so both forms must outlive their use here. Until
// this is called, the two buttons do nothing.
void TKorvelle::AttachDialogs(Form& pagesDlg, Form& aboutBox)
{
    pagesDlg_ = &pagesDlg;
    aboutBox_ = &aboutBox;
}

void TKorvelle::KeepHistoryIn(std::string path)
{
    // Copied before the next line moves the string away.
    historyPath_ = path;
    history_ = history::HistoryKeeper(std::move(path));
}

// The time record is saved before: the history only ever adds to it.
void TKorvelle::KeepRun(const history::Run& run)
{
    if (const std::optional<history::KeepFailure> failure = history_.Keep(run))
        platform_.ShowMessage(history::KeepFailureText(*failure));
}

// The qualified name reaches the free function; unqualified, the member would hide it.
void TKorvelle::LoadTimeRecord() { korvex::LoadTimeRecord(timeRecord, files_, platform_); }

void TKorvelle::SaveTimeRecord() { korvex::SaveTimeRecord(timeRecord, files_, platform_); }

std::int32_t TKorvelle::PracticeTextLength() const
{
    // The bound makes a buffer without a NUL count as 4096 instead of being read past its end.
    return static_cast<std::int32_t>(strnlen(practiceText.data(), practiceText.size()));
}

void TKorvelle::btnKeybordClick()
{
    keysColoured = !keysColoured;
    for (TKeyEntry& entry : keyTable.entries) {
        const int finger = FingerIndex(entry.home);
        // Must come before the cast below, which would turn a negative finger into a huge index.
        // The space bar is coloured separately, from the thumb's entry.
        if (!entry.panel || finger < 0) continue;
        entry.panel->SetColour(keysColoured ? RgbPart(timeRecord.fingerColor[static_cast<std::size_t>(finger)])
                                            : kButtonFaceColour);
    }
    pnSP_->SetColour(keysColoured ? RgbPart(timeRecord.fingerColor[kThumbFinger]) : kButtonFaceColour);
}

void TKorvelle::ShowModalForm(Form& dialog)
{
    // Lets the dialog refresh itself before it appears; calling an empty std::function would
    // throw.
    if (dialog.onShow) dialog.onShow();
    platform_.ShowModal(dialog);
}

void TKorvelle::btnToolClick()
{
    if (pagesDlg_) ShowModalForm(*pagesDlg_);
}

void TKorvelle::btnAboutClick()
{
    if (aboutBox_) ShowModalForm(*aboutBox_);
}

void TKorvelle::btnExitClick()
{
    SaveTimeRecord();
    timer1_->SetTimerEnabled(false);
    platform_.CloseForm(form);
}

} // namespace korvex
