#pragma once

#include "glyph_cache.h"
#include "known_rows.h"
#include "practice/practice_program.h"
#include "practice/practice_view.h"
#include "screen/text_screen.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace zekutext {

class X11Scroller;

// The client area of the main window: the character screen, drawn at the window's device pixels
// (the client rectangle of the screen is the view's size in device pixels, so text is as sharp at
// 150 % as at 100 %). Keys and timer ticks draw straight into the window's backing store and show
// only the pixels they changed; a repaint of the window system draws the current screen anew from
// the state. Where the backing store holds no 32-bit image, the screen is drawn into an image of
// the view's own and copied.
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

    PracticeProgram& program() { return program_; }
    const TextScreen& textScreen() const { return screen_; }
    // A copy of what the window shows of the view, one pixel for each device pixel.
    QImage ScreenImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // The screen looks the same with and without the focus: gaining or losing it draws nothing.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetUp();
    // The view's device pixels in its window's backing store, sharing their memory; null when the
    // store holds no 32-bit image of the view's size.
    QImage PixelsInStore() const;
    QPaintDevice* StorePixels() const;
    QRect DeviceRect() const;
    // Runs a key or timer event's drawing on the pixels the window shows and shows what it changed.
    void DrawEvent(const std::function<void(DrawingSurface&)>& draw);
    // Redraws the current screen into the own image at the view's device size.
    void RedrawOwnImage();

    TextScreen screen_;
    PracticeProgram program_;
    GlyphCache glyphs_;
    std::unique_ptr<X11Scroller> scroller_;
    KnownRows knownRows_;          // of the view's pixels in the backing store
    QImage image_;                 // only where the backing store cannot be drawn on
    std::map<int, int> timers_;    // timer identifier of the practice logic -> Qt timer id
    bool ownPaintPending_ = false; // the next paint only shows what an event drew into image_
};

} // namespace zekutext
