#include "zekutext_view.h"

#include "qt_surface.h"
#include "x11_scroller.h"
#include "practice/file_layer.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"

#include "trainer_testing/application_environment.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QThread>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zekutext {
namespace {

// Handles events until the condition holds, for at most ten seconds; whether it holds.
template <class Condition> bool WaitFor(Condition done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

bool IsPurple(QRgb p) { return qRed(p) > 96 && qBlue(p) > 96 && qGreen(p) < 80; }

int CountPixels(const QImage& image, bool (*pred)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += pred(image.pixel(x, y));
    return count;
}

class ZekutextViewTest : public ::testing::Test {
protected:
    ZekutextViewTest() : files_(dir_.path())
    {
        dir_.Write("zeku001.zkt", "Fox\r\nThe fox\r\nran on\r\n");
        view_ = std::make_unique<CZekutextView>(clock_, files_);
        view_->show();
        Resize(642, 402);
    }

    void Resize(int width, int height)
    {
        view_->resize(width, height);
        QCoreApplication::processEvents();
    }

    void Press(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &press);
    }

    // Title, menu, text 1 and its first correct character, which starts the clock.
    void StartTyping()
    {
        Press(Qt::Key_Space, " ");
        Press(Qt::Key_1, "1");
        Press(Qt::Key_T, "T");
    }

    trainer_testing::TempFolder dir_;
    testing::ScriptedClock clock_;
    PosixFileLayer files_;
    std::unique_ptr<CZekutextView> view_;
};

TEST_F(ZekutextViewTest, ResizeRedrawsTheCurrentScreenAtTheNewSize)
{
    const int small = CountPixels(view_->ScreenImage(), IsPurple);
    EXPECT_GT(small, 1000); // the purple border of the title screen
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1282, 802}, Size{300, 200}, Size{962, 602}}) {
        Resize(size.width, size.height);
        const QSize device = view_->ScreenImage().size();
        EXPECT_LE(std::abs(device.width() - size.width * view_->devicePixelRatioF()), 1);
        EXPECT_EQ(view_->textScreen().clientRect, (PixelRect{0, 0, device.width(), device.height()}));
        EXPECT_GT(CountPixels(view_->ScreenImage(), IsPurple), 0) << size.width;
    }
    Resize(1282, 802);
    EXPECT_GT(CountPixels(view_->ScreenImage(), IsPurple), 3 * small); // drawn at twice the scale
}

TEST_F(ZekutextViewTest, CharacterKeysReachTheScreensAndOtherKeysDoNothing)
{
    const QImage title = view_->ScreenImage().copy();
    Press(Qt::Key_Left, "");
    Press(Qt::Key_F2, "");
    Press(Qt::Key_C, ""); // no text: a key the input layer swallowed
    EXPECT_EQ(view_->ScreenImage(), title);
    Press(Qt::Key_Q, "q"); // any key leaves the title for the menu
    EXPECT_NE(view_->ScreenImage(), title);
}

TEST_F(ZekutextViewTest, OnlyThePracticeTimerDraws)
{
    StartTyping();
    clock_.Advance(2.5);
    const QImage before = view_->ScreenImage().copy();
    view_->OnTimer(kPracticeTimerId + 1);
    view_->OnTimer(0);
    EXPECT_EQ(view_->ScreenImage(), before);
    view_->OnTimer(kPracticeTimerId); // elapsed time and speed shown anew
    EXPECT_NE(view_->ScreenImage(), before);
}

TEST_F(ZekutextViewTest, PracticeTimerTicksArriveAsTimerEvents)
{
    StartTyping();
    clock_.Advance(2.5);
    const QImage before = view_->ScreenImage().copy();
    view_->StartTimer(kPracticeTimerId, 1); // restarts the running timer, faster
    for (int i = 0; i < 50 && view_->ScreenImage() == before; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_NE(view_->ScreenImage(), before);
}

TEST_F(ZekutextViewTest, ThePracticeTimerTicksEveryWholeSecondNeverEarly)
{
    StartTyping();
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(view_.get());
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front().interval, kTimerPeriod);
    EXPECT_EQ(timers.front().timerType, Qt::PreciseTimer);
}

TEST_F(ZekutextViewTest, AnExposeRedrawsTheRecordsWithTheTimeOfThatRepaint)
{
    Press(Qt::Key_Space, " ");
    Press(Qt::Key_7, "7");
    QCoreApplication::processEvents(); // the paint that only shows what the key drew
    const QImage drawn = view_->ScreenImage().copy();
    clock_.Advance(65);
    view_->repaint();                       // as when the window is uncovered
    EXPECT_NE(view_->ScreenImage(), drawn); // this program run's time now reads 1 minute 5 seconds
}

TEST_F(ZekutextViewTest, TabAndShiftTabAreKeysOfTheLearnerNotFocusMoves)
{
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}}) {
        view_ = std::make_unique<CZekutextView>(clock_, files_);
        view_->show();
        Resize(642, 402);
        const QImage title = view_->ScreenImage().copy();
        Press(key, "", modifiers); // any key leaves the title for the menu
        EXPECT_NE(view_->ScreenImage(), title) << key;
    }
}

// Notes the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The screen shows no focus: coming back to the window must not redraw all of it, which at 4K held
// up the next key.
TEST_F(ZekutextViewTest, GainingOrLosingTheFocusDrawsNothing)
{
    StartTyping();
    QCoreApplication::processEvents();
    PaintCounter counter;
    view_->installEventFilter(&counter);
    for (const QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
        QFocusEvent focus(type, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(view_.get(), &focus);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    view_->update(); // the counter sees a repaint that is asked for
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    view_->removeEventFilter(&counter);
}

// The view at window sizes whose line pitch is a whole number of pixels and at odd ones, at the scale
// the test runs with (QT_SCALE_FACTOR sets it: the suite also runs at 150 % and 200 %).
class ZekutextViewPixelsTest : public ::testing::TestWithParam<QSize> {
protected:
    ZekutextViewPixelsTest() : files_(dir_.path())
    {
        std::string text = "Scrolls\r\n";
        for (int i = 0; i < 14; ++i) text += std::string(3 + (i * 7) % 40, static_cast<char>('a' + i)) + "\r\n";
        dir_.Write("zeku001.zkt", text);
        dir_.Write("zeku002.zkt", "Blank lines\r\n\r\n\r\n"); // finishes without a correct character
        dir_.Write("zeku003.zkt", "One line\r\nab\r\n");
        ShowNewView();
    }

    // A new window at the test's size, on its title screen.
    void ShowNewView()
    {
        view_ = std::make_unique<CZekutextView>(clock_, files_);
        view_->show();
        view_->resize(GetParam());
        // A real X server maps and sizes the window in its own time.
        WaitFor([&] { return Shown(); });
        QCoreApplication::processEvents();
    }

    bool Shown() const
    {
        const QSize device = view_->ScreenImage().size();
        return view_->windowHandle() != nullptr && view_->windowHandle()->isExposed() &&
               std::abs(device.width() - GetParam().width() * view_->devicePixelRatioF()) <= 1 &&
               std::abs(device.height() - GetParam().height() * view_->devicePixelRatioF()) <= 1;
    }

    void Press(int code)
    {
        const QString text{QChar(code)};
        QKeyEvent press(QEvent::KeyPress, code == '\r' ? Qt::Key_Return : Qt::Key_A, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view_.get(), &press);
    }

    // The first pixel where what the window shows differs from the current screen drawn in full at
    // the view's device size; empty when there is none. On X11 the pixels the server shows too, which
    // a scroll moves on the server, except those in `hidden` (device pixels of the view), which
    // another window covers.
    std::string DifferenceFromARedraw(const QRect& hidden = {})
    {
        const QImage shown = view_->ScreenImage();
        QImage redrawn(shown.size(), QImage::Format_RGB32);
        redrawn.fill(Qt::red);
        GlyphCache glyphs;
        {
            QtSurface surface(redrawn, glyphs);
            view_->program().RedrawScreen(surface);
        }
        std::string where = FirstDifference(shown, redrawn);
        if (where.empty() && QGuiApplication::platformName() == "xcb") {
            const QImage window = view_->screen()->grabWindow(view_->winId()).toImage();
            where = FirstDifference(window.convertToFormat(QImage::Format_RGB32), redrawn, hidden);
            if (!where.empty()) where = "on the X server at " + where;
        }
        return where;
    }

    static std::string FirstDifference(const QImage& a, const QImage& b, const QRect& skip = {})
    {
        if (a.size() != b.size()) return "sizes differ";
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!skip.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                    return std::to_string(x) + "," + std::to_string(y);
        return {};
    }

    trainer_testing::TempFolder dir_;
    testing::ScriptedClock clock_;
    PosixFileLayer files_;
    std::unique_ptr<CZekutextView> view_;
};

TEST_P(ZekutextViewPixelsTest, TheScreenIsDrawnAtTheDevicePixelsOfTheWindow)
{
    const qreal ratio = view_->devicePixelRatioF();
    const QSize device = view_->ScreenImage().size();
    // Whole device pixels: a fractional size rounds either way.
    EXPECT_LE(std::abs(device.width() - GetParam().width() * ratio), 1) << ratio;
    EXPECT_LE(std::abs(device.height() - GetParam().height() * ratio), 1) << ratio;
    EXPECT_EQ(view_->textScreen().clientRect, (PixelRect{0, 0, device.width(), device.height()}));
    EXPECT_EQ(DifferenceFromARedraw(), "") << "the title at " << ratio * 100 << " %";
}

TEST_P(ZekutextViewPixelsTest, TypingThroughScrollsShowsWhatARedrawShows)
{
    Press(' ');
    Press('1');
    for (int line = 0; line < 13; ++line) {
        PracticeRun& run = view_->program().run;
        for (const char c : std::string(run.RowLine(run.row))) Press(static_cast<unsigned char>(c));
        clock_.Advance(1.25);
        view_->OnTimer(kPracticeTimerId);
        Press(line % 2 ? '\r' : ' ');
        ASSERT_EQ(DifferenceFromARedraw(), "")
            << "after line " << line + 1 << " at " << view_->devicePixelRatioF() * 100 << " %";
    }
    view_->repaint(); // an expose draws the same from the state
    EXPECT_EQ(DifferenceFromARedraw(), "");
}

// A change of the whole screen writes only the rows that do not show the new screen yet, and
// shows only those: after each change, after a repaint and after a resize, the window shows what a
// redraw shows, on the X server too.
TEST_P(ZekutextViewPixelsTest, ScreenChangesShowWhatARedrawShows)
{
    const auto changes = [&](const char* when) {
        // The second visit types the first character, which starts the clock, and leaves within the
        // first second: the time is not shown yet, and a redraw must not show it either.
        int step = 0;
        for (const int code : {int{' '}, int{'1'}, 27, 27, int{'1'}, int{'a'}, 27, 27}) {
            Press(code);
            ++step;
            ASSERT_EQ(DifferenceFromARedraw(), "") << when << ", after key " << step << " (" << code << ") at "
                                                   << view_->devicePixelRatioF() * 100 << " %";
        }
    };
    changes("first");
    view_->repaint();
    changes("after a repaint");
    view_->resize(GetParam() + QSize(31, 17));
    ASSERT_TRUE(WaitFor([&] { return view_->ScreenImage().size() == view_->size() * view_->devicePixelRatioF(); }));
    QCoreApplication::processEvents();
    changes("after a resize");
}

// The time appears once its first whole second has passed, or exact at the finish: a redraw of the
// practice screen shows it when the keys and ticks showed it, and only then.
TEST_P(ZekutextViewPixelsTest, ARedrawShowsTheTimeJustWhenTheKeysShowedIt)
{
    struct Step {
        double wait; // seconds before the key
        int code;
        const char* what;
    };
    struct Run {
        int text;
        std::vector<Step> steps;
    };
    const std::vector<Run> runs{
        {1, {{0, 'a', "the first character"}, {0.5, 'a', "a character half a second in"}, {0, 27, "leaving then"}}},
        {1, {{0, 'a', "the first character"}, {1.5, 'a', "a character after a second"}, {0.3, 27, "leaving then"}}},
        {1, {{0, 'a', "the first character"}, {2.5, 27, "leaving before the next tick"}}},
        {2, {{0, '\r', "the first blank line"}, {0, '\r', "finishing without the clock"}}},
        {3, {{0, 'a', "the first character"}, {0.7, 'b', "the last character"}, {0.2, '\r', "finishing"}}},
        {3, {{0, 'a', "the first character"}, {1.2, 'b', "the last character"}, {2.9, '\r', "finishing"}}},
    };
    for (const Run& run : runs) {
        ShowNewView();
        Press(' ');
        Press('0' + run.text);
        for (const Step& step : run.steps) {
            clock_.Advance(step.wait);
            Press(step.code);
            EXPECT_EQ(DifferenceFromARedraw(), "")
                << "text " << run.text << ", after " << step.what << " at " << view_->devicePixelRatioF() * 100 << " %";
        }
    }
}

// On an X server without a compositor a scroll's copy cannot read what another window covers. Right
// after each line end the uncovered part of the window shows what a redraw shows, wherever the cover
// lies; once the cover is gone, all of it does.
TEST_P(ZekutextViewPixelsTest, ScrollsUnderACoveringWindowShowWhatARedrawShows)
{
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "a window system that copies on the server";
    struct Cover {
        const char* name;
        double left, top, width, height; // parts of the view's size
    };
    for (const Cover place : {Cover{"lower half", 0, 0.5, 1, 0.5}, Cover{"middle third", 0, 1.0 / 3, 1, 1.0 / 3},
                              Cover{"top third", 0, 0, 1, 1.0 / 3}, Cover{"box on the left", 0.05, 0.4, 0.4, 0.25}}) {
        ShowNewView();
        const QRect inView(static_cast<int>(view_->width() * place.left), static_cast<int>(view_->height() * place.top),
                           static_cast<int>(view_->width() * place.width),
                           static_cast<int>(view_->height() * place.height));
        QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        cover.setAutoFillBackground(true);
        cover.setPalette(QPalette(Qt::green));
        cover.setGeometry(QRect(view_->mapToGlobal(inView.topLeft()), inView.size()));
        cover.show();
        ASSERT_TRUE(WaitFor([&] { return cover.windowHandle()->isExposed(); })) << place.name;
        // The covered device pixels, a pixel wider each way for where a scaled edge rounds to.
        const qreal ratio = view_->devicePixelRatioF();
        const QRect hidden(QPoint(static_cast<int>(std::floor((inView.left() - 1) * ratio)),
                                  static_cast<int>(std::floor((inView.top() - 1) * ratio))),
                           QPoint(static_cast<int>(std::ceil((inView.right() + 2) * ratio)),
                                  static_cast<int>(std::ceil((inView.bottom() + 2) * ratio))));
        Press(' ');
        Press('1');
        for (int line = 0; line < 9; ++line) { // the line ends from the sixth on scroll
            PracticeRun& run = view_->program().run;
            for (const char c : std::string(run.RowLine(run.row))) Press(static_cast<unsigned char>(c));
            Press('\r');
            ASSERT_EQ(DifferenceFromARedraw(hidden), "")
                << "under the " << place.name << " after line " << line + 1 << " at " << ratio * 100 << " %";
        }
        cover.hide();
        EXPECT_TRUE(WaitFor([&] { return DifferenceFromARedraw().empty(); }))
            << DifferenceFromARedraw() << " once the " << place.name << " is gone, at " << ratio * 100 << " %";
    }
}

// The server copies a scroll only while it has said that nothing covers any part of the window:
// not before it has said so, not under another window, not past the edge of the screen.
TEST(X11ScrollerTest, MovesOnTheServerOnlyWhileNothingCoversTheWindow)
{
    const std::unique_ptr<X11Scroller> scroller = X11Scroller::ForThisApplication();
    if (!scroller) GTEST_SKIP() << "a window system that copies on the server";
    QWidget window(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setGeometry(10, 10, 400, 300);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.windowHandle()->isExposed(); }));
    const QRect area(0, 40, 400, 200);
    const auto moves = [&] {
        scroller->Aim(window.windowHandle(), {});
        return scroller->MoveOnScreen(area, -40);
    };
    EXPECT_FALSE(moves()) << "before the server has answered";
    EXPECT_TRUE(WaitFor(moves)) << "uncovered";

    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setGeometry(100, 200, 50, 50);
    cover.show();
    ASSERT_TRUE(WaitFor([&] { return cover.windowHandle()->isExposed(); }));
    EXPECT_FALSE(moves()) << "under another window";
    cover.hide();
    EXPECT_TRUE(WaitFor(moves)) << "once the other window is gone";

    const QRect screen = window.screen()->geometry();
    window.move(screen.right() - 200, 10);
    EXPECT_TRUE(WaitFor([&] { return !moves(); })) << "past the edge of the screen";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ZekutextViewPixelsTest,
                         ::testing::Values(QSize(642, 402), QSize(962, 602), QSize(667, 421), QSize(643, 403),
                                           QSize(401, 251)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

} // namespace
} // namespace zekutext
