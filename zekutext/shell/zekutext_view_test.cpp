#include "zekutext_view.h"

#include "qt_surface.h"
#include "practice/file_layer.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"

#include "trainer_testing/application_environment.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>

namespace zekutext {
namespace {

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

// The view at window sizes whose line pitch is a whole number of pixels and at odd ones, at the scale
// the test runs with (QT_SCALE_FACTOR sets it: the suite also runs at 150 % and 200 %).
class ZekutextViewPixelsTest : public ::testing::TestWithParam<QSize> {
protected:
    ZekutextViewPixelsTest() : files_(dir_.path())
    {
        std::string text = "Scrolls\r\n";
        for (int i = 0; i < 14; ++i) text += std::string(3 + (i * 7) % 40, static_cast<char>('a' + i)) + "\r\n";
        dir_.Write("zeku001.zkt", text);
        view_ = std::make_unique<CZekutextView>(clock_, files_);
        view_->show();
        view_->resize(GetParam());
        // A real X server maps and sizes the window in its own time.
        QElapsedTimer waited;
        waited.start();
        while (!Shown() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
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
    // the view's device size; empty when there is none.
    std::string DifferenceFromARedraw()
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
        // On X11 the window's own pixels too, which a scroll moves on the server.
        if (where.empty() && QGuiApplication::platformName() == "xcb") {
            const QImage window = view_->screen()->grabWindow(view_->winId()).toImage();
            where = FirstDifference(window.convertToFormat(QImage::Format_RGB32), redrawn);
            if (!where.empty()) where = "on the X server at " + where;
        }
        return where;
    }

    static void WaitForEvents(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    static std::string FirstDifference(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size()) return "sizes differ";
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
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

// On an X server without a compositor a scroll's copy cannot read what another window covers: the
// window shows the state once the cover is gone all the same.
TEST_P(ZekutextViewPixelsTest, ScrollsUnderACoveringWindowShowWhatARedrawShowsOnceItIsGone)
{
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "a window system that copies on the server";
    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::green));
    cover.setGeometry(
        QRect(view_->mapToGlobal(QPoint(0, view_->height() / 3)), QSize(view_->width(), view_->height() / 3)));
    cover.show();
    WaitForEvents(300);
    Press(' ');
    Press('1');
    for (int line = 0; line < 6; ++line) {
        PracticeRun& run = view_->program().run;
        for (const char c : std::string(run.RowLine(run.row))) Press(static_cast<unsigned char>(c));
        Press('\r');
    }
    cover.hide();
    WaitForEvents(300);
    EXPECT_EQ(DifferenceFromARedraw(), "") << "at " << view_->devicePixelRatioF() * 100 << " %";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ZekutextViewPixelsTest,
                         ::testing::Values(QSize(642, 402), QSize(962, 602), QSize(667, 421), QSize(643, 403),
                                           QSize(401, 251)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

} // namespace
} // namespace zekutext
