#pragma once

#include "practice/file_layer.h"
#include "practice/menu.h"
#include "practice/practice_run.h"
#include "practice/practice_view.h"
#include "practice/record_files.h"
#include "practice/run_history.h"
#include "practice/run_time_clock.h"
#include "practice/save_failures.h"
#include "practice/screen_states.h"
#include "practice/text_catalog.h"
#include "screen/drawing_surface.h"
#include "screen/text_screen.h"

#include <memory>
#include <vector>

namespace zekutext {

constexpr int kMainMenuItems = 8;

// Stores the best of a run that set one (its outcome says so) into the text's record.
void StoreBestInto(TextRecord& record, const PracticeRun& run);

// All practice state of one program run: records, catalog, screens and the current run.
// The window layer owns one, hands it every repaint, character and timer tick, and calls
// InitPracticeData once when the view is created and ShutdownPracticeData once at exit.
class PracticeProgram {
    std::unique_ptr<RunTimeClock> ownClock_;
    std::unique_ptr<FileLayer> ownFiles_;
    TextScreen& screen_;
    RunTimeClock& clock_;
    FileLayer& files_;

public:
    // Uses the system clock and the files of the current directory.
    explicit PracticeProgram(TextScreen& screen);
    PracticeProgram(TextScreen& screen, RunTimeClock& clock, FileLayer& files);
    PracticeProgram(const PracticeProgram&) = delete;
    PracticeProgram& operator=(const PracticeProgram&) = delete;

    void InitPracticeData();
    // The exit step: settles the run, appends the run log and rewrites the record file. Answers
    // every file that could not be written in this program run, for the learner to be told.
    std::vector<FileFailure> ShutdownPracticeData();
    // Rewrites the record file as it would stand if the program ended now (a best waiting on the
    // result screen included), so that a program that never reaches its exit step loses little.
    void SaveRecordsNow();
    // One character message of the view; the result (handled) is not needed by the view.
    bool HandleChar(PracticeView& view, DrawingSurface& surface, int code);
    // Draws the current screen completely.
    void RedrawScreen(DrawingSurface& surface);
    // One tick of the practice timer.
    void TimerTick(DrawingSurface& surface);

    // The practice run.
    int StartPractice(int n);
    void ResetPracticeRun();
    void PracticeChar(PracticeView& view, DrawingSurface& surface, int code);
    void FinishPractice(DrawingSurface& surface);
    void StoreBest();
    void SettleOnExit();
    void DrawPracticeScreen(DrawingSurface& surface);
    void ShowMissCount(DrawingSurface& surface, int n);
    void ShowPracticeCount(DrawingSurface& surface);

    // The other screens.
    void DrawTitleScreen(DrawingSurface& surface);
    void DrawMenu(DrawingSurface& surface, MenuItem* items);
    void DrawRecordsScreen(DrawingSurface& surface);
    void DrawRecordsTable(DrawingSurface& surface);

    int screenState = kTitleScreen;
    int practicePhase = kPhaseStart;
    TextCatalog catalog;
    TextRecords records;
    PracticeTotals totals;
    PracticeRun run;
    MenuItem mainMenu[kMainMenuItems + 1];
    MenuItem* activeMenu = nullptr;
    // Every finished or aborted run also goes to the learner's history, once the record file has
    // been written; nothing is kept until the window layer names the file.
    RunHistory history;

private:
    void InitMainMenu();
    void NoteFailure(const char* fileName, int error);
    TextRecord& CurrentRecord() { return records[run.currentText - 1]; }
    void DrawCursor(DrawingSurface& surface, Rgb colour);
    void TypeCorrect(PracticeView& view, DrawingSurface& surface, int code);
    bool AcceptLineEnd(PracticeView& view, DrawingSurface& surface);
    void ScrollPracticeArea(DrawingSurface& surface);
    void RemoveWrongChar(DrawingSurface& surface);
    void TypeWrong(DrawingSurface& surface, int code);
    void AbortPractice(PracticeView& view, DrawingSurface& surface);
    void FinishRun(PracticeView& view, DrawingSurface& surface);
    void RefreshClock(DrawingSurface& surface);
    void PrintResultPrompts(DrawingSurface& surface);
    void DrawPracticeStatus(DrawingSurface& surface);
    void DrawPracticeHelp(DrawingSurface& surface);
    void KeepRun(bool aborted);

    std::vector<FileFailure> lostLogLines_; // best log lines that could not be appended
};

} // namespace zekutext
