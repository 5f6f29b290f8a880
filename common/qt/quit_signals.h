#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace trainers {

// SIGTERM, SIGHUP and SIGINT (a desktop logout, a closed terminal, Ctrl+C) turned into a call from
// the event loop. The signal handler only writes a byte into a pipe; the event loop reads it and
// runs the action, so the action may do anything the program does. One object at a time; the
// handlers that were there before come back with its end.
class QuitSignals {
public:
    // Needs a QCoreApplication. The action runs once for every batch of signals read.
    explicit QuitSignals(std::function<void()> action);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void Receive();

    std::function<void()> action_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_[3] = {};
};

} // namespace trainers
