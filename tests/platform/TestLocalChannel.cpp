/*
 * Tests a message channel over Unix sockets from both ends: the bytes of its frames, how a server
 * claims a name with a lock file and a socket, posts, sends with replies, registered companions,
 * and the bounds on frames, connections and unread replies. The server does its work in the test
 * thread's event loop, so a test either puts a blocking client on a second thread or waits with
 * macros that keep that loop turning. Where a client has to misbehave, the tests write frames by
 * hand through a QLocalSocket or a plain descriptor. Every test claims names of its own, so their
 * sockets and locks don't meet.
 */
#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "tests/support/TestSupport.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <climits>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ChannelMessage;
using platform::ChannelReply;
using platform::Companion;
using platform::LocalClient;
using platform::LocalServer;
namespace frame = platform::frame;

namespace {

// The client blocks while it waits; the server answers from this thread's
// event loop, so the client runs on a thread of its own.
void RunOnOtherThread(std::function<void()> work)
{
    // The connection is made before the start, so the finish can't be missed: the quit comes from
    // another thread, is queued, and takes effect once the loop runs. This function returns only
    // after the thread has ended, so the work may capture the caller's locals by reference.
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
}

// What a process that died leaves: a socket file that nobody listens on.
bool LeaveDeadSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The >= keeps one byte of sun_path free, which stays zero and ends the path. A longer path
    // would be cut or run past the array.
    if (native.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind makes the socket file, and without listen a later connect to it is refused. Closing the
    // descriptor doesn't remove the file. bind also fails on a path that exists, so the caller has
    // to clear it first.
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// A frame is a 4-byte big-endian length and then the payload; the length doesn't count itself. An
// empty payload gives four zero bytes. Nothing is checked here, so tests can wrap payloads that
// are wrong.
QByteArray RawFrame(const QByteArray& payload)
{
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), length.data());
    return length + payload;
}

// Writes the fields with the stream version fixed, so the bytes don't depend on the Qt release the
// test is built with. The stream is valid only during the call to fill.
QByteArray Payload(const std::function<void(QDataStream&)>& fill)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    fill(out);
    return payload;
}

ChannelMessage Message(uint32_t msg, uint32_t wParam, int64_t lParam, const QByteArray& data = {})
{
    return ChannelMessage{msg, wParam, lParam, data};
}

// What the test handler answers to a Send: made from the message, so a reply
// that answers another message shows.
ChannelReply Answer(const ChannelMessage& message)
{
    // For example Message(2, 1, 4, "ab") is answered with 4 ^ 1 ^ 2 = 7 and the data "2:ab".
    return ChannelReply{message.lParam ^ static_cast<int64_t>(message.wParam) ^ message.msg,
                        QByteArray::number(message.msg) + ':' + message.data};
}

// Waits until the value has not changed for half a second: the server has
// done what it will do with what it was given.
int Settled(const std::function<int()>& value)
{
    // Looks at the value every 100 ms and needs five looks in a row without a change; any change
    // starts the count again. qWait runs the event loop, so the server goes on working meanwhile.
    // After 200 rounds, about 20 s, the last value is returned even if it is still moving.
    int last = value();
    for (int still = 0, round = 0; still < 5 && round < 200; ++round) {
        QTest::qWait(100);
        const int now = value();
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

// Returns null when no connection comes about within 5 s. The wait doesn't need the server's event
// loop: the kernel completes the connection while it sits in the listen queue, and the server
// accepts it later.
std::unique_ptr<QLocalSocket> RawClient(const QString& name)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(LocalServer::SocketPath(name));
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

} // namespace

class TestLocalChannel : public QObject
{
    Q_OBJECT

private slots:
    void frameLayout();
    void claimThenAnotherRuns();
    void leftoverSocketIsReplaced_data();
    void leftoverSocketIsReplaced();
    void noServer();
    void postArrives_data();
    void postArrives();
    void sendGetsItsReply_data();
    void sendGetsItsReply();
    void postWhileWaitingForReply();
    void registerFindAndDisconnect();
    void postToReachesCompanion();
    void tooLargeMessageIsRefused();
    void brokenFrameClosesConnection_data();
    void brokenFrameClosesConnection();
    void peerOfAnotherUserIsClosed();
    void aLockThatNoLiveProcessHoldsIsTakenAtOnce_data();
    void aLockThatNoLiveProcessHoldsIsTakenAtOnce();
    void aHeldLockWhoseSocketIsSilentIsNotTakenOver();
    void aClientLeavingInsideAHandlersLoopFreesNothingInUse();
    void failedAcceptsLeaveTheServerListening();
    void connectionsBeyondTheLimitDropTheOldest();
    void anIncompleteFrameIsDropped_data();
    void anIncompleteFrameIsDropped();
    void unreadRepliesStopTheReading();
};

void TestLocalChannel::frameLayout()
{
    // The length 0x17 = 23 is kind 1 + msg 4 + wParam 4 + lParam 8 + data length 4 + data 2. The
    // -2 travels as eight bytes in two's complement. Both ends must agree on these bytes, so a
    // change of layout has to fail here.
    const QByteArray message =
        frame::EncodeMessage(frame::Post, Message(platform::message::MeterValue, 5, -2, "ab"));
    QCOMPARE(message.toHex(' '), QByteArray("00 00 00 17 01 00 00 03 d3 00 00 00 05 ff ff ff ff ff "
                                            "ff ff fe 00 00 00 02 61 62"));
    // 258 is 0x0102 and shows the byte order of the result. The length is 1 + 8 + 4 + 1 = 14 =
    // 0x0e.
    const QByteArray reply = frame::EncodeReply(ChannelReply{258, "\x01"});
    QCOMPARE(reply.toHex(' '), QByteArray("00 00 00 0e 03 00 00 00 00 00 00 01 02 00 00 00 01 01"));
    // The names go as UTF-16 with a length in bytes, not characters: "Bc" takes 4. In all 1 + (4 +
    // 2) + (4 + 4) = 15 = 0x0f.
    const QByteArray announce = frame::EncodeRegister("A", "Bc");
    QCOMPARE(announce.toHex(' '),
             QByteArray("00 00 00 0f 04 00 00 00 02 00 41 00 00 00 04 00 42 00 63"));
}

void TestLocalChannel::claimThenAnotherRuns()
{
    const QString path = LocalServer::SocketPath("claim");
    QVERIFY(!path.isEmpty());
    {
        // The inner block ends the life of these servers, and the checks after it depend on that.
        LocalServer first;
        QString error;
        QCOMPARE(first.ClaimName("claim", &error), LocalServer::Claim::Claimed);
        struct stat info = {};
        // lstat doesn't follow links, so the entry at the path itself has to be the socket. Mode
        // 0600 then keeps other users from connecting.
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 0777, 0600u);
        // The server holds its lock for as long as it serves.
        platform::FileLock lock;
        // The lock keeps out a second holder within the same process too, which is what lets one
        // test play both panels.
        QCOMPARE(lock.TryLock(path + ".lock"), platform::FileLock::Result::Held);
        QCOMPARE(platform::FileLock::Holder(path + ".lock"), getpid());

        LocalServer second;
        QCOMPARE(second.ClaimName("claim"), LocalServer::Claim::AnotherRuns);
        LocalServer other;
        // A claim covers one name: a server under another name isn't hindered by the first.
        QCOMPARE(other.ClaimName("claim-other"), LocalServer::Claim::Claimed);
    }
    // A server that goes away removes its socket file, and the name is free to be claimed again.
    QVERIFY(!QFileInfo::exists(path));
    LocalServer after;
    QCOMPARE(after.ClaimName("claim"), LocalServer::Claim::Claimed);
}

void TestLocalChannel::leftoverSocketIsReplaced_data()
{
    QTest::addColumn<bool>("socketFile");

    QTest::newRow("socket of a process that died") << true;
    QTest::newRow("plain file") << false;
}

void TestLocalChannel::leftoverSocketIsReplaced()
{
    QFETCH(bool, socketFile);

    const QString path = LocalServer::SocketPath("leftover");
    // bind in LeaveDeadSocket needs a free path, so anything still there has to go first.
    QFile::remove(path);
    if (socketFile)
        QVERIFY(LeaveDeadSocket(path));
    else
        testsupport::WriteFile(path, "stale");
    LocalClient before;
    // Shows that the leftover really is dead: a file is at the path, yet nobody answers within the
    // 200 ms.
    QVERIFY(!before.Connect("leftover", 200));

    LocalServer server;
    QString error;
    QCOMPARE(server.ClaimName("leftover", &error), LocalServer::Claim::Claimed);
    LocalClient client;
    QVERIFY(client.Connect("leftover"));
}

void TestLocalChannel::noServer()
{
    // Without a connection every call has to return false, not block. Send is given a short wait
    // so that a wrong one wouldn't hold up the run for long.
    LocalClient client;
    QVERIFY(!client.Connect("nobody-serves", 200));
    QVERIFY(!client.IsConnected());
    QVERIFY(!client.Post(Message(1, 2, 3)));
    QVERIFY(!client.Send(Message(1, 2, 3), 200));
    QVERIFY(!client.Register("MBby5range", "Quillon External Mixer"));

    LocalServer server;
    QString error;
    // A slash would turn the name into a path through another folder, so it is refused with a text
    // that says why.
    QCOMPARE(server.ClaimName("bad/name", &error), LocalServer::Claim::Failed);
    QVERIFY(!error.isEmpty());
}

void TestLocalChannel::postArrives_data()
{
    QTest::addColumn<uint>("msg");
    QTest::addColumn<uint>("wParam");
    QTest::addColumn<qint64>("lParam");
    QTest::addColumn<QByteArray>("data");

    // As 37 is odd, any 256 bytes in a row hold all 256 values, NUL among them, so data handled as
    // text anywhere on the way would show.
    QByteArray binary(64 * 1024, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37);
    QTest::newRow("hand-over icon click")
        << uint{platform::message::NotifyIcon} << 0u
        << qint64{platform::mouseevent::LeftDoubleClick} << QByteArray();
    QTest::newRow("hand-over command")
        << uint{platform::message::Command} << uint{platform::MakeLong(32772, 0)} << qint64{0}
        << QByteArray();
    // In postArrives msg + 1 wraps from 0xFFFFFFFF to 0. The same unsigned sum is made for the
    // sent and the expected value, so the row holds.
    QTest::newRow("extreme numbers")
        << 0xFFFFFFFFu << 0xFFFFFFFFu << qint64{LLONG_MIN} << QByteArray("x");
    QTest::newRow("64 KB of binary data")
        << uint{platform::message::User} << 7u << qint64{-1} << binary;
}

void TestLocalChannel::postArrives()
{
    QFETCH(uint, msg);
    QFETCH(uint, wParam);
    QFETCH(qint64, lParam);
    QFETCH(QByteArray, data);

    LocalServer server;
    QCOMPARE(server.ClaimName("post"), LocalServer::Claim::Claimed);
    QList<ChannelMessage> received;
    QList<quintptr> senders;
    server.SetHandler([&](const ChannelMessage& message, const Companion& sender) {
        received.append(message);
        // The id is kept per message, to show below that it isn't zero and that two messages over
        // one connection carry the same one.
        senders.append(sender.id);
        return ChannelReply{};
    });

    bool posted = false;
    RunOnOtherThread([&] {
        LocalClient client;
        posted = client.Connect("post") && client.Post(Message(msg, wParam, lParam, data)) &&
                 client.Post(Message(msg + 1, wParam, lParam));
    });
    QVERIFY(posted);
    // The client goes out of scope as soon as it has posted, so messages may still be unread by
    // then. They have to arrive all the same.
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0].msg, msg);
    QCOMPARE(received[0].wParam, wParam);
    QCOMPARE(received[0].lParam, lParam);
    QCOMPARE(received[0].data, data);
    QCOMPARE(received[1].msg, msg + 1);
    QVERIFY(received[1].data.isEmpty());
    QVERIFY(senders[0] != 0);
    QCOMPARE(senders[1], senders[0]);
}

void TestLocalChannel::sendGetsItsReply_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("no data") << QByteArray();
    QTest::newRow("text") << QByteArray("V8.1");
    // The 64 bytes leave room for the fields. The third message adds "third", so its payload is
    // kMaxFrame - 64 + 5 + 21 = kMaxFrame - 38. Its reply adds 13 bytes of fields and at most 11
    // for the number and the colon, and so ends at kMaxFrame - 35 or below.
    QTest::newRow("nearly the largest frame") << QByteArray(frame::kMaxFrame - 64, '\x7f');
}

void TestLocalChannel::sendGetsItsReply()
{
    QFETCH(QByteArray, data);

    LocalServer server;
    QCOMPARE(server.ClaimName("send"), LocalServer::Claim::Claimed);
    QList<uint32_t> handled;
    server.SetHandler([&](const ChannelMessage& message, const Companion&) {
        handled.append(message.msg);
        return Answer(message);
    });

    const QList<ChannelMessage> messages{
        Message(platform::message::CompanionHello, 0, 0, data),
        Message(platform::message::User, 3, -99, "second"),
        Message(platform::message::ForwardMeters, 0xFFFFFFFF, LLONG_MAX, data + "third"),
    };
    QList<std::optional<ChannelReply>> replies;
    bool connected = false;
    RunOnOtherThread([&] {
        LocalClient client;
        connected = client.Connect("send");
        // Send holds this thread until its reply is there or 10 s have passed, so the messages go
        // one at a time and a reply can be matched to its message by position.
        for (const ChannelMessage& message : messages)
            replies.append(client.Send(message, 10000));
    });

    QVERIFY(connected);
    QCOMPARE(handled, (QList<uint32_t>{messages[0].msg, messages[1].msg, messages[2].msg}));
    QCOMPARE(replies.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        // The optional has to be checked before it is opened below; it is empty when a send got no
        // reply.
        QVERIFY(replies[i]);
        const ChannelReply expected = Answer(messages[i]);
        QCOMPARE(replies[i]->result, expected.result);
        QCOMPARE(replies[i]->data, expected.data);
    }
}

void TestLocalChannel::postWhileWaitingForReply()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("meters"), LocalServer::Claim::Claimed);
    server.SetHandler([&](const ChannelMessage& message, const Companion& sender) {
        // Both posts are written to the sender while it is still waiting inside Send, and they go
        // out ahead of the reply that the handler returns. The client must hand them on and not
        // take one of them for its reply.
        server.PostTo(sender.id, Message(platform::message::MeterValue, 1, 2, "left"));
        server.PostTo(sender.id, Message(platform::message::MeterValue, 3, 4, "right"));
        return Answer(message);
    });

    QStringList events;
    std::optional<ChannelReply> reply;
    RunOnOtherThread([&] {
        LocalClient client;
        // The client lives on the second thread, so the lambda runs there as well. This thread
        // reads events only after RunOnOtherThread has joined the other.
        connect(&client, &LocalClient::messageReceived, &client, [&](const ChannelMessage& posted) {
            events << QString::fromLatin1(posted.data) + u' ' + QString::number(posted.wParam) +
                          u' ' + QString::number(posted.lParam);
        });
        if (!client.Connect("meters"))
            return;
        reply = client.Send(Message(platform::message::ForwardMeters, 0, 9), 10000);
        events << "reply";
    });

    // "reply" comes last, so both posts were delivered before Send returned and weren't held back
    // until later.
    QCOMPARE(events, (QStringList{"left 1 2", "right 3 4", "reply"}));
    QVERIFY(reply);
    QCOMPARE(reply->result, Answer(Message(platform::message::ForwardMeters, 0, 9)).result);
}

void TestLocalChannel::registerFindAndDisconnect()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("companions"), LocalServer::Claim::Claimed);
    QSignalSpy changed(&server, &LocalServer::companionsChanged);

    auto meterWindow = std::make_unique<LocalClient>();
    QVERIFY(meterWindow->Connect("companions"));
    QVERIFY(meterWindow->Register("MBby5range", "Meter Bridge"));
    QTRY_COMPARE(server.Companions().size(), 1);
    // One signal for connecting and registering together: a bare connection isn't yet a companion
    // and announces nothing.
    QCOMPARE(changed.count(), 1);

    // The search ignores case, but the companion keeps the spelling it registered with.
    const auto byClass = server.FindByClass("mbby5RANGE");
    QVERIFY(byClass);
    QCOMPARE(byClass->className, QString("MBby5range"));
    QCOMPARE(byClass->title, QString("Meter Bridge"));
    QVERIFY(!server.FindByClass("Qlnpan"));

    LocalClient mixer;
    QVERIFY(mixer.Connect("companions"));
    QVERIFY(mixer.Register("ExtMixer", "Quillon External Mixer"));
    QTRY_COMPARE(server.Companions().size(), 2);
    const auto byTitle = server.FindByTitle("quillon external mixer");
    QVERIFY(byTitle);
    QCOMPARE(byTitle->className, QString("ExtMixer"));
    QVERIFY(byTitle->id != byClass->id);

    // A second announcement replaces the first.
    QVERIFY(mixer.Register("ExtMixer2", "Quillon External Mixer 2"));
    QTRY_VERIFY(server.FindByClass("ExtMixer2"));
    QVERIFY(!server.FindByClass("ExtMixer"));
    QVERIFY(!server.FindByTitle("Quillon External Mixer"));
    // The id goes with the connection, not with the announcement, so one held by the server's code
    // stays good after the client registers again. Nor does a second announcement add a companion.
    QCOMPARE(server.FindByClass("ExtMixer2")->id, byTitle->id);
    QCOMPARE(server.Companions().size(), 2);

    // The registrations above have raised the count too, so it is noted here to show that one
    // leaving client gives exactly one more signal.
    const int before = changed.count();
    meterWindow.reset();
    QTRY_VERIFY(!server.FindByClass("MBby5range"));
    QCOMPARE(changed.count(), before + 1);
    QCOMPARE(server.Companions().size(), 1);
    QVERIFY(server.FindByTitle("Quillon External Mixer 2"));
    // byClass still holds the id of the client that left. Posting to it has to fail and not reach
    // the companion that remains.
    QVERIFY(!server.PostTo(byClass->id, Message(1, 2, 3)));
}

void TestLocalChannel::postToReachesCompanion()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("postto"), LocalServer::Claim::Claimed);
    LocalClient companion;
    QList<ChannelMessage> received;
    connect(&companion, &LocalClient::messageReceived, this,
            [&](const ChannelMessage& message) { received.append(message); });
    QVERIFY(companion.Connect("postto"));
    // An empty title is allowed: the companion can still be found by its class.
    QVERIFY(companion.Register("MBby5range", ""));
    // The server learns of the registration when its event loop reads the frame, so the id can be
    // asked for only after this wait.
    QTRY_VERIFY(server.FindByClass("MBby5range"));
    const quintptr id = server.FindByClass("MBby5range")->id;

    QVERIFY(server.PostTo(id, Message(platform::message::MeterValue, 0x00120034, -5, "peak")));
    QVERIFY(server.PostTo(id, Message(platform::message::StopForwarding, 0, 0)));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0].msg, platform::message::MeterValue);
    QCOMPARE(received[0].wParam, 0x00120034u);
    QCOMPARE(received[0].lParam, int64_t{-5});
    QCOMPARE(received[0].data, QByteArray("peak"));
    QCOMPARE(received[1].msg, platform::message::StopForwarding);
    // An id that belongs to no connection gives false.
    QVERIFY(!server.PostTo(id + 1000, Message(1, 2, 3)));
}

void TestLocalChannel::tooLargeMessageIsRefused()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("large"), LocalServer::Claim::Claimed);
    int handled = 0;
    server.SetHandler([&](const ChannelMessage&, const Companion&) {
        ++handled;
        return ChannelReply{};
    });
    LocalClient client;
    QVERIFY(client.Connect("large"));
    // The data alone fills kMaxFrame, so the fields push the payload over the limit. The client
    // turns it down before it sends a byte: the connection stays up, and the small post after it
    // is the one message handled.
    QVERIFY(!client.Post(Message(1, 0, 0, QByteArray(frame::kMaxFrame, 'x'))));
    QVERIFY(client.IsConnected());
    QVERIFY(client.Post(Message(2, 0, 0)));
    QTRY_COMPARE(handled, 1);
}

void TestLocalChannel::brokenFrameClosesConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closes");

    const QByteArray post = frame::EncodeMessage(frame::Post, Message(1, 2, 3, "abc"));
    QByteArray tooLong(4, '\0');
    // The row built from this sends the length and nothing more, so the server has to judge by the
    // length and not wait for the payload.
    qToBigEndian<quint32>(frame::kMaxFrame + 1, tooLong.data());

    QTest::newRow("a good frame stays open") << post << false;
    QTest::newRow("length beyond the largest frame") << tooLong << true;
    // Read as a signed number this length would be -1 and slip under an upper limit, so it has to
    // be compared as unsigned.
    QTest::newRow("length of all bits") << QByteArray("\xff\xff\xff\xff", 4) << true;
    // A payload of no bytes lacks even the kind.
    QTest::newRow("empty payload") << RawFrame(QByteArray()) << true;
    QTest::newRow("unknown kind") << RawFrame(Payload([](QDataStream& out) {
        out << quint8{99} << quint32{1};
    })) << true;
    // The payload ends after msg: wParam, lParam and the data length are missing, although the
    // frame length is right.
    QTest::newRow("fields cut short")
        << RawFrame(Payload([](QDataStream& out) { out << quint8{frame::Post} << quint32{1}; }))
        << true;
    // mid(4) takes off the old length and RawFrame counts the extra byte in, so the frame is
    // complete but its fields end one byte early.
    QTest::newRow("bytes after the fields") << RawFrame(post.mid(4) + "!") << true;
    // The frame holds whole fields, but the data claims 1000 bytes and none follow.
    QTest::newRow("data longer than the frame") << RawFrame(Payload([](QDataStream& out) {
        out << quint8{frame::Post} << quint32{1} << quint32{2} << qint64{3} << quint32{1000};
    })) << true;
    // Well formed, but in the wrong direction: replies go from the server to the client.
    QTest::newRow("a reply sent to the panel") << frame::EncodeReply(ChannelReply{1, "x"}) << true;
}

void TestLocalChannel::brokenFrameClosesConnection()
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
    // The client registers first, so that a closed connection also shows as a companion that is
    // gone.
    raw.write(frame::EncodeRegister("MBby5range", "Meter Bridge"));
    QTRY_VERIFY(server.FindByClass("MBby5range"));

    raw.write(bytes);
    raw.flush();
    if (closes) {
        // The wait runs the event loop in which the server reads the bytes and closes; raw then
        // sees the end of the connection.
        QTRY_COMPARE(raw.state(), QLocalSocket::UnconnectedState);
        QVERIFY(server.Companions().isEmpty());
        // A broken frame must not reach the handler, not even with the fields that could be read.
        QCOMPARE(handled, 0);
    } else {
        QTRY_COMPARE(handled, 1);
        QCOMPARE(server.Companions().size(), 1);
        QCOMPARE(raw.state(), QLocalSocket::ConnectedState);
    }
}

void TestLocalChannel::peerOfAnotherUserIsClosed()
{
    if (geteuid() != 0)
        QSKIP("only root can connect as another user");
    LocalServer server;
    QCOMPARE(server.ClaimName("peer"), LocalServer::Claim::Claimed);
    const QString path = LocalServer::SocketPath("peer");

    // Let the other user reach the socket, so that only the peer check stands
    // in its way.
    QList<QPair<QByteArray, mode_t>> opened;
    // Goes up from the socket's folder for as long as the path lies under the sandbox root. The
    // mode of a folder is noted before it is changed; 0711 lets other users pass through without
    // listing it.
    for (QString step = QFileInfo(path).absolutePath(); step.startsWith(testsupport::SandboxRoot());
         step = QFileInfo(step).absolutePath()) {
        struct stat info = {};
        QCOMPARE(stat(QFile::encodeName(step).constData(), &info), 0);
        opened.append({QFile::encodeName(step), info.st_mode & 07777});
        QCOMPARE(chmod(opened.back().first.constData(), 0711), 0);
    }
    // Puts the noted modes back, also when one of the checks below returns early.
    const auto restore = qScopeGuard([&] {
        for (const auto& [folder, mode] : opened)
            chmod(folder.constData(), mode);
    });
    // On Linux, connecting to a socket file needs write permission on it.
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);

    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // Built before the fork, so the child needs no allocation and makes plain system calls. Memory
    // locks held by another thread at the fork would stay locked in the child.
    const QByteArray announce = frame::EncodeRegister("MBby5range", "Meter Bridge");

    const pid_t child = fork();
    QVERIFY(child >= 0);
    // The child leaves through _exit, which skips the exit handlers it shares with the parent. The
    // codes 3 to 6 tell which step failed.
    if (child == 0) {
        // Exit 0 when the panel closes the connection without a word (a
        // reset, as the announcement was never read).
        alarm(20);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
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
    // Polls with WNOHANG, because the server that has to close the connection runs in this
    // thread's event loop; a blocking waitpid would keep it from doing so while the child waits in
    // read. The flag stops further calls after the child is reaped, which would fail.
    const auto reap = [&] {
        reaped = reaped || waitpid(child, &status, WNOHANG) == child;
        return reaped;
    };
    QTRY_VERIFY_WITH_TIMEOUT(reap(), 30000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The announcement of the other user must not have made it a companion.
    QVERIFY(server.Companions().isEmpty());
}

void TestLocalChannel::aLockThatNoLiveProcessHoldsIsTakenAtOnce_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("empty, as a killed panel leaves it") << QByteArray();
    // The number lies beyond the largest process id Linux gives out, so it can't belong to a
    // running process by chance.
    QTest::newRow("the id of a process that ended") << QByteArray("999999999\n");
    // The length is given because the first byte is a NUL, where a plain literal would end. It is
    // 2 bytes and then the 6 of " lock?".
    QTest::newRow("garbage") << QByteArray("\x00\xff lock?", 8);
}

void TestLocalChannel::aLockThatNoLiveProcessHoldsIsTakenAtOnce()
{
    QFETCH(QByteArray, contents);

    const QString path = LocalServer::SocketPath("stale");
    // The file exists and has contents, but no process holds it as a lock. What it says must not
    // count, only whether it is held.
    testsupport::WriteFile(path + ".lock", contents);
    QVERIFY(LeaveDeadSocket(path));
    LocalServer server;
    QString error;
    QCOMPARE(server.ClaimName("stale", &error), LocalServer::Claim::Claimed);
    // Claiming replaces the old contents with the id of the new holder.
    QCOMPARE(platform::FileLock::Holder(path + ".lock"), getpid());
    LocalClient client;
    QVERIFY(client.Connect("stale"));
}

void TestLocalChannel::aHeldLockWhoseSocketIsSilentIsNotTakenOver()
{
    // A holder whose socket does not answer, as a stopped panel's does not.
    const QString path = LocalServer::SocketPath("silent");
    platform::FileLock holder;
    QCOMPARE(holder.TryLock(path + ".lock"), platform::FileLock::Result::Taken);
    QVERIFY(LeaveDeadSocket(path));

    LocalServer second;
    QString error;
    // The held lock means that somebody still owns the name, so the socket may not be replaced
    // although it doesn't answer. The result differs from AnotherRuns, which a holder with a live
    // socket gives.
    QCOMPARE(second.ClaimName("silent", &error), LocalServer::Claim::AnotherIsSilent);
    // The message names the holder's process id, here this test's own, since the test took the
    // lock itself.
    QVERIFY2(error.contains(QString::number(getpid())), qPrintable(error));
    QVERIFY(!second.IsListening());
    struct stat info = {};
    // The refused claim has to leave the holder's socket file where it is.
    QCOMPARE(lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));

    holder.Unlock();
    // Once the lock is free, the same server object can claim the name, and the dead socket no
    // longer stands in the way.
    QCOMPARE(second.ClaimName("silent", &error), LocalServer::Claim::Claimed);
}

void TestLocalChannel::aClientLeavingInsideAHandlersLoopFreesNothingInUse()
{
    // A handler that opens a dialog runs its loop inside the read of the
    // sender's socket; the sender gives up and leaves meanwhile.
    LocalServer server;
    QCOMPARE(server.ClaimName("dialog"), LocalServer::Claim::Claimed);
    auto client = std::make_unique<LocalClient>();
    bool keptWhileRunning = false;
    int handled = 0;
    QList<QPointer<QLocalSocket>> sockets;
    server.SetHandler([&](const ChannelMessage& message, const Companion&) {
        ++handled;
        // A QPointer turns null when its object is deleted, so these tell later whether the server
        // freed the socket too early.
        for (QLocalSocket* socket : server.findChildren<QLocalSocket*>())
            sockets.append(socket);
        // The sender closes while the server is still inside the read that called this handler.
        client.reset();
        QEventLoop dialog;
        // Ends the loop after 20 s if the signal doesn't come, so a failure doesn't hang the test.
        QTimer::singleShot(20000, &dialog, &QEventLoop::quit);
        connect(&server, &LocalServer::companionsChanged, &dialog, [&] {
            // Whatever the leaving left to be deleted goes before the dialog closes.
            QMetaObject::invokeMethod(&dialog, &QEventLoop::quit, Qt::QueuedConnection);
        });
        dialog.exec();
        // Looked at after the loop has ended and before the read goes on. The server has dropped
        // the companion by then, but the code that called this handler still needs the socket.
        keptWhileRunning =
            !sockets.isEmpty() && std::all_of(sockets.begin(), sockets.end(),
                                              [](const auto& socket) { return !socket.isNull(); });
        return Answer(message);
    });

    QVERIFY(client->Connect("dialog"));
    QVERIFY(client->Register("MBby5range", "Meter Bridge"));
    QVERIFY(client->Post(Message(platform::message::Command, 32802, 0)));
    // The handler counts first and then runs its own loop, all on this thread and inside this
    // wait. The count is therefore looked at again only after the handler has returned, and
    // keptWhileRunning is set by then.
    QTRY_COMPARE(handled, 1);
    QVERIFY(server.Companions().isEmpty());
    QVERIFY(keptWhileRunning);
    // Freed once the read is done with it.
    QTRY_VERIFY(std::all_of(sockets.begin(), sockets.end(),
                            [](const auto& socket) { return socket.isNull(); }));

    server.SetHandler(
        [](const ChannelMessage& message, const Companion&) { return Answer(message); });
    // The server must still accept and answer after a sender has left in this way.
    std::optional<ChannelReply> reply;
    RunOnOtherThread([&] {
        LocalClient next;
        if (next.Connect("dialog"))
            reply = next.Send(Message(platform::message::User, 1, 0), 10000);
    });
    QVERIFY(reply);
    QCOMPARE(reply->result, Answer(Message(platform::message::User, 1, 0)).result);
}

void TestLocalChannel::failedAcceptsLeaveTheServerListening()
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
    // dup returns the lowest free descriptor, so with the limit at probe + 40 at most 40 more can
    // be opened. Only the soft limit is lowered, which lets the process raise it again without
    // special rights.
    const int probe = ::dup(0);
    QVERIFY(probe >= 0);
    ::close(probe);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(probe) + 40;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    QList<int> clients;
    // Closes the sockets when a check returns early. After the normal close the list is emptied,
    // as closing a number twice could hit a descriptor opened since.
    const auto closeClients = qScopeGuard([&] {
        for (int fd : std::as_const(clients))
            ::close(fd);
    });
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    // The event loop doesn't run here, so the server accepts nothing and the clients use up the
    // descriptors. The sockets don't block: with a full listen queue connect fails at once and
    // ends the loop.
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        clients.append(fd);
    }
    // Makes sure that enough clients are waiting for the accepts to run into the limit.
    QVERIFY(clients.size() > 10);
    // The server tries its accepts with no descriptor left.
    QTest::qWait(300);

    for (int fd : std::as_const(clients))
        ::close(fd);
    clients.clear();
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
    // A failed accept must not shut the server down: it still listens, its socket file is still
    // there, and a new client gets its reply.
    QVERIFY(server.IsListening());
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

void TestLocalChannel::connectionsBeyondTheLimitDropTheOldest()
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
    // Opens 8 connections more than the server keeps, so it has to drop 8.
    for (std::size_t n = 0; n < LocalServer::kMaxConnections + kBeyond; ++n) {
        clients.push_back(RawClient("many"));
        QVERIFY(clients.back());
        if (n == 0)
            clients.back()->write(frame::EncodeRegister("MBby5range", "Meter Bridge"));
        clients.back()->write(ask);
        QTRY_VERIFY(clients.back()->bytesAvailable() > 0);
    }
    QCOMPARE(handled, int(clients.size()));
    const auto open = [&](std::size_t n) {
        return clients[n]->state() == QLocalSocket::ConnectedState;
    };
    // The companion, number 0, is passed over, so the 8 oldest others go: 1 to 8. The wait is for
    // the first and the last of them, since the closing reaches the clients through the event
    // loop.
    QTRY_VERIFY(!open(1) && !open(kBeyond));
    QVERIFY(open(0));
    // Checks the exact line between them: 1 to 8 are closed, and 9 up to the newest are open.
    for (std::size_t n = 1; n < clients.size(); ++n)
        QVERIFY2(open(n) == (n > kBeyond), qPrintable(QString::number(n)));
    QVERIFY(server.FindByClass("MBby5range"));
}

void TestLocalChannel::anIncompleteFrameIsDropped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("trickle"); // then a byte every 200 ms, never a whole frame
    QTest::addColumn<int>("frames");

    // The whole frame has 4 + 21 + 600 = 625 bytes, enough to cut it at different places.
    const QByteArray post =
        frame::EncodeMessage(frame::Post, Message(1, 2, 3, QByteArray(600, 'x')));
    QTest::newRow("half a length") << post.left(2) << false << 0;
    QTest::newRow("a length only") << post.left(4) << false << 0;
    QTest::newRow("half a frame") << post.left(post.size() / 2) << false << 0;
    // The complete frame is handled, which gives the count of 1, and the piece behind it still
    // gets the connection closed.
    QTest::newRow("a whole frame, then half of the next") << post + post.left(100) << false << 1;
    // 525 bytes are missing, and at one every 200 ms they would take 105 s. Bytes that trickle in
    // mustn't put off the closing: the time is allowed for the frame as a whole, not since its
    // last byte.
    QTest::newRow("half a frame, the rest a byte at a time") << post.left(100) << true << 0;
}

void TestLocalChannel::anIncompleteFrameIsDropped()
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
    // The socket is the context, so the connection would end with it. The state is checked because
    // the timer goes on after the server has closed.
    connect(&drip, &QTimer::timeout, raw.get(), [&] {
        if (raw->state() == QLocalSocket::ConnectedState)
            raw->write("x", 1);
    });
    if (trickle)
        drip.start(200);
    // The server needs kIncompleteFrameMs before it gives up; three times that leaves room for a
    // slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(raw->state(), QLocalSocket::UnconnectedState,
                              3 * LocalServer::kIncompleteFrameMs);
    QCOMPARE(handled, frames);
}

void TestLocalChannel::unreadRepliesStopTheReading()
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
    // write puts the frames into the socket's own buffer, and they leave as the event loop runs.
    // The number n goes as wParam, so every reply has a result of its own.
    for (int n = 0; n < kSends; ++n)
        raw->write(frame::EncodeMessage(frame::Send, Message(platform::message::User, n, 0, data)));
    QTRY_VERIFY(server.FindByClass("MBby5range"));
    const quintptr id = server.FindByClass("MBby5range")->id;
    // The socket's buffers in the kernel take a few replies; the server's
    // own queue no more than its bound.
    const int stalled = Settled([&] { return handled; });
    // Fewer than 100 of the 400 may be handled. A server that read on regardless would hold all
    // the replies in memory.
    QVERIFY2(stalled < kSends / 4, qPrintable(QString::number(stalled)));
    // A post would join the same full queue, so it is refused as well.
    QVERIFY(!server.PostTo(id, Message(platform::message::MeterValue, 0, 0)));

    // Once the client reads, every reply comes, in order, and posts go again.
    raw->setReadBufferSize(0);
    QByteArray received;
    int replies = 0;
    // Collects what has come and takes off whole frames. A frame still incomplete stays in
    // received for the next call.
    const auto readReplies = [&] {
        received += raw->readAll();
        QByteArray payload;
        while (received.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(received.constData());
            // The length leaves out its own 4 bytes, so they are added here and again when the
            // frame is removed.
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
            // Counts a reply only if it is the one due next: with replies at 5, the result must be
            // that of send number 5. A lost or misplaced reply stops the count, and the wait below
            // times out.
            if (kind == frame::Reply &&
                result == Answer(Message(platform::message::User, replies, 0)).result)
                ++replies;
        }
        return replies;
    };
    QTRY_COMPARE_WITH_TIMEOUT(readReplies(), kSends, 20000);
    // The stalled sends were all handled in the end, and none of them twice.
    QCOMPARE(handled, kSends);
    QVERIFY(server.PostTo(id, Message(platform::message::MeterValue, 0, 0)));
}

QTEST_GUILESS_MAIN(TestLocalChannel)
#include "TestLocalChannel.moc"
