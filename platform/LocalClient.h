#pragma once

#include "platform/ChannelFrame.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class QLocalSocket;

namespace platform {

// The other end: a second panel start or a companion program.
class LocalClient : public QObject
{
    Q_OBJECT
public:
    explicit LocalClient(QObject* parent = nullptr);
    ~LocalClient() override;

    // Connects to the server of this name; false when none runs.
    bool Connect(const QString& name, int timeoutMs = 1000);
    bool IsConnected() const;

    // Queues the message and writes it out before returning. False when it
    // could not be written out in time; the connection is closed then.
    bool Post(const ChannelMessage& message);
    // Sends the message and waits for the reply.
    std::optional<ChannelReply> Send(const ChannelMessage& message, int timeoutMs = 3000);
    bool Register(const QString& className, const QString& title);

signals:
    // A message the panel posted to this companion (meter values and the like).
    void messageReceived(const platform::ChannelMessage& message);
    void disconnected();

private:
    bool WriteFrame(const QByteArray& frame);
    std::optional<QByteArray> TakeFrame();
    void ReadPosted();

    QLocalSocket* socket_ = nullptr;
    QByteArray buffer_;
    // Replies come in the order of the Sends; a Send numbers its reply and
    // waits for that number, so a reply that comes after its Send gave up (or
    // while a nested Send waits) never answers the wrong one.
    quint64 nextSend_ = 0;
    quint64 nextReply_ = 0;
    QHash<quint64, ChannelReply> replies_;
    QSet<quint64> abandoned_;
};

} // namespace platform
