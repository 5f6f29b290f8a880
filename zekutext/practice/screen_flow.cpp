/*
 * Moves the program from screen to screen and frames a session with loading and saving. HandleChar
 * takes each key, changes screenState and practicePhase together and repaints; keys that belong to
 * a practice run go on to PracticeChar. InitPracticeData must come first, as it builds the menu's
 * texts and notes the start time from which ShutdownPracticeData works out the session's length.
 */
#include "practice/practice_program.h"

#include "practice/kana_keys.h"
#include "practice/key_codes.h"

#include <algorithm>
#include <iterator>

namespace zekutext {

bool PracticeProgram::HandleChar(PracticeView& view, DrawingSurface& surface, int code)
{
    code = TranslateKey(code);
    if (screenState == kTitleScreen) {
        screenState = kMenuScreen;
        practicePhase = kPhaseMenu;
        RedrawScreen(surface);
        return true;
    }

    int chosen = MenuSelect(activeMenu, code);
    if (chosen != 0) {
        activeMenu = nullptr;
        screenState = chosen;
        // Tested before the ESC items: 9999 is also above 9000 and would become screen 999.
        if (chosen == kEndingScreen) {
            view.PostQuitMessage(0);
            return false;
        }
        if (chosen > kEscapeItemBase) screenState = chosen - kEscapeItemBase;
        if (IsOwnScreen(screenState)) practicePhase = kPhaseRecords;
        if (IsPracticeScreen(screenState)) {
            practicePhase = kPhaseTyping;
            // A text that cannot be started leads back to the menu, with the value 1 stored as
            // screen and phase alike.
            if (StartPractice(screenState - kPracticeScreenBase) != 0) screenState = practicePhase = kMenuScreen;
        }
        RedrawScreen(surface);
        return true;
    }

    if (code == kEscape && screenState == kRecordsScreen) {
        screenState = kMenuScreen;
        practicePhase = kPhaseMenu;
        RedrawScreen(surface);
        return true;
    }

    if (!IsPracticeScreen(screenState)) return false;
    if (code == kEscape && practicePhase == kPhaseOver) {
        StoreBest();
        run.outcome = kOutcomeNone;
        screenState = kMenuScreen;
        practicePhase = kPhaseMenu;
        RedrawScreen(surface);
    } else if (code == kEnter && practicePhase == kPhaseOver) {
        practicePhase = kPhaseTyping;
        // The best is taken from the finished run, so it has to be stored before the reset. The
        // text is then read from disk again, and a file gone since then ends at the menu.
        StoreBest();
        ResetPracticeRun();
        if (LoadTextLines(run, files_, run.currentFileName) != 0) screenState = practicePhase = kMenuScreen;
        RedrawScreen(surface);
    } else {
        PracticeChar(view, surface, code);
    }
    return true;
}

void PracticeProgram::RedrawScreen(DrawingSurface& surface)
{
    if (screenState == kTitleScreen)
        DrawTitleScreen(surface);
    else if (screenState == kMenuScreen)
        DrawMenu(surface, mainMenu);
    else if (screenState == kRecordsScreen)
        DrawRecordsScreen(surface);
    else if (screenState >= kPracticeScreenBase && screenState < kPracticeScreenEnd)
        DrawPracticeScreen(surface);
}

void PracticeProgram::InitPracticeData()
{
    if (FilePtr file = files_.Open("zekutext.sei", OpenMode::ReadText)) LoadRecords(file.get(), records, totals);
    BuildTextMenu(catalog, files_);
    clock_.Strdate(totals.runStartDate);
    clock_.Strtime(totals.runStartTime);
    totals.runStart = clock_.Time();
}

std::vector<FileFailure> PracticeProgram::ShutdownPracticeData()
{
    // Read before settling, so the logged session length leaves out the time the saving takes.
    std::int64_t now = clock_.Time();
    SettleOnExit();
    std::vector<FileFailure> failures = lostLogLines_;
    if (int error =
            AppendRunLog(files_, totals.runStartDate, totals.runStartTime, static_cast<int>(now - totals.runStart)))
        failures.push_back({kRunLogName, error});
    // Tried even when the run log failed; each failure is reported separately.
    if (int error = SaveRecords(files_, records, totals, clock_.Time())) failures.push_back({kRecordFileName, error});
    return failures;
}

void PracticeProgram::SaveRecordsNow()
{
    // The unfinished run's best goes into a copy, with text 3 at index 2, so the live records stay
    // unchanged until StoreBest.
    TextRecords snapshot;
    std::copy(std::begin(records), std::end(records), std::begin(snapshot));
    if (run.currentText >= 1 && run.currentText <= kTextCount) StoreBestInto(snapshot[run.currentText - 1], run);
    // A failure here is told at the exit step if the last save fails too.
    SaveRecords(files_, snapshot, totals, clock_.Time());
}

void PracticeProgram::NoteFailure(const char* fileName, int error)
{
    // One entry for each file name: the first error is kept and later ones are dropped.
    for (const FileFailure& known : lostLogLines_)
        if (known.fileName == fileName) return;
    lostLogLines_.push_back({fileName, error});
}

} // namespace zekutext
