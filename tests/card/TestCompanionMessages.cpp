/*
 * Tests the handler that answers companion programs' numbered messages, first by calling it
 * directly with recording seams, then over a real local socket with the qlnmsg program or a raw
 * connection at the other end. A message goes from the companion through the server to Handle,
 * which calls the card's functions and returns a reply; 0x3D2 and 0x3D4 switch meter forwarding on
 * and off. Forwarding advances by ForwardingTick and AfterTick, which the tests call themselves,
 * as no timer runs here. The socket tests serve from this same process, so their waits must keep
 * the event loop running.
 */
#include "card/CompanionMessages.h"
#include "card/KernelDevice.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using card::CompanionMessages;
using platform::ChannelMessage;
using platform::Companion;

namespace {

const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);
// An upper limit in milliseconds, not a delay: the waits end as soon as their condition holds, so
// a generous value costs time only when something fails.
constexpr int kWaitMs = 20000;

// One message the handler sent through postTo, with the companion id it was meant for. The list
// keeps the sending order, and the frame checks index it by position.
struct Posted
{
    quintptr target;
    ChannelMessage message;
};

// The handler with seams that record what it asks of the main window.
struct Fixture
{
    // The count goes both to the recording card and to the context given to the handler, so the
    // two agree unless a test changes the context afterwards.
    explicit Fixture(int cardCount, int current = 0) : card(cardCount)
    {
        context.cardCount = cardCount;
        context.currentCard = current;
        card.Clear();
    }
    // The lambdas hold this, so the fixture must outlive the handler and stay where it is while
    // the seams are in use.
    CompanionMessages::Seams Seams()
    {
        return {[this](const QString& className) -> std::optional<Companion> {
                    // Only this class is found, and only if the test filled in forwardCompanion;
                    // otherwise the handler meets a missing target.
                    if (className == QLatin1String("MBby5range") && forwardCompanion)
                        return forwardCompanion;
                    return std::nullopt;
                },
                [this](quintptr target, const ChannelMessage& message) {
                    posted.append({target, message});
                    return true;
                },
                [this](int periodMs) { periods.append(periodMs); }};
    }
    // The calls without their results.
    QStringList Calls() const
    {
        // Cuts each entry at the first " -> ". Meter entries keep their bracketed buffer, which
        // MeterReads depends on.
        QStringList calls;
        for (const QString& call : card.Calls())
            calls << call.section(QStringLiteral(" -> "), 0, 0);
        return calls;
    }

    testsupport::RecordingCard card;
    card::CardContext context;
    std::optional<Companion> forwardCompanion;
    QList<Posted> posted;
    QList<int> periods;
};

// The 24 values of each meter read in the card's record.
QList<QList<qint64>> MeterReads(const QStringList& calls)
{
    QList<QList<qint64>> reads;
    for (const QString& call : calls) {
        // The prefix also matches _GetPeakMeter2, so reads of both ranges are collected, in call
        // order.
        if (!call.startsWith(QLatin1String("_GetPeakMeter")))
            continue;
        // The buffer is shown as "[v0,v1,...]" after the call.
        const QString contents = call.section(u'[', 1).section(u']', 0, 0);
        // With "[5,7,9]" in the entry, contents is "5,7,9" and values becomes 5, 7 and 9.
        QList<qint64> values;
        for (const QString& value : contents.split(u','))
            values << value.toLongLong();
        reads << values;
    }
    return reads;
}

// Builds the line that qlnmsg should print for one frame: card 1 with the values 5 and 7 gives
// "card 1: 5 7". The caller adds the newline.
QString MeterLine(qint64 cardIndex, const QList<qint64>& values)
{
    QString line = QStringLiteral("card %1:").arg(cardIndex);
    for (const qint64 value : values)
        line += QStringLiteral(" %1").arg(value);
    return line;
}

// The sender passed along when a test calls Handle directly. No test expects its id 7 to be
// stored, so mixing it up with the id carried in wParam would show.
const Companion kSender{7, QStringLiteral("Sender"), QStringLiteral("sender")};

} // namespace

class TestCompanionMessages : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this before each test function and each data row. Pointing the variable at a path
    // without a device keeps a device on the test machine from answering, so the kernel rows get a
    // fixed result.
    void init()
    {
        qputenv(card::kKernelDeviceVariable,
                QFile::encodeName(QDir(testsupport::SandboxRoot()).filePath("no-device")));
    }

    // Each row is one message and all it may cause: the result, the reply bytes and the exact card
    // calls in order. Under 0x400, wParam is the sub-command; the rows with other message numbers
    // show that it has no such meaning there.
    void messages_data()
    {
        QTest::addColumn<uint>("msg");
        QTest::addColumn<uint>("wParam");
        QTest::addColumn<qint64>("lParam");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QByteArray>("replyData");
        QTest::addColumn<QStringList>("calls");
        const QByteArray none;
        const QStringList noCalls;
        QTest::newRow("presence") << 0x400u << 1u << qint64(0) << none << qint64(1)
                                  << QByteArray("\x99\x99") << noCalls;
        // The first three bytes are overwritten with zero and byte 3 passes through, so 11 22 33
        // 44 comes back as 00 00 00 44. The expected length is given explicitly because the
        // literal contains zero bytes.
        QTest::newRow("kernel, no device, byte 3 kept")
            << 0x400u << 2u << qint64(0) << QByteArray("\x11\x22\x33\x44") << qint64(0)
            << QByteArray("\x00\x00\x00\x44", 4) << noCalls;
        QTest::newRow("kernel, no buffer")
            << 0x400u << 2u << qint64(0) << none << qint64(0) << QByteArray(4, '\0') << noCalls;
        // lParam holds the index in its high half and the state in its low half, counting 32 bits.
        // The index is split into index / 2 for the high half of the card's argument and index % 2
        // + 1 for the low half: 19 gives 9 and 2, so 9 * 65536 + 2 = 589826, and 20 gives 10 *
        // 65536 + 1 = 655361.
        QTest::newRow("mute 0 on") << 0x400u << 3u << qint64(0x00000001) << none << qint64(1)
                                   << none << QStringList{"_SetMute 1 1"};
        QTest::newRow("mute 1 off") << 0x400u << 3u << qint64(0x00010000) << none << qint64(1)
                                    << none << QStringList{"_SetMute 2 0"};
        QTest::newRow("mute 19") << 0x400u << 3u << qint64(0x00130001) << none << qint64(1) << none
                                 << QStringList{"_SetMute 589826 1"};
        QTest::newRow("mute 20, the master's left")
            << 0x400u << 3u << qint64(0x00140001) << none << qint64(1) << none
            << QStringList{"_SetMute 655361 1"};
        // Past index 20 the result is still 1 though no card call is made, so the result does not
        // tell a sender whether anything was muted.
        QTest::newRow("mute 21: nothing")
            << 0x400u << 3u << qint64(0x00150001) << none << qint64(1) << none << noCalls;
        QTest::newRow("mute 65535: nothing")
            << 0x400u << 3u << qint64(0xFFFF0001) << none << qint64(1) << none << noCalls;
        // The 0x77 above bit 31 is dropped, leaving index 4 and state 2. That gives 2 * 65536 + 1
        // = 131073, and the state is passed on as 2, not reduced to 0 or 1.
        QTest::newRow("mute, only bits 0-31 count")
            << 0x400u << 3u << qint64(0x7700040002) << none << qint64(1) << none
            << QStringList{"_SetMute 131073 2"};
        // Builds the five calls a layout makes. They are compared as a list, so their order
        // counts, and a source of 0 has to be set explicitly too.
        const auto layout = [](int spdif, int o12, int o34, int o56, int o78) {
            return QStringList{QStringLiteral("_WFSetSpdifOutSrc %1").arg(spdif),
                               QStringLiteral("_WFSetOutPort12Src %1").arg(o12),
                               QStringLiteral("_WFSetOutPort34Src %1").arg(o34),
                               QStringLiteral("_WFSetOutPort56Src %1").arg(o56),
                               QStringLiteral("_WFSetOutPort78Src %1").arg(o78)};
        };
        QTest::newRow("layout 4") << 0x400u << 4u << qint64(0) << none << qint64(0) << none
                                  << layout(1, 0, 2, 0, 0);
        QTest::newRow("layout 5") << 0x400u << 5u << qint64(0) << none << qint64(0) << none
                                  << layout(1, 2, 0, 0, 0);
        QTest::newRow("layout 6") << 0x400u << 6u << qint64(0) << none << qint64(0) << none
                                  << layout(1, 2, 2, 0, 0);
        QTest::newRow("layout 7") << 0x400u << 7u << qint64(0) << none << qint64(0) << none
                                  << layout(1, 0, 2, 2, 0);
        QTest::newRow("sub-command 0")
            << 0x400u << 0u << qint64(0) << none << qint64(0) << none << noCalls;
        QTest::newRow("sub-command 8")
            << 0x400u << 8u << qint64(0) << none << qint64(0) << none << noCalls;
        QTest::newRow("sub-command 0xFFFFFFFF")
            << 0x400u << 0xFFFFFFFFu << qint64(-1) << none << qint64(0) << none << noCalls;
        // 0x3D3 is the number of the meter messages going out to a companion. Coming in, it is
        // treated like an unknown number.
        QTest::newRow("0x3D3 is not taken")
            << 0x3D3u << 1u << qint64(2) << none << qint64(0) << none << noCalls;
        QTest::newRow("0x401") << 0x401u << 1u << qint64(0) << none << qint64(0) << none << noCalls;
        QTest::newRow("0") << 0u << 0u << qint64(0) << none << qint64(0) << none << noCalls;
    }
    void messages()
    {
        QFETCH(uint, msg);
        QFETCH(uint, wParam);
        QFETCH(qint64, lParam);
        QFETCH(QByteArray, data);
        QFETCH(qint64, result);
        QFETCH(QByteArray, replyData);
        QFETCH(QStringList, calls);
        Fixture f(1);
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        const auto reply = handler.Handle({msg, wParam, lParam, data}, kSender);
        QCOMPARE(reply.result, result);
        QCOMPARE(reply.data, replyData);
        QCOMPARE(f.Calls(), calls);
        // None of these messages may touch forwarding or the stored companion, so the posts, the
        // timer and the handler's own state must be as they were at the start.
        QVERIFY(f.posted.isEmpty());
        QVERIFY(f.periods.isEmpty());
        QVERIFY(!handler.forwardOn);
        QCOMPARE(handler.companionId, 0);
    }

    // The id comes in wParam, not from the connection. The senders 5, 9, 5 leave 5 stored; in the
    // second row 0 counts as no id, so the later 9 is still accepted.
    void mixerRefreshKeepsTheFirstSender_data()
    {
        QTest::addColumn<QList<uint>>("senders");
        QTest::addColumn<qint64>("companionId");
        QTest::newRow("first stays") << QList<uint>{5, 9, 5} << qint64(5);
        QTest::newRow("0 registers no one") << QList<uint>{0, 9} << qint64(9);
    }
    void mixerRefreshKeepsTheFirstSender()
    {
        QFETCH(QList<uint>, senders);
        QFETCH(qint64, companionId);
        Fixture f(1);
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        for (const uint sender : senders)
            QCOMPARE(handler.Handle({0x3D1, sender, 0, {}}, kSender).result, 0);
        QCOMPARE(handler.companionId, companionId);
        QVERIFY(f.Calls().isEmpty());
    }

    // With forwardCompanion unset the lookup fails, and the start must then leave the state whole.
    // forwardCard is set to 1 beforehand and wParam asks for range 2, so changing either before
    // the lookup would be noticed.
    void forwardStartWithoutTargetChangesNothing()
    {
        Fixture f(2);
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        handler.forwardCard = 1;
        QCOMPARE(handler.Handle({0x3D2, 1, 0, {}}, kSender).result, 0);
        QVERIFY(!handler.forwardOn);
        QVERIFY(!handler.forwardUseRange2);
        QCOMPARE(handler.forwardTarget, quintptr(0));
        QCOMPARE(handler.forwardCard, 1);
        QVERIFY(f.periods.isEmpty());
        QVERIFY(!handler.ForwardingTick());
    }

    // forwardCard starts at 0, so the first step sends the next card.
    void forwardingFrames_data()
    {
        QTest::addColumn<int>("cardCount");
        QTest::addColumn<int>("currentCard");
        QTest::addColumn<bool>("range2");
        QTest::addColumn<QList<int>>("cardsSent");
        QTest::newRow("1 card") << 1 << 0 << false << QList<int>{0, 0, 0};
        QTest::newRow("1 card, range 2") << 1 << 0 << true << QList<int>{0, 0};
        // A step first moves to the next card, wrapping at cardCount, and then sends it: from 0 to
        // 1, then back to 0. The current card does not steer this order; it only decides which
        // card is selected again afterwards.
        QTest::newRow("2 cards, current 0") << 2 << 0 << false << QList<int>{1, 0, 1, 0};
        QTest::newRow("2 cards, current 1, range 2") << 2 << 1 << true << QList<int>{1, 0, 1};
        QTest::newRow("no card stays at 0") << 0 << 0 << false << QList<int>{0, 0};
    }
    void forwardingFrames()
    {
        QFETCH(int, cardCount);
        QFETCH(int, currentCard);
        QFETCH(bool, range2);
        QFETCH(QList<int>, cardsSent);
        // The recording card gets at least one card even in the row with none. The context is then
        // set to the row's real count before the handler is built.
        Fixture f(qMax(cardCount, 1), currentCard);
        f.context.cardCount = cardCount;
        f.forwardCompanion = Companion{42, QStringLiteral("MBby5range"), QString()};
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        handler.Handle({0x3D2, range2 ? 1u : 0u, 0, {}}, kSender);
        QVERIFY(handler.forwardOn);
        QCOMPARE(handler.forwardUseRange2, range2);
        QCOMPARE(handler.forwardTarget, quintptr(42));
        QCOMPARE(f.periods, QList<int>{50});

        QStringList expectedCalls;
        for (const int sent : cardsSent) {
            // Makes the next tick a forwarding step directly, without the refresh tick that
            // normally comes between two steps. The tick must clear the mark and leave forwardCard
            // at the card it has just sent.
            handler.forwardPhase = true;
            QVERIFY(handler.ForwardingTick());
            QVERIFY(!handler.forwardPhase);
            QCOMPARE(handler.forwardCard, sent);
            // A step selects the card, reads 96 bytes of meters, which is 24 values of 4 bytes,
            // and selects the current card again. Without that last call, later card calls would
            // go to the forwarded card.
            expectedCalls << QStringLiteral("_WFSetCardNumber %1").arg(sent)
                          << QStringLiteral("%1 96").arg(range2 ? "_GetPeakMeter2"
                                                                : "_GetPeakMeter")
                          << QStringLiteral("_WFSetCardNumber %1").arg(currentCard);
        }
        QStringList calls = f.Calls();
        // Taken before the loop below, which cuts each meter call down to its name and last
        // argument, such as "_GetPeakMeter 96". The values removed there are checked against the
        // posts instead.
        const QList<QList<qint64>> reads = MeterReads(calls);
        for (QString& call : calls) {
            if (call.startsWith(QLatin1String("_GetPeakMeter")))
                call = call.section(u' ', 0, 0) + u' ' + call.section(u' ', -1);
        }
        QCOMPARE(calls, expectedCalls);

        // Each step posts 25 messages: 24 values with wParam 0 to 23, then a closing one with 100
        // or 101 for the range and the card number in lParam. Message i of a step sits at step *
        // 25 + i, so the second step closes at 1 * 25 + 24 = 49.
        QCOMPARE(f.posted.size(), cardsSent.size() * 25);
        for (qsizetype step = 0; step < cardsSent.size(); ++step) {
            for (int i = 0; i < 25; ++i) {
                const Posted& posted = f.posted.at(step * 25 + i);
                QCOMPARE(posted.target, quintptr(42));
                QCOMPARE(posted.message.msg, 0x3D3u);
                if (i < 24) {
                    QCOMPARE(posted.message.wParam, uint(i));
                    QCOMPARE(posted.message.lParam, reads.at(step).at(i));
                } else {
                    QCOMPARE(posted.message.wParam, range2 ? 101u : 100u);
                    QCOMPARE(posted.message.lParam, qint64(cardsSent.at(step)));
                }
            }
        }
    }

    // F: the tick was the forwarding step; R: a page refresh.
    void tickAlternation()
    {
        Fixture f(2);
        f.forwardCompanion = Companion{3, QStringLiteral("MBby5range"), QString()};
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        // Plays the timer's part: a tick taken by forwarding ends there, while any other counts as
        // a refresh and is followed by AfterTick, which makes the next tick a forwarding step if
        // forwarding is on.
        const auto ticks = [&handler](int count) {
            QString kinds;
            for (int n = 0; n < count; ++n) {
                if (handler.ForwardingTick()) {
                    kinds += u'F';
                    continue;
                }
                kinds += u'R';
                handler.AfterTick();
            }
            return kinds;
        };
        QCOMPARE(ticks(3), QStringLiteral("RRR"));
        handler.Handle({0x3D2, 0, 0, {}}, kSender);
        // The refreshes before the start leave no step pending, so the first tick after it is
        // still a refresh. Eight ticks make four steps and thus 100 posts; the closing messages at
        // 24, 49 and 74 name cards 1, 0 and 1.
        QCOMPARE(ticks(8), QStringLiteral("RFRFRFRF"));
        QCOMPARE(f.posted.size(), 4 * 25);
        QCOMPARE(f.posted.at(24).message.lParam, 1);
        QCOMPARE(f.posted.at(49).message.lParam, 0);
        QCOMPARE(f.posted.at(74).message.lParam, 1);
        handler.Handle({0x3D4, 0, 0, {}}, kSender);
        QVERIFY(!handler.forwardOn);
        QCOMPARE(f.periods, (QList<int>{50, 75}));
        QCOMPARE(ticks(3), QStringLiteral("RRR"));
        QCOMPARE(f.posted.size(), 4 * 25);
    }

    // A stop acts the same when forwarding is already off: the period is set anyway, and no card
    // call is made.
    void stopWithoutForwardingRunsTheTimerAt75()
    {
        Fixture f(1);
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        QCOMPARE(handler.Handle({0x3D4, 0, 0, {}}, kSender).result, 0);
        QCOMPARE(f.periods, QList<int>{75});
        QVERIFY(f.Calls().isEmpty());
    }

    // qlnmsg against a real server in this process answering with the handler.
    void qlnmsgThroughTheSocket_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("calls");
        const QStringList noCalls;
        QTest::newRow("presence") << QStringList{"presence"} << 0 << QByteArray("present\n")
                                  << noCalls;
        // The kernel command prints the four reply bytes and then the result, whereas raw prints
        // the result first and then the reply bytes, if there are any.
        QTest::newRow("kernel") << QStringList{"kernel"} << 0 << QByteArray("00 00 00 00 0\n")
                                << noCalls;
        QTest::newRow("mute") << QStringList{"mute", "3", "1"} << 0 << QByteArray()
                              << QStringList{"_SetMute 65538 1"};
        QTest::newRow("mute master, hex") << QStringList{"mute", "0x14", "0"} << 0 << QByteArray()
                                          << QStringList{"_SetMute 655361 0"};
        QTest::newRow("mute 21") << QStringList{"mute", "21", "1"} << 0 << QByteArray() << noCalls;
        QTest::newRow("layout 7") << QStringList{"layout", "7"} << 0 << QByteArray()
                                  << QStringList{"_WFSetSpdifOutSrc 1", "_WFSetOutPort12Src 0",
                                                 "_WFSetOutPort34Src 2", "_WFSetOutPort56Src 2",
                                                 "_WFSetOutPort78Src 0"};
        QTest::newRow("raw presence")
            << QStringList{"raw", "0x400", "1", "0"} << 0 << QByteArray("1 99 99\n") << noCalls;
        // The low 32 bits of -65535 are 0xFFFF0001, which is index 65535 with state 1: the result
        // is 1 and the card is not called.
        QTest::newRow("raw mute, negative lParam")
            << QStringList{"raw", "1024", "3", "-65535"} << 0 << QByteArray("1\n") << noCalls;
        QTest::newRow("raw unknown")
            << QStringList{"raw", "0x999", "0", "0"} << 0 << QByteArray("0\n") << noCalls;
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("qlnmsg 8.1\n")
                                 << noCalls;
        // Wrong usage ends with exit code 2 and no card call. The rows mark the limits: layouts 3
        // and 8 lie just outside 4 to 7, a mute index of 65536 no longer fits 16 bits, and a raw
        // message number must fit 32. Mute 21 above, in contrast, is accepted and simply has no
        // effect.
        for (const QStringList& bad :
             {QStringList{}, QStringList{"frob"}, QStringList{"layout", "8"},
              QStringList{"layout", "3"}, QStringList{"mute", "1"},
              QStringList{"mute", "65536", "0"}, QStringList{"mute", "-1", "0"},
              QStringList{"mute", "x", "0"}, QStringList{"presence", "--bogus"},
              QStringList{"presence", "--range2"}, QStringList{"raw", "0x100000000", "0", "0"},
              QStringList{"register", "OnlyClass"}})
            QTest::addRow("usage: %s", qPrintable(bad.join(u' ')))
                << bad << 2 << QByteArray() << noCalls;
    }
    void qlnmsgThroughTheSocket()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QStringList, calls);
        Fixture f(1);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        server.SetHandler([&handler](const ChannelMessage& m, const Companion& s) {
            return handler.Handle(m, s);
        });
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, arguments);
        // The answer comes from this process, so the wait has to keep its event loop running. A
        // blocking waitForFinished would leave qlnmsg without its reply.
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlnmsg.exitCode(), exitCode);
        QCOMPARE(qlnmsg.readAllStandardOutput(), output);
        if (exitCode == 2)
            QVERIFY(qlnmsg.readAllStandardError().contains("Usage: qlnmsg"));
        QCOMPARE(f.Calls(), calls);
    }

    void qlnmsgHelp()
    {
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"--help"});
        QVERIFY(qlnmsg.waitForFinished(kWaitMs));
        QCOMPARE(qlnmsg.exitCode(), 0);
        const QByteArray text = qlnmsg.readAllStandardOutput();
        for (const char* word :
             {"Usage: qlnmsg", "presence", "kernel", "mute INDEX STATE", "layout N",
              "meters [--range2]", "register CLASS TITLE", "raw MSG WPARAM LPARAM"})
            QVERIFY2(text.contains(word), word);
    }

    // No server holds the name here, so qlnmsg reports an error and exits with 1, distinct from 2
    // for wrong usage. With nothing to serve, a blocking wait is enough.
    void qlnmsgWithoutPanel()
    {
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"presence"});
        QVERIFY(qlnmsg.waitForFinished(kWaitMs));
        QCOMPARE(qlnmsg.exitCode(), 1);
        QVERIFY(qlnmsg.readAllStandardOutput().isEmpty());
        QVERIFY(!qlnmsg.readAllStandardError().isEmpty());
    }

    void qlnmsgMeters_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("range2");
        QTest::newRow("range 1") << QStringList{"meters"} << false;
        QTest::newRow("range 2") << QStringList{"meters", "--range2"} << true;
    }
    void qlnmsgMeters()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, range2);
        Fixture f(2);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        server.SetHandler([&handler](const ChannelMessage& m, const Companion& s) {
            return handler.Handle(m, s);
        });
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, arguments);
        // A failed check returns from the function at once, and the guard then still ends the
        // child. It is declared after the process so that it runs before that object is destroyed.
        const auto end = qScopeGuard([&] { EndProcess(qlnmsg); });
        // The handler looks its target up when the start arrives, so forwardOn also shows that
        // qlnmsg had registered its class before asking.
        QTRY_VERIFY_WITH_TIMEOUT(handler.forwardOn, kWaitMs);
        QCOMPARE(handler.forwardUseRange2, range2);
        QCOMPARE(server.FindByClass("MBby5range")->id, handler.forwardTarget);
        QCOMPARE(server.FindByClass("MBby5range")->title, QStringLiteral("qlnmsg meters"));

        // Two steps are made by hand. With two cards they send card 1 and then card 0, the order
        // in which the lines are expected.
        for (int step = 0; step < 2; ++step) {
            handler.forwardPhase = true;
            QVERIFY(handler.ForwardingTick());
        }
        const QList<QList<qint64>> reads = MeterReads(f.Calls());
        QCOMPARE(reads.size(), 2);
        const QByteArray expected =
            (MeterLine(1, reads.at(0)) + u'\n' + MeterLine(0, reads.at(1)) + u'\n').toLatin1();
        QByteArray output;
        // Output can arrive in pieces, so each call adds what has come and counts the finished
        // lines. The wait below calls this repeatedly.
        const auto lines = [&] {
            output += qlnmsg.readAllStandardOutput();
            return output.count('\n');
        };
        QTRY_VERIFY_WITH_TIMEOUT(lines() >= 2, kWaitMs);
        QCOMPARE(output, expected);

        // This sends SIGTERM, which qlnmsg must turn into a normal exit with code 0. Forwarding
        // has to be off by then, or the handler would go on reading meters for a companion that is
        // gone.
        qlnmsg.terminate();
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlnmsg.exitCode(), 0);
        QVERIFY(!handler.forwardOn);
        QCOMPARE(f.periods, (QList<int>{50, 75}));
    }

    void qlnmsgRegisterStaysUntilInterrupted()
    {
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"register", "Quillon Mixer Class", "Quillon External Mixer"});
        const auto end = qScopeGuard([&] { EndProcess(qlnmsg); });
        QTRY_VERIFY_WITH_TIMEOUT(server.FindByTitle("Quillon External Mixer"), kWaitMs);
        QCOMPARE(server.FindByTitle("Quillon External Mixer")->className,
                 QStringLiteral("Quillon Mixer Class"));
        ::kill(static_cast<pid_t>(qlnmsg.processId()), SIGINT);
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlnmsg.exitCode(), 0);
        // The server notices the closed connection through the event loop, possibly after the
        // process has been seen to end, so the removal is waited for as well.
        QTRY_VERIFY_WITH_TIMEOUT(!server.FindByTitle("Quillon External Mixer"), kWaitMs);
    }

    // Frames that break the layout close the connection unanswered; the
    // server goes on answering everyone else.
    void brokenFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray presence =
            platform::frame::EncodeMessage(platform::frame::Send, {0x400, 1, 0, {}});
        // The first four bytes are the length, high byte first. This one announces 0x00100001 =
        // 1048577 bytes and sends none, so the server has to give up on the length alone instead
        // of waiting for the rest.
        QByteArray oversized(4, '\0');
        oversized[1] = '\x10';
        oversized[3] = '\x01';
        // The length is raised by 1 to cover the extra byte, so the frame is complete and only
        // decoding the payload finds the leftover. Changing byte 3 alone is enough while it does
        // not overflow.
        QByteArray trailing = presence + 'x';
        trailing[3] = static_cast<char>(trailing[3] + 1);
        // Three bytes go and the length drops by 3 as well, so the server does not wait for more
        // and must notice that the payload ends too early.
        QByteArray shortPayload = presence.left(presence.size() - 3);
        shortPayload[3] = static_cast<char>(shortPayload[3] - 3);
        QTest::newRow("oversized length") << oversized;
        QTest::newRow("unknown kind") << QByteArray("\x00\x00\x00\x01\x09", 5);
        QTest::newRow("reply from a companion")
            << platform::frame::EncodeReply({1, QByteArray("x")});
        QTest::newRow("payload with bytes after it") << trailing;
        QTest::newRow("payload cut short") << shortPayload;
    }
    void brokenFramesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        Fixture f(1);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        int handled = 0;
        server.SetHandler([&](const ChannelMessage& m, const Companion& s) {
            ++handled;
            return handler.Handle(m, s);
        });
        QLocalSocket raw;
        raw.connectToServer(platform::LocalServer::SocketPath("Qlnpan"));
        QVERIFY(raw.waitForConnected(kWaitMs));
        raw.write(bytes);
        raw.flush();
        QTRY_VERIFY_WITH_TIMEOUT(raw.state() == QLocalSocket::UnconnectedState, kWaitMs);
        QVERIFY(raw.readAll().isEmpty());
        QCOMPARE(handled, 0);

        // An ordinary client must still be served after the bad connection, and its message is the
        // first to reach the handler, hence the count of 1.
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"presence"});
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitCode(), 0);
        QCOMPARE(handled, 1);
    }

    // A child connects from inside the socket's folder (so no folder above it
    // needs opening) and sends the presence check, as root or as another user.
    void anotherUserIsRefused_data()
    {
        QTest::addColumn<int>("uid");
        QTest::addColumn<int>("childExit");
        QTest::newRow("same user answered") << 0 << 1;
        QTest::newRow("another user refused") << 65534 << 0;
    }
    void anotherUserIsRefused()
    {
        // Switching to another user id takes root, and the row for the same user relies on the
        // server running as uid 0.
        if (getuid() != 0)
            QSKIP("needs root to run a child as another user");
        QFETCH(int, uid);
        QFETCH(int, childExit);
        Fixture f(1);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        int handled = 0;
        server.SetHandler([&](const ChannelMessage& m, const Companion& s) {
            ++handled;
            return handler.Handle(m, s);
        });
        const QString path = platform::LocalServer::SocketPath("Qlnpan");
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        const QByteArray socketPath = QFile::encodeName(path);
        // Let the other user reach the socket, so only the peer check stands in the way.
        QCOMPARE(chmod(folder.constData(), 0711), 0);
        // Returns the folder to owner-only access when the function ends, also if a later check
        // fails.
        const auto restore = qScopeGuard([&] { chmod(folder.constData(), 0700); });
        QCOMPARE(chmod(socketPath.constData(), 0666), 0);
        const QByteArray frame =
            platform::frame::EncodeMessage(platform::frame::Send, {0x400, 1, 0, {}});

        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child leaves through _exit, so it neither returns into the test run nor runs the
        // exit handlers it inherited from the parent.
        if (child == 0)
            _exit(ChildSend(folder, uid, frame));
        int status = -1;
        bool ended = false;
        // The parent has to keep serving while the child waits for its answer, so it only polls.
        // The end is remembered because a reaped child cannot be waited for again: a second
        // waitpid would return -1.
        const auto finished = [&] {
            ended = ended || waitpid(child, &status, WNOHANG) == child;
            return ended;
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished(), kWaitMs);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), childExit);
        // Checked besides the exit code, to show that a refused message did not reach the handler,
        // rather than being handled and left unanswered.
        QCOMPARE(handled, uid == 0 ? 1 : 0);
    }

private:
    // A check that failed leaves the program waiting for its signal.
    static void EndProcess(QProcess& process)
    {
        // After a normal run the process has already ended and nothing happens here.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    static CompanionMessages::Seams ServerSeams(platform::LocalServer& server, Fixture& f)
    {
        // Starts from the fixture's seams, so timer periods are still recorded there, while
        // lookups and posts go to the server and f.posted stays empty. Both objects are held by
        // reference and must outlive the handler.
        CompanionMessages::Seams seams = f.Seams();
        seams.findByClass = [&server](const QString& c) { return server.FindByClass(c); };
        seams.postTo = [&server](quintptr id, const ChannelMessage& m) {
            return server.PostTo(id, m);
        };
        return seams;
    }

    // 0: closed without a reply; 1: a reply came; 2: could not connect; 3: no end.
    static int ChildSend(const QByteArray& folder, int uid, const QByteArray& frame)
    {
        // Done before the user changes, since the other user may not get through the folders
        // above. The socket can then be reached by its short relative name, which also fits the
        // small sun_path array.
        if (chdir(folder.constData()) != 0)
            return 2;
        // The group goes first, because after setuid the process may no longer change it. For uid
        // 0 the child stays as it is.
        if (uid != 0 &&
            (setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0))
            return 2;
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "Qlnpan");
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return 2;
        if (write(fd, frame.constData(), static_cast<size_t>(frame.size())) < 0)
            return 0; // closed before the frame went out
        pollfd wait = {fd, POLLIN, 0};
        // poll also wakes when the other end closes, so a refusal does not use up the time limit.
        if (poll(&wait, 1, kWaitMs) <= 0)
            return 3;
        char byte = 0;
        // read gives 0 at the end of the connection and -1 on an error, and both count as no
        // reply. One byte is enough to prove an answer.
        return read(fd, &byte, 1) > 0 ? 1 : 0;
    }
};

QTEST_GUILESS_MAIN(TestCompanionMessages)
#include "TestCompanionMessages.moc"
