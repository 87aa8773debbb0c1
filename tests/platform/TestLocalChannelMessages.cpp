// What the channel carries: the frame's bytes, posts and sends with their
// replies, companions announcing themselves and the posts the panel sends them.

#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "tests/platform/LocalChannelFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <optional>

using channeltest::Answer;
using channeltest::Message;
using channeltest::RunOnOtherThread;
using platform::ChannelMessage;
using platform::ChannelReply;
using platform::Companion;
using platform::LocalClient;
using platform::LocalServer;
namespace frame = platform::frame;

// The servers run in the test's thread. Clients that wait for a reply run on another one, as the
// server could not answer while its own thread is blocked in Send.
class TestLocalChannelMessages : public QObject
{
    Q_OBJECT

private slots:
    void frameLayout();
    void postArrives_data();
    void postArrives();
    void sendGetsItsReply_data();
    void sendGetsItsReply();
    void postWhileWaitingForReply();
    void registerFindAndDisconnect();
    void postToReachesCompanion();
    void tooLargeMessageIsRefused();
};

// Compares with bytes written out by hand. If both ends changed their field order or widths
// together the other tests would still pass; this one would not.
void TestLocalChannelMessages::frameLayout()
{
    const QByteArray message =
        frame::EncodeMessage(frame::Post, Message(platform::message::MeterValue, 5, -2, "ab"));
    // The length 0x17 is 23: kind 1, msg 4, wParam 4, lParam 8, data length 4 and data 2. The -2
    // is spread over all 8 bytes of lParam as ff to fe.
    QCOMPARE(message.toHex(' '), QByteArray("00 00 00 17 01 00 00 03 d3 00 00 00 05 ff ff ff ff ff "
                                            "ff ff fe 00 00 00 02 61 62"));
    const QByteArray reply = frame::EncodeReply(ChannelReply{258, "\x01"});
    // 14 bytes follow the length: kind 1, result 8, data length 4, data 1. The result 258 is
    // 0x0102, which shows the byte order.
    QCOMPARE(reply.toHex(' '), QByteArray("00 00 00 0e 03 00 00 00 00 00 00 01 02 00 00 00 01 01"));
    const QByteArray announce = frame::EncodeRegister("A", "Bc");
    // Strings go as UTF-16 with their length in bytes, not characters: "A" has length 2 and "Bc"
    // length 4. With the kind that is 1 + 6 + 8 = 15.
    QCOMPARE(announce.toHex(' '),
             QByteArray("00 00 00 0f 04 00 00 00 02 00 41 00 00 00 04 00 42 00 63"));
}

void TestLocalChannelMessages::postArrives_data()
{
    QTest::addColumn<uint>("msg");
    QTest::addColumn<uint>("wParam");
    QTest::addColumn<qint64>("lParam");
    QTest::addColumn<QByteArray>("data");

    // 37 is odd, so the low byte of i * 37 passes through all 256 values before it repeats, zeros
    // included. Data cut at a null or shifted by a byte would not compare equal.
    QByteArray binary(64 * 1024, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37);
    QTest::newRow("hand-over icon click")
        << uint{platform::message::NotifyIcon} << 0u
        << qint64{platform::mouseevent::LeftDoubleClick} << QByteArray();
    QTest::newRow("hand-over command")
        << uint{platform::message::Command} << uint{platform::MakeLong(32772, 0)} << qint64{0}
        << QByteArray();
    // The test posts msg + 1 as its second message, which wraps here from 0xFFFFFFFF to 0.
    QTest::newRow("extreme numbers")
        << 0xFFFFFFFFu << 0xFFFFFFFFu << qint64{LLONG_MIN} << QByteArray("x");
    QTest::newRow("64 KB of binary data")
        << uint{platform::message::User} << 7u << qint64{-1} << binary;
}

void TestLocalChannelMessages::postArrives()
{
    QFETCH(uint, msg);
    QFETCH(uint, wParam);
    QFETCH(qint64, lParam);
    QFETCH(QByteArray, data);

    LocalServer server;
    QCOMPARE(server.ClaimName("post"), LocalServer::Claim::Claimed);
    QList<ChannelMessage> received;
    QList<quintptr> senders;
    // Handler and checks share a thread, so the lists need no lock.
    server.SetHandler([&](const ChannelMessage& message, const Companion& sender) {
        received.append(message);
        senders.append(sender.id);
        return ChannelReply{};
    });

    bool posted = false;
    RunOnOtherThread([&] {
        LocalClient client;
        // Stops at the first step that fails. The client is destroyed when the lambda ends, so
        // posts the server has not read by then must still reach the handler.
        posted = client.Connect("post") && client.Post(Message(msg, wParam, lParam, data)) &&
                 client.Post(Message(msg + 1, wParam, lParam));
    });
    QVERIFY(posted);
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0].msg, msg);
    QCOMPARE(received[0].wParam, wParam);
    QCOMPARE(received[0].lParam, lParam);
    QCOMPARE(received[0].data, data);
    QCOMPARE(received[1].msg, msg + 1);
    // The second post has no data, so nothing of the first may be left in it.
    QVERIFY(received[1].data.isEmpty());
    // The client never registered, yet its connection has an id other than 0, and both posts carry
    // the same one.
    QVERIFY(senders[0] != 0);
    QCOMPARE(senders[1], senders[0]);
}

void TestLocalChannelMessages::sendGetsItsReply_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("no data") << QByteArray();
    QTest::newRow("text") << QByteArray("V8.1");
    // The 64 bytes leave room for the 21 of fixed fields and for the "third" that the last message
    // appends: 64 - 21 - 5 = 38 to spare.
    QTest::newRow("nearly the largest frame") << QByteArray(frame::kMaxFrame - 64, '\x7f');
}

void TestLocalChannelMessages::sendGetsItsReply()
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
        // One connection serves all three sends, each waiting for its reply before the next goes
        // out. A reply left over from one would turn up as the answer to another.
        for (const ChannelMessage& message : messages)
            replies.append(client.Send(message, 10000));
    });

    QVERIFY(connected);
    // Each message reached the handler once and in the order sent.
    QCOMPARE(handled, (QList<uint32_t>{messages[0].msg, messages[1].msg, messages[2].msg}));
    QCOMPARE(replies.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        QVERIFY(replies[i]);
        // Answer is computed again from the original message, so damage to the request or to the
        // reply shows as a difference.
        const ChannelReply expected = Answer(messages[i]);
        QCOMPARE(replies[i]->result, expected.result);
        QCOMPARE(replies[i]->data, expected.data);
    }
}

void TestLocalChannelMessages::postWhileWaitingForReply()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("meters"), LocalServer::Claim::Claimed);
    server.SetHandler([&](const ChannelMessage& message, const Companion& sender) {
        // Both posts are queued before the handler returns its reply, so they come ahead of it on
        // the same connection.
        server.PostTo(sender.id, Message(platform::message::MeterValue, 1, 2, "left"));
        server.PostTo(sender.id, Message(platform::message::MeterValue, 3, 4, "right"));
        return Answer(message);
    });

    QStringList events;
    std::optional<ChannelReply> reply;
    RunOnOtherThread([&] {
        LocalClient client;
        // The client is the context object and lives in the worker thread, so the lambda runs
        // there and only that thread writes to events.
        connect(&client, &LocalClient::messageReceived, &client, [&](const ChannelMessage& posted) {
            events << QString::fromLatin1(posted.data) + u' ' + QString::number(posted.wParam) +
                          u' ' + QString::number(posted.lParam);
        });
        if (!client.Connect("meters"))
            return;
        reply = client.Send(Message(platform::message::ForwardMeters, 0, 9), 10000);
        events << "reply";
    });

    // "reply" is added once Send has returned, and the worker runs no event loop of its own. The
    // posts can only come first if Send delivers them while it waits.
    QCOMPARE(events, (QStringList{"left 1 2", "right 3 4", "reply"}));
    QVERIFY(reply);
    QCOMPARE(reply->result, Answer(Message(platform::message::ForwardMeters, 0, 9)).result);
}

void TestLocalChannelMessages::registerFindAndDisconnect()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("companions"), LocalServer::Claim::Claimed);
    QSignalSpy changed(&server, &LocalServer::companionsChanged);

    auto meterWindow = std::make_unique<LocalClient>();
    QVERIFY(meterWindow->Connect("companions"));
    QVERIFY(meterWindow->Register("MBby5range", "Meter Bridge"));
    QTRY_COMPARE(server.Companions().size(), 1);
    // One announcement gives one signal; connecting alone gives none.
    QCOMPARE(changed.count(), 1);

    // The lookup ignores case, while the entry keeps the spelling announced.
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
    // The id belongs to the connection and not to the names, so it outlives a new announcement.
    QCOMPARE(server.FindByClass("ExtMixer2")->id, byTitle->id);
    QCOMPARE(server.Companions().size(), 2);

    // Taken just before the client leaves, so only the signal for its leaving is counted, whatever
    // the announcements gave.
    const int before = changed.count();
    meterWindow.reset();
    QTRY_VERIFY(!server.FindByClass("MBby5range"));
    QCOMPARE(changed.count(), before + 1);
    QCOMPARE(server.Companions().size(), 1);
    QVERIFY(server.FindByTitle("Quillon External Mixer 2"));
    // The id of a companion that has left is refused and does not lead to the one remaining.
    QVERIFY(!server.PostTo(byClass->id, Message(1, 2, 3)));
}

void TestLocalChannelMessages::postToReachesCompanion()
{
    LocalServer server;
    QCOMPARE(server.ClaimName("postto"), LocalServer::Claim::Claimed);
    LocalClient companion;
    QList<ChannelMessage> received;
    connect(&companion, &LocalClient::messageReceived, this,
            [&](const ChannelMessage& message) { received.append(message); });
    QVERIFY(companion.Connect("postto"));
    QVERIFY(companion.Register("MBby5range", ""));
    QTRY_VERIFY(server.FindByClass("MBby5range"));
    // The id is what PostTo takes; it is known only after the server has read the announcement,
    // hence the wait before it.
    const quintptr id = server.FindByClass("MBby5range")->id;

    // The halves of 0x00120034 are 0x0012 and 0x0034, both non-zero and different, so a value cut
    // to 16 bits or with its halves swapped would be noticed.
    QVERIFY(server.PostTo(id, Message(platform::message::MeterValue, 0x00120034, -5, "peak")));
    QVERIFY(server.PostTo(id, Message(platform::message::StopForwarding, 0, 0)));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received[0].msg, platform::message::MeterValue);
    QCOMPARE(received[0].wParam, 0x00120034u);
    QCOMPARE(received[0].lParam, int64_t{-5});
    QCOMPARE(received[0].data, QByteArray("peak"));
    QCOMPARE(received[1].msg, platform::message::StopForwarding);
    QVERIFY(!server.PostTo(id + 1000, Message(1, 2, 3)));
}

void TestLocalChannelMessages::tooLargeMessageIsRefused()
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
    // The data alone has the size of the largest frame, and the 21 bytes of fixed fields take it
    // past the limit. The client refuses it itself.
    QVERIFY(!client.Post(Message(1, 0, 0, QByteArray(frame::kMaxFrame, 'x'))));
    QVERIFY(client.IsConnected());
    // Nothing of the refused message may have been written: stray bytes would be read as the start
    // of this frame, and it would not arrive.
    QVERIFY(client.Post(Message(2, 0, 0)));
    QTRY_COMPARE(handled, 1);
}

QTEST_GUILESS_MAIN(TestLocalChannelMessages)
#include "TestLocalChannelMessages.moc"
