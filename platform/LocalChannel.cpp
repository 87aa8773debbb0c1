/*
 * Carries messages between one server and its clients over a local socket, as frames with a length
 * prefix. The server claims its name under a lock file, accepts connections from the same user
 * only, and hands each Post or Send to the handler, answering a Send on the same connection.
 * Replies carry no number, so the client pairs them with its Sends by counting, which relies on
 * the server answering in order. A malformed or unexpected frame ends the connection on either
 * side. Handlers and slots may run nested event loops, and much of the state here exists to
 * survive that.
 */
#include "platform/LocalChannel.h"

#include "platform/Folders.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kLengthSize = 4;
// Long enough for a claim that another start is making at the same moment.
constexpr int kLockWaitMs = 5000;
constexpr int kProbeMs = 1000;
constexpr int kWriteTimeoutMs = 5000;

// Lets fill write the payload, then puts its length in front as four big-endian bytes. The length
// leaves itself out: a 9-byte payload gets the prefix 00 00 00 09 and makes a 13-byte frame.
template <typename Fill> QByteArray EncodeFrame(Fill fill)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // Decode sets the same version; both must change together, or the two ends could lay out
        // the fields differently.
        out.setVersion(QDataStream::Qt_6_0);
        fill(out);
    }
    QByteArray frame(kLengthSize, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    return frame + payload;
}

// kMaxFrame bounds the payload without its prefix. Senders test this first, because TakeFrom on
// the other side reports a longer frame as Broken and the connection is lost.
bool FitsInFrame(const QByteArray& frame)
{
    return frame.size() - kLengthSize <= static_cast<qsizetype>(frame::kMaxFrame);
}

struct Decoded
{
    frame::Kind kind = frame::Post;
    ChannelMessage message;
    ChannelReply reply;
    QString className;
    QString title;
};

// Reads the fields in the order and widths the encoders write them, so a change to one needs the
// same change in the other. An unknown kind gives nothing.
std::optional<Decoded> Decode(const QByteArray& payload)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint8 kind = 0;
    in >> kind;
    Decoded decoded;
    switch (kind) {
    case frame::Post:
    case frame::Send: {
        quint32 msg = 0;
        quint32 wParam = 0;
        qint64 lParam = 0;
        in >> msg >> wParam >> lParam >> decoded.message.data;
        decoded.message.msg = msg;
        decoded.message.wParam = wParam;
        decoded.message.lParam = lParam;
        break;
    }
    case frame::Reply: {
        qint64 result = 0;
        in >> result >> decoded.reply.data;
        decoded.reply.result = result;
        break;
    }
    case frame::Register:
        in >> decoded.className >> decoded.title;
        break;
    default:
        return std::nullopt;
    }
    // The status catches a payload that ends too early, atEnd one with bytes left over.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    decoded.kind = static_cast<frame::Kind>(kind);
    return decoded;
}

enum class Taken
{
    Nothing, // no whole frame yet
    Frame,
    Broken, // the length is beyond kMaxFrame
};

// Takes at most one frame off the front of the buffer and leaves the buffer untouched otherwise.
// With 10 bytes and a length of 3, it removes 7; the 3 left are shorter than a prefix, so the next
// call gives Nothing.
Taken TakeFrom(QByteArray& buffer, QByteArray& payload)
{
    if (buffer.size() < kLengthSize)
        return Taken::Nothing;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // Tested before waiting for the body, or an absurd length would keep the buffer growing for a
    // frame that is never accepted.
    if (length > frame::kMaxFrame)
        return Taken::Broken;
    if (buffer.size() - kLengthSize < static_cast<qsizetype>(length))
        return Taken::Nothing;
    payload = buffer.mid(kLengthSize, length);
    buffer.remove(0, kLengthSize + length);
    return Taken::Frame;
}

// Asks the kernel for the credentials of the process at the other end; any failure to learn them
// counts as a different user.
bool PeerIsThisUser(const QLocalSocket* socket)
{
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return false;
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == getuid();
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

namespace frame {

QByteArray EncodeMessage(Kind kind, const ChannelMessage& message)
{
    return EncodeFrame([&](QDataStream& out) {
        out << static_cast<quint8>(kind) << static_cast<quint32>(message.msg)
            << static_cast<quint32>(message.wParam) << static_cast<qint64>(message.lParam)
            << message.data;
    });
}

QByteArray EncodeReply(const ChannelReply& reply)
{
    return EncodeFrame([&](QDataStream& out) {
        out << static_cast<quint8>(Reply) << static_cast<qint64>(reply.result) << reply.data;
    });
}

QByteArray EncodeRegister(const QString& className, const QString& title)
{
    return EncodeFrame(
        [&](QDataStream& out) { out << static_cast<quint8>(Register) << className << title; });
}

} // namespace frame

// The server's state for one client. It stays in connections_ from Accept until Drop, and buffer
// keeps the bytes of an unfinished frame between reads. Until a Register frame arrives, registered
// is false and the companion lookups pass it over.
struct LocalServer::Connection
{
    QLocalSocket* socket = nullptr;
    QByteArray buffer;
    Companion companion;
    bool registered = false;
    // A handler may run an event loop of its own; the connection then stays
    // allocated until the outermost read is done with it.
    bool reading = false;
    // Set once, by Drop. It makes further drops do nothing and tells a running ReadFrames to stop
    // and free the connection.
    bool dropped = false;
};

LocalServer::LocalServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this))
{
    connect(server_, &QLocalServer::newConnection, this, &LocalServer::Accept);
}

LocalServer::~LocalServer()
{
    for (Connection* connection : std::as_const(connections_)) {
        // The socket's slots hold a raw pointer to the connection, so they are cut before it is
        // freed; the sockets themselves go later, with the server that owns them.
        QObject::disconnect(connection->socket, nullptr, this, nullptr);
        delete connection;
    }
    connections_.clear();
    server_->close();
}

QString LocalServer::SocketPath(const QString& name, QString* error)
{
    // The name must be a single path component, so that the socket stays directly inside the
    // private folder.
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") {
        SetError(error, QStringLiteral("\"%1\" is not a server name").arg(name));
        return QString();
    }
    const QString dir = folders::PrivateRuntimeDir(error);
    return dir.isEmpty() ? QString() : dir + name;
}

// Decides whether this process becomes the server. The lock covers the probe, the removal and the
// listen: without it, two starts could both find nobody answering, and the second would remove the
// first one's new socket. The lock ends on return; from then on the listening socket itself shows
// that the name is taken.
LocalServer::Claim LocalServer::ClaimName(const QString& name, QString* error)
{
    const QString path = SocketPath(name, error);
    if (path.isEmpty())
        return Claim::Failed;
    // Otherwise the probe below would reach this very server and report that another one runs.
    if (server_->isListening())
        server_->close();

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        SetError(error, QStringLiteral("cannot take the lock %1.lock").arg(path));
        return Claim::Failed;
    }
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kProbeMs)) {
        probe.abort();
        return Claim::AnotherRuns;
    }
    // Nobody answers: what lies there was left by a process that died.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        SetError(error, server_->errorString());
        return Claim::Failed;
    }
    // Failure undoes the listen, so Claimed is not returned for a socket whose mode could not be
    // set.
    if (chmod(QFile::encodeName(path).constData(), 0600) != 0) {
        SetError(error, QStringLiteral("cannot restrict %1").arg(path));
        server_->close();
        return Claim::Failed;
    }
    return Claim::Claimed;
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

// Ignores case. Where several companions share a class name, the one that connected first is
// returned.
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

// Matches by id alone, so a connection that has not registered can be reached too. True means the
// frame was handed to the socket, not that the companion has read it.
bool LocalServer::PostTo(quintptr companionId, const ChannelMessage& message)
{
    for (Connection* connection : std::as_const(connections_)) {
        if (connection->companion.id != companionId)
            continue;
        const QByteArray frame = frame::EncodeMessage(frame::Post, message);
        if (!FitsInFrame(frame))
            return false;
        connection->socket->write(frame);
        connection->socket->flush();
        return true;
    }
    return false;
}

void LocalServer::Accept()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new Connection;
        connection->socket = socket;
        // The counter only goes up, so the id of a closed connection is not passed to the next
        // one, and PostTo with a stale id returns false.
        connection->companion.id = nextId_++;
        connections_.append(connection);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, connection] { ReadFrames(connection); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, connection] { Drop(connection); });
        // Bytes that came before the connection was taken raise no new readyRead.
        ReadFrames(connection);
    }
}

// Handles the frames one at a time, in order of arrival. A nested call from a handler's event loop
// returns at once, so a second message is not started before the first is answered; this keeps
// replies in the order of the Sends.
void LocalServer::ReadFrames(Connection* connection)
{
    if (connection->reading || connection->dropped)
        return; // the outer call takes what has arrived since
    connection->reading = true;
    bool broken = false;
    while (!connection->dropped) {
        connection->buffer += connection->socket->readAll();
        QByteArray payload;
        const Taken taken = TakeFrom(connection->buffer, payload);
        if (taken == Taken::Nothing)
            break;
        const auto decoded = taken == Taken::Frame ? Decode(payload) : std::nullopt;
        // Clients send Post, Send and Register; a Reply coming this way breaks the protocol.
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
        // Copies, so that the running function and its sender stay intact if the handler calls
        // SetHandler or the companion registers anew meanwhile.
        const Handler handler = handler_;
        const Companion sender = connection->companion;
        ChannelReply reply;
        if (handler)
            reply = handler(decoded->message, sender);
        // The handler may have run long enough for the client to leave; its socket is then already
        // aborted.
        if (decoded->kind == frame::Send && !connection->dropped) {
            QByteArray frame = frame::EncodeReply(reply);
            // A Send gets exactly one reply; data too large for a frame is dropped.
            if (!FitsInFrame(frame))
                frame = frame::EncodeReply(ChannelReply{reply.result, QByteArray()});
            connection->socket->write(frame);
            connection->socket->flush();
        }
    }
    // Must come before Drop, which frees the connection only when no read is running.
    connection->reading = false;
    if (broken)
        Drop(connection); // deletes it, as no read is running any more
    else if (connection->dropped)
        delete connection;
}

// Takes the connection out of service once. The signals are cut before abort, which would
// otherwise raise disconnected and come back here. The socket is deleted later because this may
// run inside one of its own signals.
void LocalServer::Drop(Connection* connection)
{
    if (connection->dropped)
        return;
    connection->dropped = true;
    connections_.removeOne(connection);
    QObject::disconnect(connection->socket, nullptr, this, nullptr);
    connection->socket->abort();
    connection->socket->deleteLater();
    // Kept aside, as the connection may be freed before the signal is emitted.
    const bool wasCompanion = connection->registered;
    if (!connection->reading)
        delete connection;
    if (wasCompanion)
        emit companionsChanged();
}

LocalClient::LocalClient(QObject* parent) : QObject(parent) {}

LocalClient::~LocalClient()
{
    if (socket_)
        QObject::disconnect(socket_, nullptr, this, nullptr);
}

bool LocalClient::Connect(const QString& name, int timeoutMs)
{
    if (socket_) {
        QObject::disconnect(socket_, nullptr, this, nullptr);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    buffer_.clear();
    replies_.clear();
    abandoned_.clear();
    // Both counters restart together, since the first reply on a new connection answers its first
    // Send.
    nextSend_ = 0;
    nextReply_ = 0;

    const QString path = LocalServer::SocketPath(name);
    if (path.isEmpty())
        return false;
    socket_ = new QLocalSocket(this);
    connect(socket_, &QLocalSocket::readyRead, this, &LocalClient::ReadPosted);
    connect(socket_, &QLocalSocket::disconnected, this, &LocalClient::disconnected);
    socket_->connectToServer(path);
    return socket_->waitForConnected(timeoutMs);
}

bool LocalClient::IsConnected() const
{
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool LocalClient::Post(const ChannelMessage& message)
{
    return WriteFrame(frame::EncodeMessage(frame::Post, message));
}

// Blocks until the reply with this call's number is in or the time is up. Posts that arrive
// meanwhile are still emitted, so slots can run during the wait; a slot that itself calls Send
// leaves this call's reply in replies_ for it.
std::optional<ChannelReply> LocalClient::Send(const ChannelMessage& message, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const quint64 ticket = nextSend_++;
    if (WriteFrame(frame::EncodeMessage(frame::Send, message))) {
        for (;;) {
            // Reading comes before the deadline test, so a reply that arrives during the last wait
            // is still taken.
            ReadPosted();
            const auto reply = replies_.constFind(ticket);
            if (reply != replies_.cend()) {
                ChannelReply result = *reply;
                replies_.erase(reply);
                return result;
            }
            if (!IsConnected() || deadline.hasExpired())
                break;
            socket_->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
    }
    // A reply that comes after the timeout must still be counted but not kept. If Send 0 times out
    // and Send 1 follows, the first reply to arrive is number 0 and is discarded, and the next one
    // goes to Send 1.
    abandoned_.insert(ticket);
    return std::nullopt;
}

bool LocalClient::Register(const QString& className, const QString& title)
{
    return WriteFrame(frame::EncodeRegister(className, title));
}

// Blocks until the socket has passed on the whole frame, which does not mean the panel has handled
// it. The timeout applies to each wait, so a slow but steady transfer may take longer in total.
bool LocalClient::WriteFrame(const QByteArray& frame)
{
    if (!IsConnected() || !FitsInFrame(frame))
        return false;
    if (socket_->write(frame) != frame.size())
        return false;
    while (socket_->bytesToWrite() > 0) {
        // A panel that takes nothing for this long is hung; a half-written
        // frame must not stay queued to arrive later.
        if (!socket_->waitForBytesWritten(kWriteTimeoutMs)) {
            socket_->abort();
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> LocalClient::TakeFrame()
{
    QByteArray payload;
    switch (TakeFrom(buffer_, payload)) {
    case Taken::Frame:
        return payload;
    case Taken::Broken:
        // After a bad length there is no telling where the next frame begins, so the rest is
        // discarded and the connection ended.
        buffer_.clear();
        socket_->abort();
        return std::nullopt;
    case Taken::Nothing:
        break;
    }
    return std::nullopt;
}

// Runs on readyRead and from Send's wait loop; both share buffer_ and the reply count, so it does
// not matter which of them takes a frame.
void LocalClient::ReadPosted()
{
    if (!socket_)
        return;
    buffer_ += socket_->readAll();
    while (const auto payload = TakeFrame()) {
        const auto decoded = Decode(*payload);
        if (!decoded || (decoded->kind != frame::Post && decoded->kind != frame::Reply)) {
            buffer_.clear();
            socket_->abort();
            return;
        }
        if (decoded->kind == frame::Reply) {
            // Counts every reply, abandoned ones included; skipping one would shift all later
            // replies to the wrong Send.
            const quint64 number = nextReply_++;
            if (!abandoned_.remove(number))
                replies_.insert(number, decoded->reply);
            continue;
        }
        emit messageReceived(decoded->message);
    }
}

} // namespace platform
