#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QSocketNotifier;

namespace korvex {

// Where the Korvex that works in a practice folder takes requests from other copies started on
// the same folder: a socket in the desktop's runtime folder, named by a hash of the folder's
// canonical path. Empty without a runtime folder (XDG_RUNTIME_DIR), where no request is handed on.
QString LessonRequestSocket(const std::string& folder);

// Takes the requests for the copy that holds the folder's lock, while it lives: only from
// processes of the same user, and only the one word that asks for the weak-key lesson (anything
// else is ignored). Each request is answered and then handed to `onWeakKeys` from the event loop.
class LessonRequestServer : public QObject {
public:
    LessonRequestServer(const std::string& folder, std::function<void()> onWeakKeys, QObject* parent = nullptr);
    ~LessonRequestServer() override;
    LessonRequestServer(const LessonRequestServer&) = delete;
    LessonRequestServer& operator=(const LessonRequestServer&) = delete;

    bool listening() const { return listener_ >= 0; }

private:
    class Peer;
    void Accept();
    void Take(); // the request was the one word: the lesson is begun from the event loop

    // A plain Unix socket, not QLocalServer: Qt's network library and the Kerberos and proxy
    // libraries it brings would be loaded at every start of the trainer for this one word.
    int listener_ = -1;
    QByteArray path_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onWeakKeys_;
};

// Hands the weak-key lesson to the Korvex that works in the folder; true once it has taken it,
// false when none answers within `timeoutMs`.
bool SendWeakKeysRequest(const std::string& folder, int timeoutMs = 3000);

} // namespace korvex
