// What the server stands against: broken and incomplete frames, a peer of
// another user, a client leaving while a handler runs, no descriptor left,
// too many connections and replies nobody reads.

#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "tests/platform/LocalChannelFixture.h"
#include "tests/support/TestSupport.h"

#include <QDataStream>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using channeltest::Answer;
using channeltest::Message;
using channeltest::RunOnOtherThread;
using platform::ChannelMessage;
using platform::ChannelReply;
using platform::Companion;
using platform::LocalClient;
using platform::LocalServer;
namespace frame = platform::frame;

namespace {

// The length counts the payload only, not its own four bytes: 5 bytes of payload get 00 00 00 05
// in front, an empty payload 00 00 00 00. The payload is not looked at, so rows can wrap contents
// that break the format.
QByteArray RawFrame(const QByteArray& payload)
{
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), length.data());
    return length + payload;
}

// Writes fields as the protocol does, big-endian through a QDataStream. The version is pinned so
// that the bytes do not depend on the default of the Qt in use. A quint8 and a quint32 give 5
// bytes.
QByteArray Payload(const std::function<void(QDataStream&)>& fill)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    fill(out);
    return payload;
}

// Waits until the value has not changed for half a second: the server has
// done what it will do with what it was given.
int Settled(const std::function<int()>& value)
{
    int last = value();
    // Five equal readings in a row, 100 ms apart, end the wait, and a change starts the count
    // again. After 200 rounds, about 20 seconds, the last value is returned even if it still
    // moves. qWait runs the event loop, without which a server in this thread would do nothing
    // between the readings.
    for (int still = 0, round = 0; still < 5 && round < 200; ++round) {
        QTest::qWait(100);
        const int now = value();
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

// Gives null if there is no connection within five seconds, so callers check the result first. The
// system completes a connection to a listening socket before it is accepted, so the server in this
// thread need not run meanwhile.
std::unique_ptr<QLocalSocket> RawClient(const QString& name)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(LocalServer::SocketPath(name));
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

} // namespace

// Each test claims a channel name of its own. The servers live in the test's thread and work only
// while its event loop runs, so results are awaited with QTRY_ macros or qWait instead of being
// checked straight after a write.
class TestLocalChannelDefences : public QObject
{
    Q_OBJECT

private slots:
    void brokenFrameClosesConnection_data();
    void brokenFrameClosesConnection();
    void peerOfAnotherUserIsClosed();
    void aClientLeavingInsideAHandlersLoopFreesNothingInUse();
    void failedAcceptsLeaveTheServerListening();
    void connectionsBeyondTheLimitDropTheOldest();
    void anIncompleteFrameIsDropped_data();
    void anIncompleteFrameIsDropped();
    void unreadRepliesStopTheReading();
};

void TestLocalChannelDefences::brokenFrameClosesConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closes");

    const QByteArray post = frame::EncodeMessage(frame::Post, Message(1, 2, 3, "abc"));
    QByteArray tooLong(4, '\0');
    // Only the length is sent, with no payload after it. The server has to refuse the frame by
    // that number alone and not wait for the bytes it announces.
    qToBigEndian<quint32>(frame::kMaxFrame + 1, tooLong.data());

    QTest::newRow("a good frame stays open") << post << false;
    QTest::newRow("length beyond the largest frame") << tooLong << true;
    // Read as unsigned this is 4294967295, read as signed it is -1, which would slip under a plain
    // upper bound.
    QTest::newRow("length of all bits") << QByteArray("\xff\xff\xff\xff", 4) << true;
    QTest::newRow("empty payload") << RawFrame(QByteArray()) << true;
    QTest::newRow("unknown kind") << RawFrame(Payload([](QDataStream& out) {
        out << quint8{99} << quint32{1};
    })) << true;
    // A post is a kind (1 byte), msg (4), wParam (4), lParam (8) and the data's length (4) before
    // the data, 21 bytes at least. This one stops after msg, at 5.
    QTest::newRow("fields cut short")
        << RawFrame(Payload([](QDataStream& out) { out << quint8{frame::Post} << quint32{1}; }))
        << true;
    // mid(4) takes off the old length, so RawFrame writes one that includes the extra byte: 24
    // bytes of payload become 25. The frame is complete and every field readable, and only the
    // leftover "!" is wrong.
    QTest::newRow("bytes after the fields") << RawFrame(post.mid(4) + "!") << true;
    // All 21 bytes of fixed fields are there, but the last of them promises 1000 bytes of data
    // where the frame ends.
    QTest::newRow("data longer than the frame") << RawFrame(Payload([](QDataStream& out) {
        out << quint8{frame::Post} << quint32{1} << quint32{2} << qint64{3} << quint32{1000};
    })) << true;
    // Well formed, but replies travel from the server to a client, so this one comes from the
    // wrong side.
    QTest::newRow("a reply sent to the panel") << frame::EncodeReply(ChannelReply{1, "x"}) << true;
}

void TestLocalChannelDefences::brokenFrameClosesConnection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closes);

    LocalServer server;
    QCOMPARE(server.ClaimName("broken"), LocalServer::Claim::Claimed);
    int handled = 0;
    server.SetHandler([&](const ChannelMessage&, const Companion&) {
        ++handled;
        return ChannelReply{};
    });

    QLocalSocket raw;
    raw.connectToServer(LocalServer::SocketPath("broken"));
    QVERIFY(raw.waitForConnected(5000));
    // Registering first gives the server a companion to lose; otherwise the later check for an
    // empty list would pass without proving anything. Waiting for it also separates the good frame
    // from the bytes under test.
    raw.write(frame::EncodeRegister("MBby5range", "Meter Bridge"));
    QTRY_VERIFY(server.FindByClass("MBby5range"));

    raw.write(bytes);
    raw.flush();
    if (closes) {
        QTRY_COMPARE(raw.state(), QLocalSocket::UnconnectedState);
        QVERIFY(server.Companions().isEmpty());
        QCOMPARE(handled, 0);
    } else {
        QTRY_COMPARE(handled, 1);
        QCOMPARE(server.Companions().size(), 1);
        QCOMPARE(raw.state(), QLocalSocket::ConnectedState);
    }
}

void TestLocalChannelDefences::peerOfAnotherUserIsClosed()
{
    // Changing to another user id needs root, so the test is skipped elsewhere.
    if (geteuid() != 0)
        QSKIP("only root can connect as another user");
    LocalServer server;
    QCOMPARE(server.ClaimName("peer"), LocalServer::Claim::Claimed);
    const QString path = LocalServer::SocketPath("peer");

    // Let the other user reach the socket, so that only the peer check stands
    // in its way.
    QList<QPair<QByteArray, mode_t>> opened;
    // Climbs from the socket's folder up to the sandbox's root and stops at the first folder
    // outside it, so nothing beyond the sandbox changes its mode.
    for (QString step = QFileInfo(path).absolutePath(); step.startsWith(testsupport::SandboxRoot());
         step = QFileInfo(step).absolutePath()) {
        struct stat info = {};
        QCOMPARE(stat(QFile::encodeName(step).constData(), &info), 0);
        // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file
        // type, which chmod does not take.
        opened.append({QFile::encodeName(step), info.st_mode & 07777});
        // 0711 lets others pass through the folder without listing it, which is enough to reach a
        // path they already know.
        QCOMPARE(chmod(opened.back().first.constData(), 0711), 0);
    }
    // Runs on every way out of the function, a failed QCOMPARE included, since that returns early.
    const auto restore = qScopeGuard([&] {
        for (const auto& [folder, mode] : opened)
            chmod(folder.constData(), mode);
    });
    // Connecting to a Unix socket takes write permission on its file.
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);

    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // Address and announcement are ready before the fork, so the child gets by with system calls
    // and touches no Qt objects copied from the parent.
    const QByteArray announce = frame::EncodeRegister("MBby5range", "Meter Bridge");

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Exit 0 when the panel closes the connection without a word (a
        // reset, as the announcement was never read).
        alarm(20);
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group. Exit codes 3 to 6 tell which step failed. The child leaves by _exit, so the
        // copied scope guard and server are not destroyed in it.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            _exit(4);
        if (write(fd, announce.constData(), static_cast<size_t>(announce.size())) !=
            announce.size())
            _exit(5);
        char byte = 0;
        const ssize_t got = read(fd, &byte, 1);
        _exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 6);
    }
    int status = 0;
    bool reaped = false;
    // WNOHANG returns at once, so the event loop runs between polls and the server can deal with
    // the child; a blocking wait would hold up both. The flag stops further calls once the child
    // is collected, because a second waitpid would fail and the macro may evaluate the expression
    // again.
    const auto reap = [&] {
        reaped = reaped || waitpid(child, &status, WNOHANG) == child;
        return reaped;
    };
    // Longer than the child's alarm of 20 seconds: a child that hangs is ended by the signal and
    // collected here, and then fails the WIFEXITED check.
    QTRY_VERIFY_WITH_TIMEOUT(reap(), 30000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(server.Companions().isEmpty());
}

void TestLocalChannelDefences::aClientLeavingInsideAHandlersLoopFreesNothingInUse()
{
    // A handler that opens a dialog runs its loop inside the read of the
    // sender's socket; the sender gives up and leaves meanwhile.
    LocalServer server;
    QCOMPARE(server.ClaimName("dialog"), LocalServer::Claim::Claimed);
    auto client = std::make_unique<LocalClient>();
    bool keptWhileRunning = false;
    int handled = 0;
    // A QPointer turns null when its object is deleted, which shows when the server's sockets go
    // without touching them.
    QList<QPointer<QLocalSocket>> sockets;
    server.SetHandler([&](const ChannelMessage& message, const Companion&) {
        ++handled;
        for (QLocalSocket* socket : server.findChildren<QLocalSocket*>())
            sockets.append(socket);
        // Destroys the client while its own post is being handled, so the server learns of the
        // closed connection inside the loop below.
        client.reset();
        QEventLoop dialog;
        // Bounds the nested loop, so a signal that never comes fails the test instead of hanging
        // it.
        QTimer::singleShot(20000, &dialog, &QEventLoop::quit);
        connect(&server, &LocalServer::companionsChanged, &dialog, [&] {
            // Whatever the leaving left to be deleted goes before the dialog closes.
            QMetaObject::invokeMethod(&dialog, &QEventLoop::quit, Qt::QueuedConnection);
        });
        dialog.exec();
        // Read after the nested loop but before the handler returns, when the socket's read is
        // still on the call stack. all_of is true for an empty list, hence the check that sockets
        // were found at all.
        keptWhileRunning =
            !sockets.isEmpty() && std::all_of(sockets.begin(), sockets.end(),
                                              [](const auto& socket) { return !socket.isNull(); });
        return Answer(message);
    });

    QVERIFY(client->Connect("dialog"));
    QVERIFY(client->Register("MBby5range", "Meter Bridge"));
    QVERIFY(client->Post(Message(platform::message::Command, 32802, 0)));
    // The counter rises at the handler's start, but the handler runs inside this macro's own event
    // processing. By the time 1 is seen here it has returned, and keptWhileRunning is set.
    QTRY_COMPARE(handled, 1);
    QVERIFY(server.Companions().isEmpty());
    QVERIFY(keptWhileRunning);
    // Freed once the read is done with it.
    QTRY_VERIFY(std::all_of(sockets.begin(), sockets.end(),
                            [](const auto& socket) { return socket.isNull(); }));

    // The first handler would open its loop again. The plain one shows that the server still takes
    // and answers a new client.
    server.SetHandler(
        [](const ChannelMessage& message, const Companion&) { return Answer(message); });
    std::optional<ChannelReply> reply;
    // Send waits for its reply, which the server can only give from this thread, so the client
    // needs another one.
    RunOnOtherThread([&] {
        LocalClient next;
        if (next.Connect("dialog"))
            reply = next.Send(Message(platform::message::User, 1, 0), 10000);
    });
    QVERIFY(reply);
    QCOMPARE(reply->result, Answer(Message(platform::message::User, 1, 0)).result);
}

void TestLocalChannelDefences::failedAcceptsLeaveTheServerListening()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("descriptors"), LocalServer::Claim::Claimed);
    server.SetHandler(
        [](const ChannelMessage& message, const Companion&) { return Answer(message); });
    const QString path = LocalServer::SocketPath("descriptors");

    // Clients take every descriptor this process may open, so the server's
    // accepts fail (EMFILE) until some of them go.
    rlimit saved = {};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &saved); });
    // dup returns the lowest free number, which tells how far the descriptors are used. The limit
    // bounds the numbers, not the count: with 0 to 24 open the probe is 25, the limit becomes 65,
    // and 25 to 64 remain, 40 in all.
    const int probe = ::dup(0);
    QVERIFY(probe >= 0);
    ::close(probe);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(probe) + 40;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    QList<int> clients;
    // Covers the early returns. On the normal path the list is cleared after closing, so no number
    // is closed twice when it may already stand for something else.
    const auto closeClients = qScopeGuard([&] {
        for (int fd : std::as_const(clients))
            ::close(fd);
    });
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    for (;;) {
        // Non-blocking, because the server does not accept while this loop runs: with its queue
        // full, a blocking connect would wait for ever, whereas this one fails and ends the loop.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // The expected end, reached when the process has no descriptor left.
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        clients.append(fd);
    }
    QVERIFY(clients.size() > 10);
    // The server tries its accepts with no descriptor left.
    QTest::qWait(300);

    for (int fd : std::as_const(clients))
        ::close(fd);
    clients.clear();
    // Raised again before the last part, whose thread and client need descriptors of their own.
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY(server.IsListening());
    // Besides listening, the server must have kept its socket file, or new clients would have no
    // path to connect to.
    struct stat info = {};
    QCOMPARE(lstat(native.constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    std::optional<ChannelReply> reply;
    RunOnOtherThread([&] {
        LocalClient client;
        if (client.Connect("descriptors"))
            reply = client.Send(Message(platform::message::User, 1, 0), 10000);
    });
    QVERIFY(reply);
}

void TestLocalChannelDefences::connectionsBeyondTheLimitDropTheOldest()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("many"), LocalServer::Claim::Claimed);
    int handled = 0;
    server.SetHandler([&](const ChannelMessage& message, const Companion&) {
        ++handled;
        return Answer(message);
    });

    // The first connection is a companion; every later one asks once and
    // stays idle. Each has its answer before the next comes, so their age
    // is their order.
    constexpr std::size_t kBeyond = 8;
    const QByteArray ask =
        frame::EncodeMessage(frame::Send, Message(platform::message::User, 1, 0));
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (std::size_t n = 0; n < LocalServer::kMaxConnections + kBeyond; ++n) {
        clients.push_back(RawClient("many"));
        QVERIFY(clients.back());
        if (n == 0)
            clients.back()->write(frame::EncodeRegister("MBby5range", "Meter Bridge"));
        clients.back()->write(ask);
        // Both sides run in this thread, and the wait lets the server accept, handle and answer.
        // Without it several connections could be taken in one go.
        QTRY_VERIFY(clients.back()->bytesAvailable() > 0);
    }
    QCOMPARE(handled, int(clients.size()));
    const auto open = [&](std::size_t n) {
        return clients[n]->state() == QLocalSocket::ConnectedState;
    };
    // Waits for the first and the last connection due to be dropped; the exact set is checked
    // afterwards.
    QTRY_VERIFY(!open(1) && !open(kBeyond));
    QVERIFY(open(0));
    // With kBeyond at 8, clients 1 to 8 are closed and 9 onwards open. Client 0, though the
    // oldest, stays as a companion, so exactly kMaxConnections remain.
    for (std::size_t n = 1; n < clients.size(); ++n)
        QVERIFY2(open(n) == (n > kBeyond), qPrintable(QString::number(n)));
    QVERIFY(server.FindByClass("MBby5range"));
}

void TestLocalChannelDefences::anIncompleteFrameIsDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("trickle"); // then a byte every 200 ms, never a whole frame
    QTest::addColumn<int>("frames");

    // 4 bytes of length, 21 of fixed fields and 600 of data make 625, so half a frame is 312
    // bytes.
    const QByteArray post =
        frame::EncodeMessage(frame::Post, Message(1, 2, 3, QByteArray(600, 'x')));
    QTest::newRow("half a length") << post.left(2) << false << 0;
    QTest::newRow("a length only") << post.left(4) << false << 0;
    QTest::newRow("half a frame") << post.left(post.size() / 2) << false << 0;
    QTest::newRow("a whole frame, then half of the next") << post + post.left(100) << false << 1;
    // 525 bytes are missing, which at five a second takes 105 seconds. Bytes that keep coming must
    // not keep the connection open.
    QTest::newRow("half a frame, the rest a byte at a time") << post.left(100) << true << 0;
}

void TestLocalChannelDefences::anIncompleteFrameIsDropped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, trickle);
    QFETCH(int, frames);

    LocalServer server;
    QCOMPARE(server.ClaimName("half"), LocalServer::Claim::Claimed);
    int handled = 0;
    server.SetHandler([&](const ChannelMessage&, const Companion&) {
        ++handled;
        return ChannelReply{};
    });
    auto raw = RawClient("half");
    QVERIFY(raw);
    raw->write(bytes);
    raw->flush();
    QTimer drip;
    // The socket is the context object, so the connection ends with it. The state check stops the
    // writing once the server has closed.
    connect(&drip, &QTimer::timeout, raw.get(), [&] {
        if (raw->state() == QLocalSocket::ConnectedState)
            raw->write("x", 1);
    });
    if (trickle)
        drip.start(200);
    // Follows the server's own limit, with room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(raw->state(), QLocalSocket::UnconnectedState,
                              3 * LocalServer::kIncompleteFrameMs);
    // The whole frame ahead of a broken-off one is still handled, so that row expects 1.
    QCOMPARE(handled, frames);
}

void TestLocalChannelDefences::unreadRepliesStopTheReading()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("unread"), LocalServer::Claim::Claimed);
    int handled = 0;
    server.SetHandler([&](const ChannelMessage& message, const Companion&) {
        ++handled;
        return Answer(message);
    });

    // Sends whose replies, 16 KiB each, the client does not read.
    constexpr int kSends = 400;
    const QByteArray data(16 * 1024, 'r');
    auto raw = RawClient("unread");
    QVERIFY(raw);
    // Left to itself Qt would read everything that comes into its buffer.
    raw->setReadBufferSize(1024);
    raw->write(frame::EncodeRegister("MBby5range", "Meter Bridge"));
    for (int n = 0; n < kSends; ++n)
        raw->write(frame::EncodeMessage(frame::Send, Message(platform::message::User, n, 0, data)));
    QTRY_VERIFY(server.FindByClass("MBby5range"));
    const quintptr id = server.FindByClass("MBby5range")->id;
    // The socket's buffers in the kernel take a few replies; the server's
    // own queue no more than its bound.
    const int stalled = Settled([&] { return handled; });
    QVERIFY2(stalled < kSends / 4, qPrintable(QString::number(stalled)));
    // A post shares the way out with the replies and is refused while that is full.
    QVERIFY(!server.PostTo(id, Message(platform::message::MeterValue, 0, 0)));

    // Once the client reads, every reply comes, in order, and posts go again.
    raw->setReadBufferSize(0);
    // Keeps the tail of a frame between calls, since a read may end anywhere in one.
    QByteArray received;
    int replies = 0;
    // Takes what has arrived, cuts off each whole frame and returns the running total, so it can
    // be called again and again by the waiting macro.
    const auto readReplies = [&] {
        received += raw->readAll();
        QByteArray payload;
        while (received.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(received.constData());
            if (received.size() < 4 + static_cast<qsizetype>(length))
                break;
            payload = received.mid(4, length);
            received.remove(0, 4 + length);
            QDataStream in(payload);
            in.setVersion(QDataStream::Qt_6_0);
            quint8 kind = 0;
            qint64 result = 0;
            QByteArray replyData;
            in >> kind >> result >> replyData;
            // The result must match the answer to the send numbered by the count so far. A lost or
            // misplaced reply is not counted, and the total then stays below 400.
            if (kind == frame::Reply &&
                result == Answer(Message(platform::message::User, replies, 0)).result)
                ++replies;
        }
        return replies;
    };
    QTRY_COMPARE_WITH_TIMEOUT(readReplies(), kSends, 20000);
    QCOMPARE(handled, kSends);
    // The id from before the stall still works, so the connection was held back and not replaced.
    QVERIFY(server.PostTo(id, Message(platform::message::MeterValue, 0, 0)));
}

// Runs the tests with a QCoreApplication: sockets and timers need an event loop but no display.
QTEST_GUILESS_MAIN(TestLocalChannelDefences)
#include "TestLocalChannelDefences.moc"
