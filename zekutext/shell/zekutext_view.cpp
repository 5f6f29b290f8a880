#include "zekutext_view.h"

#include "key_translation.h"
#include "qt_surface.h"
#include "x11_scroller.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimerEvent>
#include <QWindow>

#include <cmath>

namespace zekutext {
namespace {

// The smallest rectangle of logical pixels that covers a rectangle of device pixels.
QRect LogicalCover(const QRect& device, qreal devicePixelRatio)
{
    if (device.isEmpty()) return {};
    const int left = static_cast<int>(std::floor(device.left() / devicePixelRatio));
    const int top = static_cast<int>(std::floor(device.top() / devicePixelRatio));
    const int right = static_cast<int>(std::ceil((device.right() + 1) / devicePixelRatio));
    const int bottom = static_cast<int>(std::ceil((device.bottom() + 1) / devicePixelRatio));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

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
    scroller_ = X11Scroller::ForThisApplication();
    if (scroller_) {
        // The backing store holds the right pixels there: a repaint of the area shows them.
        scroller_->OnUncopied(
            [this](const QRect& inWindow) { window()->update(LogicalCover(inWindow, devicePixelRatioF())); });
    }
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
    DrawEvent([&](DrawingSurface& surface) { program_.HandleChar(*this, surface, code); });
}

void CZekutextView::OnTimer(int id)
{
    if (id != kPracticeTimerId) return;
    DrawEvent([&](DrawingSurface& surface) { program_.TimerTick(surface); });
}

QPaintDevice* CZekutextView::StorePixels() const
{
    // A store that was never sized has no pixels yet, and asking for them then fails.
    QBackingStore* store = backingStore();
    return store != nullptr && !store->size().isEmpty() ? store->paintDevice() : nullptr;
}

QRect CZekutextView::DeviceRect() const
{
    const qreal ratio = devicePixelRatioF();
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    const QRect area = QRectF(origin, QSizeF(size()) * ratio).toAlignedRect();
    // The window's own device size decides where a fractional size rounds to.
    QPaintDevice* device = StorePixels();
    if (device == nullptr || device->devType() != QInternal::Image) return area;
    return area & static_cast<QImage*>(device)->rect();
}

QImage CZekutextView::PixelsInStore() const
{
    QPaintDevice* device = StorePixels();
    if (device == nullptr || device->devType() != QInternal::Image) return {};
    auto* pixels = static_cast<QImage*>(device);
    const QRect area = DeviceRect();
    if (pixels->depth() != 32 || area.isEmpty() || !pixels->rect().contains(area)) return {};
    const qsizetype stride = pixels->bytesPerLine();
    uchar* first = pixels->bits() + area.y() * stride + area.x() * qsizetype{4};
    return QImage(first, area.width(), area.height(), stride, pixels->format());
}

QImage CZekutextView::ScreenImage() const
{
    const QImage pixels = PixelsInStore();
    return pixels.isNull() ? image_.copy() : pixels.copy();
}

void CZekutextView::DrawEvent(const std::function<void(DrawingSurface&)>& draw)
{
    const QSize client(screen_.clientRect.right, screen_.clientRect.bottom);
    QBackingStore* store = isVisible() ? backingStore() : nullptr;
    QImage pixels = store != nullptr ? PixelsInStore() : QImage();
    if (pixels.isNull() || pixels.size() != client) {
        // Before the first repaint at this size, or on a store of other pixels: the next repaint
        // shows the state, or the own image what this event drew.
        const bool own = pixels.isNull() && image_.size() == client && !client.isEmpty();
        QImage none;
        QtSurface surface(own ? image_ : none, glyphs_);
        draw(surface);
        if (!own) {
            update();
        } else if (!surface.changedArea().isEmpty()) {
            ownPaintPending_ = true;
            update(LogicalCover(surface.changedArea(), devicePixelRatioF()));
        }
        return;
    }

    const QRect device = DeviceRect();
    const qreal ratio = devicePixelRatioF();
    QWindow* window = this->window()->windowHandle();
    // An image with an alpha channel would be cleared by a begin on the region; nothing else is.
    store->beginPaint(pixels.hasAlphaChannel() ? QRegion() : QRegion(LogicalCover(device, ratio)));
    pixels = PixelsInStore();
    QRegion written;
    if (!pixels.isNull()) {
        if (scroller_) scroller_->Aim(window, device.topLeft());
        knownRows_.Aim(pixels, ratio);
        QtSurface surface(pixels, glyphs_, {}, scroller_.get(), &knownRows_);
        draw(surface);
        written = surface.WrittenRows();
    }
    store->endPaint();
    // Only the rows written: those that showed the right pixels already are not sent again.
    QRegion shown;
    for (const QRect& band : written) shown += LogicalCover(band.translated(device.topLeft()), ratio);
    if (!shown.isEmpty()) store->flush(shown, window);
}

void CZekutextView::RedrawOwnImage()
{
    const QRect device = DeviceRect();
    if (image_.size() != device.size()) {
        image_ = QImage(device.size(), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    image_.setDevicePixelRatio(devicePixelRatioF());
    screen_.clientRect = {0, 0, image_.width(), image_.height()};
    QtSurface surface(image_, glyphs_);
    program_.RedrawScreen(surface);
}

void CZekutextView::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    const QRect exposed =
        QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio).toAlignedRect();
    QPainter painter(this);
    const QPaintDevice* target = painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
    QImage pixels = PixelsInStore();
    // A repaint may come with new pixels, or after others drew on them: only what it writes is known.
    knownRows_.Forget();
    if (!pixels.isNull() && target == backingStore()->paintDevice()) {
        // An expose draws the current screen from the state, only on the pixels it uncovers. It
        // redraws from the state, so the records screen shows the time of this repaint.
        painter.end();
        screen_.clientRect = {0, 0, pixels.width(), pixels.height()};
        knownRows_.Aim(pixels, ratio);
        QtSurface surface(pixels, glyphs_, exposed, nullptr, &knownRows_);
        program_.RedrawScreen(surface);
        image_ = QImage();
        ownPaintPending_ = false;
        return;
    }
    if (!ownPaintPending_ || image_.size() != DeviceRect().size()) RedrawOwnImage();
    ownPaintPending_ = false;
    painter.drawImage(QRectF(event->rect()), image_, QRectF(exposed));
}

void CZekutextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    knownRows_.Forget();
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

// A full repaint at 4K would cost as much as a screen change, each time the learner comes back to
// the window.
void CZekutextView::focusInEvent(QFocusEvent*) {}
void CZekutextView::focusOutEvent(QFocusEvent*) {}

} // namespace zekutext
