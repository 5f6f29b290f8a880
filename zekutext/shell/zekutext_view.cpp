#include "zekutext_view.h"

#include "key_translation.h"
#include "qt_surface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

namespace zekutext {

CZekutextView::CZekutextView(QWidget* parent) : QWidget(parent), program_(screen_) { SetUp(); }

CZekutextView::CZekutextView(RunTimeClock& clock, FileLayer& files, QWidget* parent)
    : QWidget(parent), program_(screen_, clock, files)
{
    SetUp();
}

void CZekutextView::SetUp()
{
    // The backing image covers every pixel: no erase to the window colour before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Keys reach the screens raw, one character each, never through an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    program_.InitPracticeData();
}

CZekutextView::~CZekutextView() = default;

void CZekutextView::StartTimer(int id, int periodMs)
{
    StopTimer(id);
    // A coarse timer may tick up to 5 % early: a tick at 0.95 s shows nothing, and the time shown
    // would then lag almost a second behind until the next one.
    if (const int qtId = startTimer(periodMs, Qt::PreciseTimer); qtId != 0) timers_[id] = qtId;
}

void CZekutextView::StopTimer(int id)
{
    if (auto it = timers_.find(id); it != timers_.end()) {
        killTimer(it->second);
        timers_.erase(it);
    }
}

void CZekutextView::PostQuitMessage(int exitCode) { QCoreApplication::exit(exitCode); }

void CZekutextView::OnChar(int code)
{
    QtSurface surface(image_, glyphs_);
    program_.HandleChar(*this, surface, code);
    ShowChanged(surface.ChangedArea());
}

void CZekutextView::OnTimer(int id)
{
    if (id != kPracticeTimerId) return;
    QtSurface surface(image_, glyphs_);
    program_.TimerTick(surface);
    ShowChanged(surface.ChangedArea());
}

void CZekutextView::RedrawCompletely()
{
    if (image_.size() != size()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    screen_.clientRect = {0, 0, width(), height()};
    {
        QtSurface surface(image_, glyphs_);
        program_.RedrawScreen(surface);
    }
}

void CZekutextView::ShowChanged(const QRect& area)
{
    if (area.isEmpty()) return;
    ownPaintPending_ = true;
    update(area);
}

void CZekutextView::paintEvent(QPaintEvent* event)
{
    // An expose redraws from the state, so the records screen shows the time of this repaint.
    if (!ownPaintPending_ || image_.size() != size()) RedrawCompletely();
    ownPaintPending_ = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void CZekutextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RedrawCompletely();
    ownPaintPending_ = true;
    update();
}

void CZekutextView::keyPressEvent(QKeyEvent* event)
{
    const std::vector<int> codes = CharCodesForKey(event->key(), event->modifiers(), event->text());
    if (codes.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (const int code : codes) OnChar(code);
}

void CZekutextView::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            OnTimer(id);
            return;
        }
    }
    QWidget::timerEvent(event);
}

// Tab is a key of the learner, not a move to another control.
bool CZekutextView::focusNextPrevChild(bool) { return false; }

} // namespace zekutext
