#pragma once

#include "practice/line_ring.h"
#include "practice/practice_clock.h"
#include "screen/text_screen.h"

namespace zekutext {

// Values of practicePhase.
constexpr int kPhaseStart = 0; // before the menu was first shown
constexpr int kPhaseMenu = 1;
constexpr int kPhaseRecords = 2;
constexpr int kPhaseTyping = 3;
constexpr int kPhaseOver = 4; // the result of a finished or aborted run

// Values of outcome.
constexpr int kOutcomeNone = 0;  // none yet, or aborted
constexpr int kOutcomeFirst = 1; // first result of the text
constexpr int kOutcomeBest = 2;
constexpr int kOutcomeNotBest = 3;

// Practice area geometry, in dots.
constexpr int kFirstRowY = 86;
constexpr int kRowPitch = 40;
constexpr int kInputOffset = 18;
constexpr int kScrollRow = 5;   // the row the current line stays on once the area scrolls
constexpr int kInputCells = 79; // cells of the input row that hold typed characters
constexpr int kLastInputCellX = 624;
constexpr int kBottomRowY = kFirstRowY + kRowPitch * (kRingSize - 1);

// The one practice run: its lines, its position, its misses and its clock.
struct PracticeRun : LineRing, PracticeClock {
    int currentText = 1;
    char currentFileName[16] = {};
    int row = 0;
    int col = 0;
    int wrongCount = 0;
    char wrongChars[kInputCells + 1] = {}; // 1-based
    bool errorPending = false;
    int missCount = 0;
    int outcome = kOutcomeNone;
    char finishDate[9] = {};
    char finishTime[9] = {};

    int InputY() const { return kRowPitch * row + kInputOffset + kFirstRowY; }
    int CursorX() const { return kCharWidth * (col + wrongCount); }
    // Where the cursor frame goes: the last cell stands in for a full input row.
    int CursorCellX() const { return col + wrongCount == kInputCells ? kLastInputCellX : CursorX(); }
};

} // namespace zekutext
