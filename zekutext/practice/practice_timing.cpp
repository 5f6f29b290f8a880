#include "practice/practice_program.h"

#include "practice/clock_display.h"

namespace zekutext {

void PracticeProgram::TimerTick(DrawingSurface& surface)
{
    // A tick still queued after the finish or an abort must not touch the final time and speed.
    if (!run.clockRunning || practicePhase != kPhaseTyping) return;
    RefreshClock(surface);
}

// Measures the run and redraws time and speed once a new whole second has begun, never in the first.
void PracticeProgram::RefreshClock(DrawingSurface& surface)
{
    run.elapsed = ElapsedSeconds(run.startStamp, clock_.Ftime());
    run.shownSeconds = TruncateSeconds(run.elapsed);
    if (run.elapsed < 1.0) return;
    int whole = static_cast<int>(run.shownSeconds);
    if (whole == run.lastShownSecond) return;
    ShowElapsed(screen_, surface, run.shownSeconds, run.exactTime);
    run.cpm = CharsPerMinute(run.typedCount, run.elapsed);
    run.wpm = run.cpm / 5;
    ShowSpeed(screen_, surface, run.cpm, run.wpm);
    run.lastShownSecond = whole;
}

} // namespace zekutext
