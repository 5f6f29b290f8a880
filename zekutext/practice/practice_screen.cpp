/*
 * Rebuilds the practice screen from the run, the catalog entry and the stored record.
 * DrawPracticeScreen clears the surface, prints the text lines, lays the typed input over its own
 * rows below them, then adds wrong characters, cursor, status and help. The order matters, since
 * the clearing would wipe anything drawn before it. The methods assign nothing to that state, so a
 * redraw shows the run as the keys and ticks left it. Each one that changes the colours leaves
 * black on white behind for the next.
 */
#include "practice/practice_program.h"

#include "practice/clock_display.h"
#include "practice/practice_screen_texts.h"

#include <cstdio>
#include <cstring>

namespace zekutext {
namespace {

constexpr int kRuleY = 83;

} // namespace

void PracticeProgram::ShowMissCount(DrawingSurface& surface, int n)
{
    char text[48];
    std::snprintf(text, sizeof text, "ミスタッチ%5ld回", static_cast<long>(n));
    TextScreen::SetColors(surface, ColorMaroon, ColorWhite);
    screen_.PrintText(surface, 48, 456, text);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

void PracticeProgram::ShowPracticeCount(DrawingSurface& surface)
{
    char text[48];
    std::snprintf(text, sizeof text, "練習回数%7ld回", static_cast<long>(CurrentRecord().practiceCount));
    TextScreen::SetColors(surface, ColorGreen, ColorWhite);
    screen_.PrintText(surface, 16, 456, text);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

void PracticeProgram::DrawPracticeScreen(DrawingSurface& surface)
{
    screen_.ClearScreen(surface);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    // lastRow is an index, -1 for a text without practice lines; this loop, the next one and the
    // cursor are then all skipped.
    for (int r = 0; r <= run.lastRow; ++r) screen_.PrintText(surface, kFirstRowY + kRowPitch * r, 0, run.RowLine(r));

    // The exact time is set at the finish, which accepts the last line end and takes the cursor away.
    const bool finished = run.exactTime;
    for (int r = 0; r <= run.lastRow && r <= run.row; ++r) {
        const char* line = run.RowLine(r);
        int y = kFirstRowY + kRowPitch * r + kInputOffset;
        // Rows above the cursor row are complete and drawn whole; the cursor row joins them only
        // at the finish.
        if (r < run.row || finished) {
            TextScreen::SetColors(surface, ColorBlue, ColorWhite);
            screen_.PrintText(surface, y, 0, line);
            screen_.DrawUnderline(surface, y, 0, line, 1, ColorBlue);
            // The underline runs one cell past the text, for the key that ends the line: "abc"
            // gets a fourth underlined cell at kCharWidth * 3.
            int length = static_cast<int>(std::strlen(line));
            screen_.DrawUnderline(surface, y, kCharWidth * length, " ", 1, ColorBlue);
            continue;
        }
        for (int k = 0; k < run.col; ++k) {
            // If run.col reaches past the text, the line end shows as a blank. With "abc" and
            // run.col 4, k = 3 meets the NUL, draws an underlined blank, and the loop stops before
            // it reads behind the terminator.
            const char typed[2] = {line[k] == '\0' ? ' ' : line[k], '\0'};
            TextScreen::SetColors(surface, ColorBlue, ColorWhite);
            screen_.PrintText(surface, y, kCharWidth * k, typed);
            screen_.DrawUnderline(surface, y, kCharWidth * k, typed, 1, ColorBlue);
            if (line[k] == '\0') break;
        }
    }

    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    if (run.errorPending) {
        // wrongChars is used from index 1: the first wrong character lands in the cell at run.col,
        // the third two cells further right.
        for (int i = 1; i <= run.wrongCount; ++i) {
            const char wrong[2] = {run.wrongChars[i], '\0'};
            screen_.PrintOnBar(surface, run.InputY(), kCharWidth * (run.col + i - 1), wrong, ColorRed);
        }
        TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    }
    if (run.lastRow >= 0 && !finished) DrawCursor(surface, ColorBlack);

    DrawPracticeStatus(surface);
    DrawPracticeHelp(surface);
}

void PracticeProgram::DrawPracticeStatus(DrawingSurface& surface)
{
    const TextRecord& record = CurrentRecord();
    // currentText counts from 1 and the entries from 0, so text 1 takes entries[0].
    screen_.PrintHeading(surface, "●● ゼクタイプ テキスト練習編 %s ●●", catalog.entries[run.currentText - 1].title);
    if (record.practiceCount != 0) ShowPracticeCount(surface);
    if (run.missCount != 0) ShowMissCount(surface, run.missCount);
    // The time and speed as the keys and ticks left them: none in the first second of the clock, the
    // exact ones from the finish on, even when it came without a correct character.
    const bool timeShown = run.exactTime || (run.clockRunning && run.shownSeconds >= 1);
    if (timeShown) ShowElapsed(screen_, surface, run.shownSeconds, run.exactTime);
    if (record.bestCpm != 0) {
        char best[96];
        char date[48];
        std::snprintf(best, sizeof best, "最高入力速度%6.1lf文字(%5.1fワード)/分", record.bestCpm, record.bestWpm);
        std::snprintf(date, sizeof date, "達成日   %s", record.bestDate);
        TextScreen::SetColors(surface, ColorGreen, ColorWhite);
        screen_.PrintText(surface, 32, 136, best);
        screen_.PrintText(surface, 32, 456, date);
        TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    }
    if (timeShown) ShowSpeed(screen_, surface, run.cpm, run.wpm);
    if (practicePhase == kPhaseOver) {
        // The prompts at 352 and 368 fall inside this cleared band; the record notice at 328
        // stands above it.
        screen_.FillBox(surface, 344, 0, 392, kScreenWidth, ColorWhite);
        if (run.outcome == kOutcomeBest) {
            TextScreen::SetColors(surface, ColorGreen, ColorWhite);
            screen_.PrintItems(surface, kNewBestNotice);
        }
        PrintResultPrompts(surface);
    }
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

void PracticeProgram::DrawPracticeHelp(DrawingSurface& surface)
{
    TextScreen::SetColors(surface, ColorTeal, ColorWhite);
    screen_.PrintText(surface, 64, 1, "修正はBSを押して下さい、行末ではスペースかEnterを押して下さい、ESCで中断します");
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    screen_.DrawRule(surface, kRuleY);
}

} // namespace zekutext
