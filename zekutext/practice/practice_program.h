#pragma once

#include "practice_view.h"
#include "screen/drawing_surface.h"
#include "screen/text_screen.h"

namespace zekutext {

// All practice state of one program run: records, catalog, screens and the current run.
// The window layer owns one, hands it every repaint, character and timer tick, and calls
// InitPracticeData once when the view is created and ShutdownPracticeData once at exit.
class PracticeProgram {
public:
    // Uses the system clock and the files of the current directory.
    explicit PracticeProgram(TextScreen& screen);

    void InitPracticeData();
    void ShutdownPracticeData();
    // One character message of the view; the result (handled) is not needed by the view.
    bool HandleChar(PracticeView& view, DrawingSurface& surface, int code);
    // Draws the current screen completely.
    void RedrawScreen(DrawingSurface& surface);
    // One tick of the practice timer.
    void TimerTick(DrawingSurface& surface);
};

} // namespace zekutext
