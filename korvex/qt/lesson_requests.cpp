#include "lesson_requests.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace korvex {
namespace {

// The one request, a line of its own; and the answer that it was taken.
constexpr char kWeakKeysRequest[] = "weak-keys\n";
constexpr char kTaken[] = "ok\n";
constexpr qsizetype kLongestRequest = 64;
constexpr int kRequestTimeoutMs = 2000;

// Whether the process at the other end of a local socket is the learner's own.
bool PeerIsThisUser(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == getuid();
}

// The socket's address; false when the path is too long for one.
bool SocketAddress(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// Waits until the descriptor is ready for `events` or the time is up.
bool WaitFor(int descriptor, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd waited{descriptor, events, 0};
        const int ready = poll(&waited, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

} // namespace

// One connection of another copy: its bytes up to the first line, which has to be the request.
class LessonRequestServer::Peer final : public QObject {
public:
    Peer(int descriptor, LessonRequestServer* server)
        : QObject(server), server_(server), descriptor_(descriptor),
          notifier_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    {
        connect(notifier_, &QSocketNotifier::activated, this, &Peer::Read);
        // A peer that says nothing, or too much, is let go.
        QTimer::singleShot(kRequestTimeoutMs, this, &Peer::LetGo);
    }
    ~Peer() override { close(descriptor_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

private:
    void Read()
    {
        char bytes[kLongestRequest + 1];
        const ssize_t read = recv(descriptor_, bytes, sizeof bytes, MSG_DONTWAIT);
        if (read < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (read <= 0) return LetGo();
        seen_.append(bytes, read);
        const qsizetype end = seen_.indexOf('\n');
        if (end < 0) {
            if (seen_.size() > kLongestRequest) LetGo();
            return;
        }
        if (seen_.left(end + 1) == kWeakKeysRequest) {
            static_cast<void>(send(descriptor_, kTaken, sizeof kTaken - 1, MSG_NOSIGNAL | MSG_DONTWAIT));
            server_->Take();
        }
        LetGo();
    }

    void LetGo()
    {
        notifier_->setEnabled(false);
        deleteLater();
    }

    LessonRequestServer* server_;
    int descriptor_;
    QSocketNotifier* notifier_;
    QByteArray seen_;
};

QString LessonRequestSocket(const std::string& folder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/') return {};
    QString canonical = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(QString::fromStdString(folder)).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(QString::fromUtf8(runtime)).filePath(QStringLiteral("korvex-") + QString::fromLatin1(hash));
}

LessonRequestServer::LessonRequestServer(const std::string& folder, std::function<void()> onWeakKeys, QObject* parent)
    : QObject(parent), onWeakKeys_(std::move(onWeakKeys))
{
    const QByteArray path = QFile::encodeName(LessonRequestSocket(folder));
    sockaddr_un address;
    if (!SocketAddress(path, address)) return;
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) return;
    // This copy holds the folder's lock: a socket left there is of a copy that has gone.
    unlink(path.constData());
    // Only the learner may connect; the runtime folder is the learner's alone as well.
    const mode_t mask = umask(0077);
    const bool bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(mask);
    if (!bound || chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || listen(listener, 8) != 0) {
        close(listener);
        if (bound) unlink(path.constData());
        return;
    }
    listener_ = listener;
    path_ = path;
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LessonRequestServer::Accept);
}

LessonRequestServer::~LessonRequestServer()
{
    if (listener_ < 0) return;
    delete notifier_;
    close(listener_);
    unlink(path_.constData());
}

void LessonRequestServer::Accept()
{
    for (;;) {
        const int descriptor = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) return;
        if (!PeerIsThisUser(descriptor)) {
            close(descriptor);
            continue;
        }
        new Peer(descriptor, this);
    }
}

void LessonRequestServer::Take()
{
    // Begun from the event loop, not inside the socket's signal.
    QTimer::singleShot(0, this, [this] {
        if (onWeakKeys_) onWeakKeys_();
    });
}

bool SendWeakKeysRequest(const std::string& folder, int timeoutMs)
{
    const QByteArray path = QFile::encodeName(LessonRequestSocket(folder));
    sockaddr_un address;
    if (!SocketAddress(path, address)) return false;
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool connected = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && (errno == EAGAIN || errno == EINPROGRESS) && WaitFor(descriptor, POLLOUT, deadline)) {
        int error = 0;
        socklen_t size = sizeof error;
        connected = getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    QByteArray answer;
    if (connected && PeerIsThisUser(descriptor) &&
        send(descriptor, kWeakKeysRequest, sizeof kWeakKeysRequest - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kWeakKeysRequest - 1)) {
        // The answer may come with the end of the connection.
        while (!answer.contains('\n') && answer.size() <= kLongestRequest && WaitFor(descriptor, POLLIN, deadline)) {
            char bytes[kLongestRequest + 1];
            const ssize_t read = recv(descriptor, bytes, sizeof bytes, MSG_DONTWAIT);
            if (read < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (read <= 0) break;
            answer.append(bytes, read);
        }
    }
    close(descriptor);
    return answer == kTaken;
}

} // namespace korvex
