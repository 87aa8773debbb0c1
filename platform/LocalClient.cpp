/*
 * Talks to the panel's server over a local socket, writing each frame out before returning and
 * reading on the caller's thread. Incoming bytes pass through ReadPosted, run by the socket's
 * readyRead or by the loop in Send, so messageReceived can be emitted while a Send is still
 * waiting. Connect must succeed before anything can be sent.
 */
#include "platform/LocalClient.h"

#include "platform/LocalServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace platform {

namespace {

// Bounds one wait without progress, not the whole write: the wait starts anew after bytes go out.
constexpr int kWriteTimeoutMs = 5000;

} // namespace

LocalClient::LocalClient(QObject* parent) : QObject(parent) {}

LocalClient::~LocalClient()
{
    // The socket is a child, deleted by ~QObject once the members here are gone; its signals must
    // not reach this object then.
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
    // Replies are matched by counting from the start of a connection, so both counters and all
    // leftovers restart with it.
    buffer_.clear();
    replies_.clear();
    abandoned_.clear();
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

std::optional<ChannelReply> LocalClient::Send(const ChannelMessage& message, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const quint64 ticket = nextSend_++;
    if (WriteFrame(frame::EncodeMessage(frame::Send, message))) {
        for (;;) {
            // Read before waiting: the reply may have arrived already, and one that came just
            // before a disconnect or the deadline still counts.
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
    abandoned_.insert(ticket);
    return std::nullopt;
}

bool LocalClient::Register(const QString& className, const QString& title)
{
    // The server sends no reply to this frame, so it takes no ticket; true means only that it was
    // written out.
    return WriteFrame(frame::EncodeRegister(className, title));
}

bool LocalClient::WriteFrame(const QByteArray& frame)
{
    if (!IsConnected() || !frame::FitsInFrame(frame))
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
    switch (frame::TakeFrom(buffer_, payload)) {
    case frame::Taken::Frame:
        return payload;
    case frame::Taken::Broken:
        // After a broken frame the start of the next one cannot be found, so the connection ends.
        buffer_.clear();
        socket_->abort();
        return std::nullopt;
    case frame::Taken::Nothing:
        break;
    }
    return std::nullopt;
}

void LocalClient::ReadPosted()
{
    if (!socket_)
        return;
    buffer_ += socket_->readAll();
    while (const auto payload = TakeFrame()) {
        const auto decoded = frame::Decode(*payload);
        if (!decoded || (decoded->kind != frame::Post && decoded->kind != frame::Reply)) {
            buffer_.clear();
            socket_->abort();
            return;
        }
        if (decoded->kind == frame::Reply) {
            // If Send 0 timed out and Send 1 waits, the first reply counts as 0 and is discarded;
            // the next, 1, is kept for its Send.
            const quint64 number = nextReply_++;
            if (!abandoned_.remove(number))
                replies_.insert(number, decoded->reply);
            continue;
        }
        // A slot may call Send and re-enter this function; the loop then goes on with whatever
        // buffer_ still holds.
        emit messageReceived(decoded->message);
    }
}

} // namespace platform
