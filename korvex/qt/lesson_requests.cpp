#include "lesson_requests.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace korvex {
namespace {

// The one request, a line of its own; and the answer that it was taken.
constexpr char kWeakKeysRequest[] = "weak-keys\n";
constexpr char kTaken[] = "ok\n";
constexpr qsizetype kLongestRequest = 64;
constexpr int kRequestTimeoutMs = 2000;

// Whether the process at the other end of a local socket is the learner's own.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return descriptor >= 0 && getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == getuid();
}

} // namespace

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
    : QObject(parent), server_(new QLocalServer(this)), onWeakKeys_(std::move(onWeakKeys))
{
    const QString name = LessonRequestSocket(folder);
    if (name.isEmpty()) return;
    // This copy holds the folder's lock: a socket left there is of a copy that has gone.
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) return;
    connect(server_, &QLocalServer::newConnection, this, &LessonRequestServer::Accept);
}

bool LessonRequestServer::listening() const { return server_->isListening(); }

void LessonRequestServer::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // A peer that says nothing, or too much, is let go.
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0) Read(socket);
    }
}

void LessonRequestServer::Read(QLocalSocket* socket)
{
    if (socket->property("answered").toBool()) return;
    const QByteArray seen = socket->peek(kLongestRequest + 1);
    const qsizetype end = seen.indexOf('\n');
    if (end < 0) {
        if (seen.size() > kLongestRequest) socket->abort();
        return;
    }
    const QByteArray request = socket->read(end + 1);
    if (request != kWeakKeysRequest) {
        socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    socket->write(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    // Begun from the event loop, not inside the socket's signal.
    QTimer::singleShot(0, this, [this] {
        if (onWeakKeys_) onWeakKeys_();
    });
}

bool SendWeakKeysRequest(const std::string& folder, int timeoutMs)
{
    const QString name = LessonRequestSocket(folder);
    if (name.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !PeerIsThisUser(socket)) return false;
    socket.write(kWeakKeysRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kLongestRequest) {
        const bool more = socket.waitForReadyRead(timeoutMs);
        answer += socket.readAll(); // the answer may come with the end of the connection
        if (!more) break;
    }
    return answer == kTaken;
}

} // namespace korvex
