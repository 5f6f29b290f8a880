#include "zekutext_view.h"

#include "practice/file_layer.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"

#include "trainer_testing/application_environment.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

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
        EXPECT_EQ(view_->ScreenImage().size(), QSize(size.width, size.height));
        EXPECT_EQ(view_->Screen().clientRect, (PixelRect{0, 0, size.width, size.height}));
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

} // namespace
} // namespace zekutext
