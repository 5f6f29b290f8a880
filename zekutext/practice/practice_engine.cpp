/*
 * Carries one practice run from loading a text to its result. PracticeChar compares each key with
 * the byte due at row and col and treats it as a correct character, line end, miss or backspace.
 * The run struct is the shared state: row, col and wrongCount place the cursor, and the slots form
 * a ring refilled from the text file as the area scrolls. Typing steps erase the cursor frame
 * before they move the position and draw it again afterwards. A run ends in AbortPractice or
 * FinishRun.
 */
#include "practice/practice_program.h"

#include "practice/clock_display.h"
#include "practice/key_codes.h"
#include "practice/practice_screen_texts.h"

#include <array>
#include <utility>

namespace zekutext {

// Answers 1 for a number out of range, before any run state is touched, and otherwise what
// LoadTextLines returns. The reset must come first: it sets fileState to 0 and would wipe what the
// load finds out about a short text.
int PracticeProgram::StartPractice(int n)
{
    if (n < 1 || n > kTextCount) return 1;
    run.currentText = n;
    ResetPracticeRun();
    FormatTextFileName(n, run.currentFileName);
    return LoadTextLines(run, files_, run.currentFileName);
}

// Leaves lastRow and the slots to the load that follows. The start stamp and the shown seconds are
// set when the clock starts.
void PracticeProgram::ResetPracticeRun()
{
    run.row = 0;
    run.col = 0;
    run.wrongCount = 0;
    run.errorPending = false;
    run.fileState = 0;
    run.topSlot = 0;
    run.outcome = kOutcomeNone;
    run.typedCount = 0;
    run.missCount = 0;
    run.cpm = 0;
    run.elapsed = 0;
    run.clockRunning = false;
    run.exactTime = false;
    history.BeginRun();
}

void PracticeProgram::PracticeChar(PracticeView& view, DrawingSurface& surface, int code)
{
    if (practicePhase != kPhaseTyping) return;
    if (code == kEscape) {
        AbortPractice(view, surface);
        return;
    }
    if (run.lastRow < 0) return; // a text without practice lines: only ESC leaves it
    const char* line = run.RowLine(run.row);
    int expected = static_cast<unsigned char>(line[run.col]);
    // Code 0 is kept out because a line ends with a 0 byte: it would match there and push col past
    // the end. While a miss is pending even the right key fails this test and counts as wrong.
    if (!run.errorPending && code != 0 && code == expected) {
        TypeCorrect(view, surface, code);
    } else if (!run.errorPending && expected == 0 && (code == kSpace || code == kEnter)) {
        // FinishRun has shown the exact time and leaves clockRunning set, so the refresh below
        // must be skipped.
        if (AcceptLineEnd(view, surface)) return;
    } else if (run.errorPending && code == kBackspace) {
        RemoveWrongChar(surface);
    } else if (code >= kSpace) {
        history.CountMiss(line, run.col + run.wrongCount, code);
        TypeWrong(surface, code);
    }
    if (run.clockRunning) RefreshClock(surface);
}

void PracticeProgram::DrawCursor(DrawingSurface& surface, Rgb colour)
{
    screen_.DrawCellFrame(surface, run.InputY(), run.CursorCellX(), colour);
}

void PracticeProgram::TypeCorrect(PracticeView& view, DrawingSurface& surface, int code)
{
    ++run.typedCount;
    if (!run.clockRunning) {
        run.startStamp = clock_.Ftime();
        run.elapsed = 0;
        run.shownSeconds = 0;
        run.lastShownSecond = 0;
        run.clockRunning = true;
        view.StartTimer(kPracticeTimerId, kTimerPeriod);
    }
    const char typed[2] = {static_cast<char>(code), '\0'};
    DrawCursor(surface, ColorWhite);
    TextScreen::SetColors(surface, ColorBlue, ColorWhite);
    screen_.PrintText(surface, run.InputY(), run.CursorX(), typed);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    screen_.DrawUnderline(surface, run.InputY(), run.CursorX(), typed, 1, ColorBlue);
    ++run.col;
    DrawCursor(surface, ColorBlack);
}

// True when the accepted line end finished the text.
bool PracticeProgram::AcceptLineEnd(PracticeView& view, DrawingSurface& surface)
{
    DrawCursor(surface, ColorWhite);
    screen_.DrawUnderline(surface, run.InputY(), run.CursorX(), " ", 1, ColorBlue);
    // lastRow marks the end of the text only once fileState is 1; until then the file may hold
    // more lines.
    if (run.fileState == 1 && run.row == run.lastRow) {
        FinishRun(view, surface);
        return true;
    }
    if (run.row == kScrollRow) {
        ScrollPracticeArea(surface);
    } else {
        ++run.row;
        run.col = 0;
    }
    DrawCursor(surface, ColorBlack);
    return false;
}

// Moves the lines up while run.row stays put, so the next line arrives under the cursor. The slot
// that leaves the top becomes the bottom row: with eight slots and topSlot 0, slot 0 is refilled
// and topSlot becomes 1.
void PracticeProgram::ScrollPracticeArea(DrawingSurface& surface)
{
    // Each text and input line moves by its own pixel distance, so that the lines stay where a
    // repaint draws them however many times the area scrolls.
    std::array<int, 2 * (kRingSize - 1)> lineTops;
    for (int r = 0; r < kRingSize - 1; ++r) {
        lineTops[2 * r] = kFirstRowY + kRowPitch * r;
        lineTops[2 * r + 1] = kFirstRowY + kRowPitch * r + kInputOffset;
    }
    screen_.ScrollLinesUp(surface, lineTops, kRowPitch);
    // The scroll leaves the bottom row's old pixels behind.
    screen_.EraseText(surface, kBottomRowY, 0, run.RowLine(kRingSize - 1));
    // The erase above needs the old topSlot to find the bottom line, so the ring turns after it.
    run.refillSlot = run.topSlot;
    run.topSlot = (run.topSlot + 1) % kRingSize;
    run.col = 0;
    if (run.fileState == 0) {
        char* slot = run.slots[run.refillSlot];
        if (ReadPracticeLine(slot, run.textFile.get())) {
            screen_.PrintText(surface, kBottomRowY, 0, slot);
        } else {
            // Nothing came to fill the bottom row, so the last line now sits one row higher, on 6
            // instead of 7. Later scrolls lower it further until it meets run.row.
            --run.lastRow;
            run.fileState = 1;
            run.textFile.reset();
        }
    } else if (run.lastRow > 0) {
        --run.lastRow;
    }
}

// Needs a pending miss, which means wrongCount is at least 1. The cell is blanked before the count
// drops, because its place is worked out from the old count.
void PracticeProgram::RemoveWrongChar(DrawingSurface& surface)
{
    DrawCursor(surface, ColorWhite);
    if (run.col + run.wrongCount == kInputCells - 1)
        screen_.PrintOnBar(surface, run.InputY(), run.CursorX(), " ", ColorWhite);
    screen_.PrintOnBar(surface, run.InputY(), run.CursorX() - kCharWidth, " ", ColorWhite);
    --run.wrongCount;
    DrawCursor(surface, ColorBlack);
    if (run.wrongCount == 0) run.errorPending = false;
}

void PracticeProgram::TypeWrong(DrawingSurface& surface, int code)
{
    ++run.missCount;
    // When the correct part already fills the input row there is no cell left to hold a wrong
    // character: the miss counts, and nothing is left pending for BS.
    if (run.col < kInputCells) {
        run.errorPending = true;
        // A full row overwrites its last cell: with col 10 and 69 wrong characters, entry 69 is
        // replaced and the count stays 69. With col 0 the index reaches 79, the last entry of
        // wrongChars.
        bool full = run.col + run.wrongCount == kInputCells;
        run.wrongChars[full ? run.wrongCount : run.wrongCount + 1] = static_cast<char>(code);
        int x = full ? kLastInputCellX : run.CursorX();
        const char typed[2] = {static_cast<char>(code), '\0'};
        screen_.DrawCellFrame(surface, run.InputY(), x, ColorWhite);
        screen_.PrintOnBar(surface, run.InputY(), x, typed, ColorRed);
        TextScreen::SetColors(surface, ColorBlack, ColorWhite);
        if (run.col + run.wrongCount < kInputCells) ++run.wrongCount;
        DrawCursor(surface, ColorBlack);
    }
    ShowMissCount(surface, run.missCount);
}

void PracticeProgram::PrintResultPrompts(DrawingSurface& surface)
{
    TextScreen::SetColors(surface, ColorTeal, ColorWhite);
    screen_.PrintItems(surface, kResultPrompts);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

void PracticeProgram::AbortPractice(PracticeView& view, DrawingSurface& surface)
{
    run.textFile.reset();
    practicePhase = kPhaseOver;
    run.outcome = kOutcomeNone;
    if (run.clockRunning) {
        view.StopTimer(kPracticeTimerId);
        run.elapsed = ElapsedSeconds(run.startStamp, clock_.Ftime());
        // A run whose clock shows zero or negative time still counts as one second. Without a
        // correct character the clock never started and nothing is added.
        if (run.elapsed <= 0) run.elapsed = 1.0;
        CurrentRecord().practiceSeconds += static_cast<int>(TruncateSeconds(run.elapsed));
    }
    screen_.FillBox(surface, 344, 0, 392, kScreenWidth, ColorWhite);
    PrintResultPrompts(surface);
    SaveRecordsNow();
    KeepRun(true);
}

void PracticeProgram::FinishRun(PracticeView& view, DrawingSurface& surface)
{
    view.StopTimer(kPracticeTimerId);
    // Lines that are all empty finish without a correct character: no clock, no time.
    run.elapsed = run.clockRunning ? ElapsedSeconds(run.startStamp, clock_.Ftime()) : 0;
    run.exactTime = true;
    run.shownSeconds = run.elapsed;
    ShowElapsed(screen_, surface, run.elapsed, run.exactTime);
    run.lastShownSecond = static_cast<int>(run.elapsed);
    run.cpm = CharsPerMinute(run.typedCount, run.elapsed);
    run.wpm = run.cpm / 5;
    ShowSpeed(screen_, surface, run.cpm, run.wpm);
    CurrentRecord().practiceSeconds += static_cast<int>(TruncateSeconds(run.elapsed));
    FinishPractice(surface);
    ShowPracticeCount(surface);
    SaveRecordsNow();
    KeepRun(false);
}

void PracticeProgram::KeepRun(bool aborted)
{
    if (!history.keeps()) return;
    // A run left before any key is no practice.
    if (aborted && run.typedCount == 0 && run.missCount == 0) return;
    history::Run kept;
    kept.startUtc = run.clockRunning ? run.startStamp.seconds : clock_.Time();
    kept.seconds = run.clockRunning ? run.elapsed : 0;
    kept.characters = run.typedCount;
    kept.misses = run.missCount;
    // AbortPractice leaves run.cpm at 0 from the reset, so an aborted run's speed is worked out
    // here.
    kept.speed = aborted ? CharsPerMinute(run.typedCount, kept.seconds) : run.cpm;
    kept.aborted = aborted;
    const CatalogEntry& entry = catalog.entries[run.currentText - 1];
    history.EndRun(std::move(kept), run.currentFileName, entry.found ? entry.title : "");
}

// Leaves record.bestCpm alone, so the result screen can still show the old best; run.outcome tells
// StoreBest later whether to replace it. A bestCpm of 0 means the text has no result yet.
void PracticeProgram::FinishPractice(DrawingSurface& surface)
{
    TextRecord& record = CurrentRecord();
    ++record.practiceCount;
    if (record.bestCpm != 0 && record.bestCpm >= run.cpm) {
        run.outcome = kOutcomeNotBest; // a tie is not a best
    } else {
        if (record.bestCpm > 0) {
            TextScreen::SetColors(surface, ColorGreen, ColorWhite);
            screen_.PrintItems(surface, kNewBestNotice);
            run.outcome = kOutcomeBest;
        } else {
            run.outcome = kOutcomeFirst;
        }
        // Taken just for a first or new best, the outcomes for which StoreBestInto reads
        // finishDate.
        clock_.Strdate(run.finishDate);
        clock_.Strtime(run.finishTime);
        record.bestChars = run.typedCount;
        if (int error = AppendBestLog(files_, run.currentFileName, run.finishDate, run.finishTime, run.typedCount,
                                      run.cpm, run.wpm, record.practiceSeconds, record.practiceCount))
            NoteFailure(kBestLogName, error);
    }
    practicePhase = kPhaseOver;
    PrintResultPrompts(surface);
}

void StoreBestInto(TextRecord& record, const PracticeRun& run)
{
    if (run.outcome != kOutcomeFirst && run.outcome != kOutcomeBest) return;
    record.bestCpm = run.cpm;
    record.bestWpm = run.wpm;
    ToYearFirstDate(run.finishDate, record.bestDate);
}

void PracticeProgram::StoreBest() { StoreBestInto(CurrentRecord(), run); }

// Leaving in the middle of typing adds the time so far but no practice count. A run that is over
// has already added its time, and adding it here would count it twice.
void PracticeProgram::SettleOnExit()
{
    if (practicePhase == kPhaseTyping && run.clockRunning)
        CurrentRecord().practiceSeconds +=
            static_cast<int>(TruncateSeconds(ElapsedSeconds(run.startStamp, clock_.Ftime())));
    if (practicePhase == kPhaseOver) StoreBest();
}

} // namespace zekutext
