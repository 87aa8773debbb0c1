#pragma once

#include "platform/ChannelFrame.h"
#include "platform/FileLock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace platform {

// A companion connected to the panel, known by the class name and title it
// gives; the programs that talk to the panel look companions up by them.
struct Companion
{
    quintptr id = 0; // unique while connected
    QString className;
    QString title;
};

// The panel's per-user local server, standing for its `Qlnpan` window. Its
// socket lies in the private runtime folder; every connection's peer is
// checked (SO_PEERCRED) and closed unless it runs as the same user.
//
// No client can take the server away or make it grow without bound: it keeps
// at most kMaxConnections (beyond, the oldest connection with no message in
// hand goes, a companion last), listens on after any failed accept, drops a
// connection whose frame stays incomplete for kIncompleteFrameMs, and reads
// nothing more from a client while more than kMaxUnsentBytes of what was
// written to it are unread.
class LocalServer : public QObject
{
    Q_OBJECT
public:
    enum class Claim
    {
        Claimed,         // this process now serves the name
        AnotherRuns,     // a running process already serves it
        AnotherIsSilent, // a live process holds the name but does not answer (stopped, busy)
        Failed,          // no private folder, or the socket could not be made
    };

    static constexpr int kMaxConnections = 32;
    static constexpr int kIncompleteFrameMs = 3000;
    static constexpr qint64 kMaxUnsentBytes = 64 * 1024;

    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    // The socket path for a server name, in the private runtime folder.
    static QString SocketPath(const QString& name, QString* error = nullptr);
    // Whether a live process serves the name (holds its lock), and which
    // (0 when its file names none), whether or not it takes connections.
    static std::optional<pid_t> Server(const QString& name);

    // Becomes the one server of this name for the user. The server holds
    // NAME.lock for as long as it serves: only a start that takes the lock
    // (no live process holds it) replaces what lies at the socket's path, so
    // a stopped or busy server is never taken for dead. A start that finds
    // the lock held waits up to a second for the holder's socket to answer,
    // as a holder that has just claimed may not listen yet.
    Claim ClaimName(const QString& name, QString* error = nullptr);
    bool IsListening() const { return listenFd_ >= 0; }

    // Called for every Post and Send that arrives; the reply of a Post is dropped.
    using Handler = std::function<ChannelReply(const ChannelMessage&, const Companion& sender)>;
    void SetHandler(Handler handler);

    QList<Companion> Companions() const;
    std::optional<Companion> FindByClass(const QString& className) const;
    std::optional<Companion> FindByTitle(const QString& title) const;

    // Posts a message to a connected companion; false when it is gone.
    bool PostTo(quintptr companionId, const ChannelMessage& message);

signals:
    void companionsChanged();

private:
    struct Connection;
    bool Listen(const QString& path, QString* error);
    void Close();
    void Accept();
    void Keep(int fd);
    void MakeRoom();
    void ReadFrames(Connection* connection);
    void DropIncompleteFrames();
    void Drop(Connection* connection);

    FileLock lock_;
    int listenFd_ = -1;
    QSocketNotifier* acceptNotifier_ = nullptr;
    QString path_;
    // What was bound at path_, so that only our own socket is ever removed.
    quint64 socketDevice_ = 0;
    quint64 socketInode_ = 0;
    Handler handler_;
    QList<Connection*> connections_; // oldest first
    // Runs while a connection has an incomplete frame.
    QTimer frameSweep_;
    quintptr nextId_ = 1;
};

} // namespace platform
