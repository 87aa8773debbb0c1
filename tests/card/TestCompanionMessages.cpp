// The companion handler in process: each message's answer and card calls,
// the first sender kept, and the level meters forwarded to MBby5range on
// every other tick.
#include "card/CompanionMessages.h"
#include "tests/card/CompanionFixture.h"

#include <QTest>

using card::CompanionMessages;
using companiontest::Fixture;
using companiontest::MeterReads;
using companiontest::Posted;
using platform::ChannelMessage;
using platform::Companion;

namespace {

// Its id 7 matches none of the companion ids expected below (0, 5 and 9), so an id taken from the
// sender instead of from wParam would show.
const Companion kSender{7, QStringLiteral("Sender"), QStringLiteral("sender")};

} // namespace

// Each test creates its Fixture before the handler, because the seams hold a pointer to the
// fixture and it has to outlive the handler. Tests then send messages through Handle() or play the
// timer through ForwardingTick(), and compare the handler's fields with what the fixture recorded.
class TestCompanionMessages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so the kernel rows find no
    // device whatever the machine has.
    void init() { companiontest::PointAtNoKernelDevice(); }

    // For message 0x400, wParam is the sub-command and lParam its argument. Each row gives the
    // full outcome: result, reply bytes and card calls in order.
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
        // Three bytes are cleared and the fourth is left as sent: 11 22 33 44 comes back as 00 00
        // 00 44. The explicit length 4 is needed because the text would otherwise end at its first
        // zero byte.
        QTest::newRow("kernel, no device, byte 3 kept")
            << 0x400u << 2u << qint64(0) << QByteArray("\x11\x22\x33\x44") << qint64(0)
            << QByteArray("\x00\x00\x00\x44", 4) << noCalls;
        // The reply has four bytes even when the sender gave no buffer to fill.
        QTest::newRow("kernel, no buffer")
            << 0x400u << 2u << qint64(0) << none << qint64(0) << QByteArray(4, '\0') << noCalls;
        // The upper 16 bits of lParam are an index, the lower 16 the state. Index n becomes (n /
        // 2) * 65536 + 1 for even n and + 2 for odd n, so 0 gives 1 and 1 gives 2.
        QTest::newRow("mute 0 on") << 0x400u << 3u << qint64(0x00000001) << none << qint64(1)
                                   << none << QStringList{"_SetMute 1 1"};
        QTest::newRow("mute 1 off") << 0x400u << 3u << qint64(0x00010000) << none << qint64(1)
                                    << none << QStringList{"_SetMute 2 0"};
        // 19 / 2 is 9 and 19 is odd: 9 * 65536 + 2 = 589826.
        QTest::newRow("mute 19") << 0x400u << 3u << qint64(0x00130001) << none << qint64(1) << none
                                 << QStringList{"_SetMute 589826 1"};
        // The last index that reaches the card: 10 * 65536 + 1 = 655361. Its odd partner, 21,
        // calls nothing yet is still answered with 1.
        QTest::newRow("mute 20, the master's left")
            << 0x400u << 3u << qint64(0x00140001) << none << qint64(1) << none
            << QStringList{"_SetMute 655361 1"};
        QTest::newRow("mute 21: nothing")
            << 0x400u << 3u << qint64(0x00150001) << none << qint64(1) << none << noCalls;
        QTest::newRow("mute 65535: nothing")
            << 0x400u << 3u << qint64(0xFFFF0001) << none << qint64(1) << none << noCalls;
        // Cut to 32 bits, the argument is 0x00040002. Index 4 gives 2 * 65536 + 1 = 131073, and
        // the state 2 goes to the card as it is, not reduced to 1.
        QTest::newRow("mute, only bits 0-31 count")
            << 0x400u << 3u << qint64(0x7700040002) << none << qint64(1) << none
            << QStringList{"_SetMute 131073 2"};
        // A layout sets all five sources, in this fixed order, including those that become 0. A
        // source left out would keep its setting from the layout before.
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
        // 0 and 8 lie just outside the known sub-commands 1 to 7. They and the largest wParam are
        // answered with 0 and leave the card alone.
        QTest::newRow("sub-command 0")
            << 0x400u << 0u << qint64(0) << none << qint64(0) << none << noCalls;
        QTest::newRow("sub-command 8")
            << 0x400u << 8u << qint64(0) << none << qint64(0) << none << noCalls;
        QTest::newRow("sub-command 0xFFFFFFFF")
            << 0x400u << 0xFFFFFFFFu << qint64(-1) << none << qint64(0) << none << noCalls;
        // 0x3D3 is the message the handler itself posts for meter values. Coming in, it has no
        // effect.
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
        // No row of this table may post a message, change the timer, start forwarding or register
        // a companion.
        QVERIFY(f.posted.isEmpty());
        QVERIFY(f.periods.isEmpty());
        QVERIFY(!handler.forwardOn);
        QCOMPARE(handler.companionId, 0);
    }

    void mixerRefreshKeepsTheFirstSender_data()
    {
        QTest::addColumn<QList<uint>>("senders");
        QTest::addColumn<qint64>("companionId");
        QTest::newRow("first stays") << QList<uint>{5, 9, 5} << qint64(5);
        // 0 is also the value of companionId before anyone registers, so a sender of 0 leaves the
        // place free and 9 takes it.
        QTest::newRow("0 registers no one") << QList<uint>{0, 9} << qint64(9);
    }

    // The id arrives in wParam of 0x3D1. Every refresh is answered with 0, whether or not its
    // sender was the one kept.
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

    // The fixture has no forwardCompanion, so the lookup finds nobody. The start must then leave
    // all forwarding fields as they were and not touch the timer.
    void forwardStartWithoutTargetChangesNothing()
    {
        Fixture f(2);
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        // A value other than the initial 0, so that a reset of the card on the failed start would
        // be noticed.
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
        // With two cards the steps alternate 1, 0, 1, 0. The next row starts with 1 as well
        // although card 1 is current, so the order follows forwardCard and not the current card.
        QTest::newRow("2 cards, current 0") << 2 << 0 << false << QList<int>{1, 0, 1, 0};
        QTest::newRow("2 cards, current 1, range 2") << 2 << 1 << true << QList<int>{1, 0, 1};
        // With a count of 0 there is no next card to wrap round to, and the step has to stay at 0.
        QTest::newRow("no card stays at 0") << 0 << 0 << false << QList<int>{0, 0};
    }

    void forwardingFrames()
    {
        QFETCH(int, cardCount);
        QFETCH(int, currentCard);
        QFETCH(bool, range2);
        QFETCH(QList<int>, cardsSent);
        // The recording card is built with at least one card. The count of 0 is given to the
        // handler's context only, on the next line.
        Fixture f(qMax(cardCount, 1), currentCard);
        f.context.cardCount = cardCount;
        f.forwardCompanion = Companion{42, QStringLiteral("MBby5range"), QString()};
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        // wParam picks the meter that is forwarded: 0 for _GetPeakMeter, 1 for _GetPeakMeter2.
        handler.Handle({0x3D2, range2 ? 1u : 0u, 0, {}}, kSender);
        QVERIFY(handler.forwardOn);
        QCOMPARE(handler.forwardUseRange2, range2);
        QCOMPARE(handler.forwardTarget, quintptr(42));
        QCOMPARE(f.periods, QList<int>{50});

        QStringList expectedCalls;
        for (const int sent : cardsSent) {
            // Set by hand so that each tick here is a forwarding step. Left alone, the handler
            // would need a page refresh with AfterTick() in between, as the step clears the flag.
            handler.forwardPhase = true;
            QVERIFY(handler.ForwardingTick());
            QVERIFY(!handler.forwardPhase);
            QCOMPARE(handler.forwardCard, sent);
            // Reading another card's meters means selecting it first. The current card must be
            // selected again afterwards, or later card calls would go to the wrong one. The 96 is
            // the buffer size in bytes, 24 values of 4.
            expectedCalls << QStringLiteral("_WFSetCardNumber %1").arg(sent)
                          << QStringLiteral("%1 96").arg(range2 ? "_GetPeakMeter2"
                                                                : "_GetPeakMeter")
                          << QStringLiteral("_WFSetCardNumber %1").arg(currentCard);
        }
        QStringList calls = f.Calls();
        // Taken before the loop below, which cuts the buffer contents out of the recorded calls.
        const QList<QList<qint64>> reads = MeterReads(calls);
        // Keeps the first and last word of a meter call, its name and size, so it can be compared
        // without the values.
        for (QString& call : calls) {
            if (call.startsWith(QLatin1String("_GetPeakMeter")))
                call = call.section(u' ', 0, 0) + u' ' + call.section(u' ', -1);
        }
        QCOMPARE(calls, expectedCalls);

        // A step posts 25 messages: 24 meter values and one that closes the frame.
        QCOMPARE(f.posted.size(), cardsSent.size() * 25);
        for (qsizetype step = 0; step < cardsSent.size(); ++step) {
            for (int i = 0; i < 25; ++i) {
                const Posted& posted = f.posted.at(step * 25 + i);
                QCOMPARE(posted.target, quintptr(42));
                QCOMPARE(posted.message.msg, 0x3D3u);
                if (i < 24) {
                    // wParam is the position of the value, lParam the value exactly as the card
                    // gave it.
                    QCOMPARE(posted.message.wParam, uint(i));
                    QCOMPARE(posted.message.lParam, reads.at(step).at(i));
                } else {
                    // The closing message tells the receiver which meter was read (100 or 101)
                    // and, in lParam, which card the 24 values before it belong to.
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
        // Plays the main window's timer. A tick that ForwardingTick() takes is finished; any other
        // is a page refresh and has to end with AfterTick(), which makes the next tick a
        // forwarding step while forwarding is on.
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
        // The first tick after the start is still a refresh, so 8 ticks hold 4 forwarding steps
        // and 4 * 25 = 100 messages.
        QCOMPARE(ticks(8), QStringLiteral("RFRFRFRF"));
        QCOMPARE(f.posted.size(), 4 * 25);
        // Closing messages sit at step * 25 + 24, so 24, 49 and 74 belong to the first three
        // steps. Their cards are 1, 0, 1.
        QCOMPARE(f.posted.at(24).message.lParam, 1);
        QCOMPARE(f.posted.at(49).message.lParam, 0);
        QCOMPARE(f.posted.at(74).message.lParam, 1);
        handler.Handle({0x3D4, 0, 0, {}}, kSender);
        QVERIFY(!handler.forwardOn);
        // Starting asked for a 50 ms period and stopping for 75 ms, once each.
        QCOMPARE(f.periods, (QList<int>{50, 75}));
        QCOMPARE(ticks(3), QStringLiteral("RRR"));
        // The count is unchanged, so the ticks after the stop posted nothing.
        QCOMPARE(f.posted.size(), 4 * 25);
    }

    // A stop asks for 75 ms even if forwarding never began, so it can be sent in either state. It
    // makes no card calls.
    void stopWithoutForwardingRunsTheTimerAt75()
    {
        Fixture f(1);
        CompanionMessages handler(f.card.Api(), f.context, f.Seams());
        QCOMPARE(handler.Handle({0x3D4, 0, 0, {}}, kSender).result, 0);
        QCOMPARE(f.periods, QList<int>{75});
        QVERIFY(f.Calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCompanionMessages)
#include "TestCompanionMessages.moc"
