#include "common/qt/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace trainers {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

int signalPipe[2] = {-1, -1}; // read end, write end

void WriteSignalByte(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a byte that wakes the event loop; this one is not needed.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> action) : action_(std::move(action))
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return; // the signals keep their default then
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Receive(); });

    struct sigaction quit {};
    quit.sa_handler = WriteSignalByte;
    sigemptyset(&quit.sa_mask);
    quit.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &quit, &previous_[i]);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_) return;
    for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &previous_[i], nullptr);
    notifier_.reset();
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSignals::Receive()
{
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (action_) action_();
}

} // namespace trainers
