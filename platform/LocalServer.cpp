#include "platform/LocalServer.h"

#include "platform/Folders.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a start that finds the name held waits for the holder to answer.
constexpr int kProbeMs = 1000;
constexpr int kProbeRetryMs = 20;
constexpr int kBacklog = 64;
constexpr int kAcceptRetryMs = 100;
constexpr qint64 kReadAhead = 64 * 1024;
constexpr int kFrameSweepMs = 500;

bool PeerIsThisUser(int fd)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == getuid();
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The lock the server of the socket at path holds while it serves.
QString LockPathOf(const QString& socketPath)
{
    return socketPath + QStringLiteral(".lock");
}

bool Connects(const QString& path, int timeoutMs)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(timeoutMs);
    probe.abort();
    return connected;
}

} // namespace

struct LocalServer::Connection
{
    QLocalSocket* socket = nullptr;
    QByteArray buffer;
    Companion companion;
    bool registered = false;
    // A handler may run an event loop of its own; the connection and its
    // socket then stay allocated until the outermost read is done with them,
    // whatever happens to the client meanwhile.
    bool reading = false;
    bool dropped = false;
    // Set while a frame is incomplete; a client that sends half a frame and
    // no more is dropped when it has passed.
    QDeadlineTimer frameDeadline{QDeadlineTimer::Forever};
};

LocalServer::LocalServer(QObject* parent) : QObject(parent)
{
    frameSweep_.setInterval(kFrameSweepMs);
    connect(&frameSweep_, &QTimer::timeout, this, &LocalServer::DropIncompleteFrames);
}

LocalServer::~LocalServer()
{
    for (Connection* connection : std::as_const(connections_)) {
        QObject::disconnect(connection->socket, nullptr, this, nullptr);
        delete connection->socket;
        delete connection;
    }
    connections_.clear();
    Close();
}

QString LocalServer::SocketPath(const QString& name, QString* error)
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") {
        SetError(error, QStringLiteral("\"%1\" is not a server name").arg(name));
        return QString();
    }
    const QString dir = folders::PrivateRuntimeDir(error);
    return dir.isEmpty() ? QString() : dir + name;
}

std::optional<pid_t> LocalServer::Server(const QString& name)
{
    const QString path = SocketPath(name);
    if (path.isEmpty())
        return std::nullopt;
    const QString lockPath = LockPathOf(path);
    FileLock probe;
    // A start that finds the lock taken for this moment tries again.
    if (probe.TryLock(lockPath) != FileLock::Result::Held)
        return std::nullopt;
    return FileLock::Holder(lockPath);
}

LocalServer::Claim LocalServer::ClaimName(const QString& name, QString* error)
{
    Close();
    const QString path = SocketPath(name, error);
    if (path.isEmpty())
        return Claim::Failed;
    const QString lockPath = LockPathOf(path);
    // The holder may have just taken the lock and not listen yet, or be
    // ending and let go of it in a moment.
    const QDeadlineTimer deadline(kProbeMs);
    for (;;) {
        switch (lock_.TryLock(lockPath, error)) {
        case FileLock::Result::Failed:
            return Claim::Failed;
        case FileLock::Result::Taken:
            // No live process holds the name: what lies at the path was
            // left by one that ended.
            if (Listen(path, error))
                return Claim::Claimed;
            lock_.Unlock();
            return Claim::Failed;
        case FileLock::Result::Held:
            break;
        }
        if (Connects(path, static_cast<int>(deadline.remainingTime())))
            return Claim::AnotherRuns;
        if (deadline.hasExpired())
            break;
        QThread::msleep(kProbeRetryMs);
    }
    SetError(error, QStringLiteral("process %1 holds %2")
                        .arg(FileLock::HolderText(FileLock::Holder(lockPath)), lockPath));
    return Claim::AnotherIsSilent;
}

bool LocalServer::Listen(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (native.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        SetError(error, QStringLiteral("the socket path %1 is too long").arg(path));
        return false;
    }
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        SetError(error, QStringLiteral("cannot make a socket: %1").arg(qt_error_string(errno)));
        return false;
    }
    ::unlink(native.constData());
    struct stat info = {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(native.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0 ||
        lstat(native.constData(), &info) != 0) {
        const int code = errno;
        ::close(fd);
        SetError(error, QStringLiteral("cannot serve %1: %2").arg(path, qt_error_string(code)));
        return false;
    }
    listenFd_ = fd;
    path_ = path;
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, &LocalServer::Accept);
    return true;
}

void LocalServer::Close()
{
    if (listenFd_ < 0)
        return;
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    // Only the socket this server bound; never one another process serves.
    const QByteArray native = QFile::encodeName(path_);
    struct stat info = {};
    if (lstat(native.constData(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_)
        ::unlink(native.constData());
    path_.clear();
    lock_.Unlock();
}

void LocalServer::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

QList<Companion> LocalServer::Companions() const
{
    QList<Companion> companions;
    for (const Connection* connection : connections_) {
        if (connection->registered)
            companions.append(connection->companion);
    }
    return companions;
}

std::optional<Companion> LocalServer::FindByClass(const QString& className) const
{
    for (const Connection* connection : connections_) {
        if (connection->registered &&
            connection->companion.className.compare(className, Qt::CaseInsensitive) == 0)
            return connection->companion;
    }
    return std::nullopt;
}

std::optional<Companion> LocalServer::FindByTitle(const QString& title) const
{
    for (const Connection* connection : connections_) {
        if (connection->registered &&
            connection->companion.title.compare(title, Qt::CaseInsensitive) == 0)
            return connection->companion;
    }
    return std::nullopt;
}

bool LocalServer::PostTo(quintptr companionId, const ChannelMessage& message)
{
    for (Connection* connection : std::as_const(connections_)) {
        if (connection->companion.id != companionId)
            continue;
        const QByteArray frame = frame::EncodeMessage(frame::Post, message);
        // A companion that reads nothing gets nothing more: its unsent
        // bytes are bounded, and a post beyond them is refused.
        if (!frame::FitsInFrame(frame) || connection->socket->bytesToWrite() > kMaxUnsentBytes)
            return false;
        connection->socket->write(frame);
        connection->socket->flush();
        return true;
    }
    return false;
}

void LocalServer::Accept()
{
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            Keep(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // Out of descriptors or memory: the caller waits in the backlog, and
        // the server listens on; it looks again a moment later rather than
        // at once, which would only fail again.
        acceptNotifier_->setEnabled(false);
        QTimer::singleShot(kAcceptRetryMs, acceptNotifier_,
                           [notifier = acceptNotifier_] { notifier->setEnabled(true); });
        return;
    }
}

void LocalServer::Keep(int fd)
{
    if (!PeerIsThisUser(fd)) {
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    // Qt reads ahead at most this much; beyond, the client's writes wait.
    socket->setReadBufferSize(kReadAhead);
    MakeRoom();
    auto* connection = new Connection;
    connection->socket = socket;
    connection->companion.id = nextId_++;
    connections_.append(connection);
    connect(socket, &QLocalSocket::readyRead, this, [this, connection] { ReadFrames(connection); });
    // A client that has read its replies may be read from again.
    connect(socket, &QLocalSocket::bytesWritten, this,
            [this, connection] { ReadFrames(connection); });
    connect(socket, &QLocalSocket::disconnected, this, [this, connection] { Drop(connection); });
    // Bytes that came before the connection was taken raise no new readyRead.
    ReadFrames(connection);
}

void LocalServer::MakeRoom()
{
    if (connections_.size() < kMaxConnections)
        return;
    // The oldest connection with no message in hand; companions, which stay
    // connected by their nature, after every other.
    Connection* oldest = nullptr;
    for (Connection* connection : std::as_const(connections_)) {
        if (connection->reading)
            continue;
        if (!connection->registered) {
            oldest = connection;
            break;
        }
        if (!oldest)
            oldest = connection;
    }
    if (oldest)
        Drop(oldest);
}

void LocalServer::ReadFrames(Connection* connection)
{
    if (connection->reading || connection->dropped)
        return; // the outer call takes what has arrived since
    connection->reading = true;
    bool broken = false;
    bool tookFrame = false;
    QLocalSocket* socket = connection->socket;
    // Nothing more is read while the client leaves its replies unread.
    while (!connection->dropped && socket->bytesToWrite() <= kMaxUnsentBytes) {
        QByteArray payload;
        const frame::Taken taken = frame::TakeFrom(connection->buffer, payload);
        if (taken == frame::Taken::Nothing) {
            const QByteArray more = socket->readAll();
            if (more.isEmpty())
                break;
            connection->buffer += more;
            frame::ReserveFrame(connection->buffer);
            continue;
        }
        tookFrame = true;
        const auto decoded = taken == frame::Taken::Frame ? frame::Decode(payload) : std::nullopt;
        if (!decoded || decoded->kind == frame::Reply) {
            broken = true;
            break;
        }
        if (decoded->kind == frame::Register) {
            connection->companion.className = decoded->className;
            connection->companion.title = decoded->title;
            connection->registered = true;
            emit companionsChanged();
            continue;
        }
        const Handler handler = handler_;
        const Companion sender = connection->companion;
        ChannelReply reply;
        if (handler)
            reply = handler(decoded->message, sender);
        if (decoded->kind == frame::Send && !connection->dropped) {
            QByteArray frame = frame::EncodeReply(reply);
            // A Send gets exactly one reply; data too large for a frame is dropped.
            if (!frame::FitsInFrame(frame))
                frame = frame::EncodeReply(ChannelReply{reply.result, QByteArray()});
            socket->write(frame);
            socket->flush();
        }
    }
    connection->reading = false;
    if (connection->dropped) {
        socket->deleteLater();
        delete connection;
        return;
    }
    if (broken) {
        Drop(connection);
        return;
    }
    // The time runs from the moment the incomplete frame began, and only
    // while the client is read from.
    if (connection->buffer.isEmpty() || socket->bytesToWrite() > kMaxUnsentBytes) {
        connection->frameDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
    } else if (tookFrame || connection->frameDeadline.isForever()) {
        connection->frameDeadline.setRemainingTime(kIncompleteFrameMs);
        if (!frameSweep_.isActive())
            frameSweep_.start();
    }
}

void LocalServer::DropIncompleteFrames()
{
    bool waiting = false;
    for (Connection* connection : QList<Connection*>(connections_)) {
        if (connection->frameDeadline.hasExpired())
            Drop(connection);
        else if (!connection->frameDeadline.isForever())
            waiting = true;
    }
    if (!waiting)
        frameSweep_.stop();
}

void LocalServer::Drop(Connection* connection)
{
    if (connection->dropped)
        return;
    connection->dropped = true;
    connections_.removeOne(connection);
    QObject::disconnect(connection->socket, nullptr, this, nullptr);
    connection->socket->abort();
    const bool wasCompanion = connection->registered;
    // A socket whose read is on the stack is freed when that read ends.
    if (!connection->reading) {
        connection->socket->deleteLater();
        delete connection;
    }
    if (wasCompanion)
        emit companionsChanged();
}

} // namespace platform
