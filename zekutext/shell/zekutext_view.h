#pragma once

#include "glyph_cache.h"
#include "practice/practice_program.h"
#include "practice/practice_view.h"
#include "screen/text_screen.h"

#include <QImage>
#include <QWidget>

#include <map>

namespace zekutext {

// The client area of the main window: the character screen. Every screen is drawn into a
// backing image of the client size. A repaint of the window system draws the current screen
// anew; the paints that follow a key, a timer tick or a resize only copy what was drawn.
class CZekutextView final : public QWidget, public PracticeView {
public:
    // Reads the records and the practice text titles of the current directory.
    explicit CZekutextView(QWidget* parent = nullptr);
    // The same with the given clock and files.
    CZekutextView(RunTimeClock& clock, FileLayer& files, QWidget* parent = nullptr);
    ~CZekutextView() override;

    void StartTimer(int id, int periodMs) override;
    void StopTimer(int id) override;
    void PostQuitMessage(int exitCode) override;

    // One character message of the learner.
    void OnChar(int code);
    // One tick of the timer with this identifier; only the practice timer draws.
    void OnTimer(int id);

    PracticeProgram& Program() { return program_; }
    const TextScreen& Screen() const { return screen_; }
    const QImage& ScreenImage() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void SetUp();
    // Redraws the current screen completely at the size of the client area.
    void RedrawCompletely();
    // Asks for a paint of what an event has drawn into the backing image.
    void ShowChanged(const QRect& area);

    TextScreen screen_;
    PracticeProgram program_;
    GlyphCache glyphs_;
    QImage image_;
    std::map<int, int> timers_;    // timer identifier of the practice logic -> Qt timer id
    bool ownPaintPending_ = false; // the next paint only shows what an event or resize drew
};

} // namespace zekutext
