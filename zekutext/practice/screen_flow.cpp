#include "practice/practice_program.h"

#include "practice/kana_keys.h"
#include "practice/key_codes.h"

namespace zekutext {
namespace {

bool IsPracticeScreen(int state) { return state > kPracticeScreenBase && state < 1200; }

} // namespace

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
        if (chosen == kEndingScreen) {
            view.PostQuitMessage(0);
            return false;
        }
        if (chosen > 9000) screenState = chosen - 9000;
        if (screenState > 10 && screenState < 100) practicePhase = kPhaseRecords;
        if (IsPracticeScreen(screenState)) {
            practicePhase = kPhaseTyping;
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
    else if (screenState >= kPracticeScreenBase && screenState < 1200)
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

void PracticeProgram::ShutdownPracticeData()
{
    std::int64_t now = clock_.Time();
    SettleOnExit();
    AppendRunLog(files_, totals.runStartDate, totals.runStartTime, static_cast<int>(now - totals.runStart));
    SaveRecords(files_, records, totals, clock_.Time());
}

} // namespace zekutext
