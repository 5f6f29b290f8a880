#include "lost_display.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>

namespace zekutext {
namespace {

// The guard's call while one lives. The exit handler stays registered for the whole process,
// since an exit handler cannot be taken back; with no guard it does nothing.
std::atomic<const std::function<void()>*> saveOnLostDisplay{nullptr};
QtMessageHandler previousMessageHandler = nullptr;

void SaveRecordsNow()
{
    if (const std::function<void()>* save = saveOnLostDisplay.load()) (*save)();
}

// exit() does not unwind the stack: what main and the message loop own is still alive here, and
// static objects made before the first guard are destroyed only after this handler has run.
void SaveAtExit() { SaveRecordsNow(); }

void WatchForLostWayland(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    previousMessageHandler(type, context, message);
    // Qt calls _exit(1) as soon as this returns, on each thread that found the connection broken: no
    // exit handler will run.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection"))) SaveRecordsNow();
}

} // namespace

bool OnceAndWhole::Run(const std::function<void()>& step)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == State::Running && runner_ != std::this_thread::get_id())
        done_.wait(lock, [this] { return state_ == State::Done; });
    if (state_ != State::NotRun) return false;
    state_ = State::Running;
    runner_ = std::this_thread::get_id();
    lock.unlock();
    step();
    lock.lock();
    state_ = State::Done;
    lock.unlock();
    done_.notify_all();
    return true;
}

LostDisplayGuard::LostDisplayGuard(std::function<void()> saveRecords) : saveRecords_(std::move(saveRecords))
{
    static const bool exitHandlerRegistered = std::atexit(SaveAtExit) == 0;
    static_cast<void>(exitHandlerRegistered);
    saveOnLostDisplay.store(&saveRecords_);
    previousMessageHandler = qInstallMessageHandler(WatchForLostWayland);
}

LostDisplayGuard::~LostDisplayGuard()
{
    qInstallMessageHandler(previousMessageHandler);
    saveOnLostDisplay.store(nullptr);
}

} // namespace zekutext
