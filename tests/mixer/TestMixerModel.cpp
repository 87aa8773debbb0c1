/*
 * Checks the mixer panel's logic without a window: the tables describing faders and buttons, and
 * the model that turns control events into card calls. A test typically calls a handler such as
 * OnVolumeMoved with a control's identifier, then reads the effect from the card's log and the
 * recorded controls. The identifier leads to a table entry, the entry's code addresses the card,
 * and its index addresses the shown control and the mute and solo snapshots. The count m_nSolo
 * links the solo and mute tests: while it is not 0 the channel mutes are locked, so the order of
 * presses matters.
 */
#include "mixer/MixerModel.h"
#include "tests/mixer/MixerTestSupport.h"
#include "tests/support/RecordingCard.h"

#include <QPoint>
#include <QRegularExpression>
#include <QTest>

using namespace mixer;
using testsupport::MixerFixture;

namespace {

// A code is channel times 65536 plus side. The master has a single mute for both sides, so its
// side is 3, neither left (1) nor right (2). In the log it appears as 655363.
constexpr int kMasterMuteCode = 10 * 65536 + 3;

// The card calls that change something, in order.
QStringList Setters(const testsupport::RecordingCard& card)
{
    // Getters are left out because refreshing the controls reads the card many times, which would
    // bury the changes being compared.
    return card.CallsNamed({"_SetVolume", "_SetPan", "_SetMute", "_SetSoloState", "_InitSolo"});
}

} // namespace

// The fixture takes the card kind, which decides the active strips, and the number of cards. Many
// expected values rest on how a fresh card starts: volumes at -144 dB, mutes on, solos off, left
// pans at -100 and right pans at 100.
class TestMixerModel : public QObject
{
    Q_OBJECT

private slots:
    // An entry's place in this table is also its index in the snapshots and among the shown
    // buttons, so moving an entry changes all of these together. Identifiers are 3000 and 4000 for
    // left and right mutes, 6000 and 7000 for left and right solos, plus the strip: 7009 is the
    // right solo of strip 9.
    void buttonTableOrderAndTexts()
    {
        const auto& table = MixerButtonTable();
        QCOMPARE(table[0].id, 3011);
        QCOMPARE(table[0].channelCode, 0xA0003);
        QCOMPARE(QLatin1String(table[0].tooltip), QLatin1String("Mute Master Volume"));
        QCOMPARE(QLatin1String(table[1].tooltip), QLatin1String("Mute Wave1 Left"));
        QCOMPARE(table[2].id, 4000);
        // S/PDIF In sits on strip 5 but is channel 9.
        QCOMPARE(QLatin1String(table[11].tooltip), QLatin1String("Mute S/PDIF In Left"));
        QCOMPARE(table[11].channelCode, 9 * 65536 + 1);
        QCOMPARE(table[11].id, 3005);
        QCOMPARE(QLatin1String(table[15].tooltip), QLatin1String("Solo Wave1 Left"));
        QCOMPARE(table[15].id, 6000);
        // Entry 28 is the last button of kinds 2 and 4, which have 29. Further strips follow with
        // their own mutes and solos, so a smaller edition uses the front part of the table.
        QCOMPARE(QLatin1String(table[28].tooltip), QLatin1String("Solo Input1 Right"));
        QCOMPARE(QLatin1String(table[31].tooltip), QLatin1String("Solo Input2 Left"));
        QCOMPARE(QLatin1String(table[35].tooltip), QLatin1String("Mute Input4 Left"));
        QCOMPARE(table[35].channelCode, 8 * 65536 + 1);
        QCOMPARE(QLatin1String(table[40].tooltip), QLatin1String("Solo Input4 Right"));
        QCOMPARE(table[40].id, 7009);
    }

    // The active entries are the first ones of the table. The master mute plus four buttons per
    // strip gives 1 + 4 * 7 = 29, 1 + 4 * 8 = 33 and 1 + 4 * 10 = 41, with two solos per strip.
    void activeCountsAndSolosByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("solos");
        QTest::newRow("full") << 0 << 41 << 20;
        QTest::newRow("kind 2") << 2 << 29 << 14;
        QTest::newRow("kind 4") << 4 << 29 << 14;
        QTest::newRow("kind 6") << 6 << 33 << 16;
    }
    void activeCountsAndSolosByEdition()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, solos);
        const ActiveCounts counts = ActiveEntryCounts(kind);
        QCOMPARE(counts.buttons, buttons);
        int found = 0;
        for (int i = 0; i < counts.buttons; ++i)
            found += MixerButtonTable()[static_cast<std::size_t>(i)].IsSolo() ? 1 : 0;
        QCOMPARE(found, solos);
    }

    // Positions count from 0, so a default of 144 is the last of 145. Codes are in hexadecimal,
    // which splits them at a glance: 0x90001 is channel 9, side 1.
    void faderTableEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("strip");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("defaultPosition");
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("thumb");
        // clang-format off
        QTest::newRow("0") << 0 << 0 << "Master Left Volume" << 1011 << 0xA0001 << 11 << QPoint(11, 75) << 73 << 72 << 269 << 289;
        QTest::newRow("1") << 0 << 1 << "Wave1 Left Volume" << 1000 << 0x00001 << 0 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("5") << 0 << 5 << "S/PDIF Out Left Volume" << 1004 << 0x40001 << 4 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        // Strip and channel part ways here: S/PDIF In is strip 5 on channel 9, and Input1 after it
        // is strip 6 on channel 5. Identifiers carry the strip, codes the channel.
        QTest::newRow("6") << 0 << 6 << "S/PDIF In Left Volume" << 1005 << 0x90001 << 5 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("7") << 0 << 7 << "Input1 Left Volume" << 1006 << 0x50001 << 6 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("8") << 0 << 8 << "Master Right Volume" << 2011 << 0xA0002 << 11 << QPoint(46, 75) << 73 << 72 << 269 << 289;
        QTest::newRow("13") << 0 << 13 << "S/PDIF Out RightVolume" << 2004 << 0x40002 << 4 << QPoint(30, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("15") << 0 << 15 << "Input1 Right Volume" << 2006 << 0x50002 << 6 << QPoint(30, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("16") << 0 << 16 << "Wave1 Left Pan" << 1100 << 0x00001 << 0 << QPoint(3, 33) << 201 << 0 << 270 << 287;
        // A right pan defaults to position 200, hard right, where the left pan above defaults to
        // 0, hard left.
        QTest::newRow("17") << 0 << 17 << "Wave1 Right Pan" << 2100 << 0x00002 << 0 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        QTest::newRow("27") << 0 << 27 << "S/PDIF In Right Pan" << 2105 << 0x90002 << 5 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        QTest::newRow("29") << 0 << 29 << "Input1 Right Pan" << 2106 << 0x50002 << 6 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        QTest::newRow("30") << 0 << 30 << "Input2 Left Volume" << 1007 << 0x60001 << 7 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("33") << 0 << 33 << "Input2 Right Pan" << 2107 << 0x60002 << 7 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        QTest::newRow("34") << 0 << 34 << "Input3 Left Volume" << 1008 << 0x70001 << 8 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        // The left volumes of Input3 and Input4 stand next to each other, ahead of Input3's right
        // volume, whereas the pans further down go strip by strip. The distance between a left
        // fader and its right partner therefore varies.
        QTest::newRow("35") << 0 << 35 << "Input4 Left Volume" << 1009 << 0x80001 << 9 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("36") << 0 << 36 << "Input3 Right Volume" << 2008 << 0x70002 << 8 << QPoint(30, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("39") << 0 << 39 << "Input3 Right Pan" << 2108 << 0x70002 << 8 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        QTest::newRow("40") << 0 << 40 << "Input4 Left Pan" << 1109 << 0x80001 << 9 << QPoint(3, 33) << 201 << 0 << 270 << 287;
        QTest::newRow("41") << 0 << 41 << "Input4 Right Pan" << 2109 << 0x80002 << 9 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        // Entries 30 to 33 change their name for kind 6 but keep identifier, code and place, so
        // the handlers treat the strip as they do Input2.
        QTest::newRow("kind 6, 30") << 6 << 30 << "Midi Left Volume" << 1007 << 0x60001 << 7 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("kind 6, 31") << 6 << 31 << "Midi Right Volume" << 2007 << 0x60002 << 7 << QPoint(30, 75) << 145 << 144 << 271 << 286;
        QTest::newRow("kind 6, 32") << 6 << 32 << "Midi Left Pan" << 1107 << 0x60001 << 7 << QPoint(3, 33) << 201 << 0 << 270 << 287;
        QTest::newRow("kind 6, 33") << 6 << 33 << "Midi Right Pan" << 2107 << 0x60002 << 7 << QPoint(26, 33) << 201 << 200 << 270 << 287;
        QTest::newRow("kind 6, 34") << 6 << 34 << "Input3 Left Volume" << 1008 << 0x70001 << 8 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        // This strip is not active on kind 2, yet its table still holds the entry. Code that walks
        // the table must therefore ask ActiveEntryCounts how far the edition goes.
        QTest::newRow("kind 2, 30") << 2 << 30 << "Input2 Left Volume" << 1007 << 0x60001 << 7 << QPoint(2, 75) << 145 << 144 << 271 << 286;
        // clang-format on
    }
    void faderTableEntries()
    {
        QFETCH(int, kind);
        QFETCH(int, entry);
        QFETCH(QString, tooltip);
        QFETCH(int, id);
        QFETCH(int, code);
        QFETCH(int, strip);
        QFETCH(QPoint, at);
        QFETCH(int, positions);
        QFETCH(int, defaultPosition);
        QFETCH(int, track);
        QFETCH(int, thumb);
        const MixerFaderEntry& e = MixerFaderTable(kind)[static_cast<std::size_t>(entry)];
        QCOMPARE(QString::fromLatin1(e.tooltip), tooltip);
        QCOMPARE(e.id, id);
        QCOMPARE(e.channelCode, code);
        QCOMPARE(e.strip, strip);
        QCOMPARE(QPoint(e.x, e.y), at);
        QCOMPARE(e.positions, positions);
        QCOMPARE(e.defaultPosition, defaultPosition);
        QCOMPARE(e.trackBitmap, track);
        QCOMPARE(e.thumbBitmap, thumb);
    }

    // What every volume fader and every pan control shares.
    void faderTableKindsAndSizes()
    {
        const auto& table = MixerFaderTable(0);
        int volumes = 0;
        for (const MixerFaderEntry& e : table) {
            QCOMPARE(e.thirdBitmap, e.trackBitmap);
            QCOMPARE(QLatin1String(e.caption), QLatin1String(""));
            // An identifier reads as side, kind and strip: 2105 is right (2), pan (1), strip 5.
            // The checks below take it apart the same way.
            QCOMPARE(e.id % 100, e.strip);
            if (e.IsVolume()) {
                ++volumes;
                QCOMPARE(e.style, 0);
                QVERIFY(e.id / 1000 == 1 || e.id / 1000 == 2);
                QCOMPARE(e.id / 100 % 10, 0);
                QCOMPARE(e.travel, 117);
                QCOMPARE(e.captionHeight, 13);
                QCOMPARE(e.areaHeight, 116);
            } else {
                QVERIFY(e.IsPan());
                QCOMPARE(e.style, 1);
                QCOMPARE(e.id / 100 % 10, 1);
                QCOMPARE(e.travel, 12);
                QCOMPARE(e.captionHeight, 9);
                QCOMPARE(e.areaHeight, -1);
            }
            // Side in the identifier and side in the code have to agree, or a right-hand control
            // would drive the left channel.
            QCOMPARE(e.channelCode % 65536, e.id / 1000);
        }
        // Eleven strips with two sides each, the master included. The remaining 20 entries are
        // pans, which the master does not have.
        QCOMPARE(volumes, 22);
        // Card kind 6 renames the Input2 strip and nothing else.
        const auto& kind6 = MixerFaderTable(6);
        for (std::size_t i = 0; i < table.size(); ++i) {
            QCOMPARE(kind6[i].id, table[i].id);
            QCOMPARE(kind6[i].channelCode, table[i].channelCode);
            if (i < 30 || i > 33)
                QCOMPARE(QLatin1String(kind6[i].tooltip), QLatin1String(table[i].tooltip));
        }
    }

    // Each row moves a fader to position 10, meaning 10 dB down, which is sent as 20 half
    // decibels. With ganging on, the moved side is written first and its partner second.
    void volumeGanging_data()
    {
        QTest::addColumn<int>("volBoth");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("partner"); // fader entry set to -m, or -1
        QTest::newRow("ganged, Wave1 left")
            << 1 << 1000 << QStringList{"_SetVolume 1 20 -> 1", "_SetVolume 2 20 -> 1"} << 9;
        QTest::newRow("ganged, master right")
            << 1 << 2011 << QStringList{"_SetVolume 655362 20 -> 1", "_SetVolume 655361 20 -> 1"}
            << 0;
        // Input3 right is entry 36 and its partner is 34, two entries back. Wave1's pair, 1 and 9,
        // lies eight apart, so a fixed offset would pick the wrong fader here.
        QTest::newRow("ganged, Input3 right")
            << 1 << 2008 << QStringList{"_SetVolume 458754 20 -> 1", "_SetVolume 458753 20 -> 1"}
            << 34;
        QTest::newRow("not ganged") << 0 << 1000 << QStringList{"_SetVolume 1 20 -> 1"} << -1;
        // Strip 5 has to lead to channel 9: 9 * 65536 + 2 is 589826.
        QTest::newRow("not ganged, right")
            << 0 << 2005 << QStringList{"_SetVolume 589826 20 -> 1"} << -1;
    }
    void volumeGanging()
    {
        QFETCH(int, volBoth);
        QFETCH(int, id);
        QFETCH(QStringList, calls);
        QFETCH(int, partner);
        MixerFixture f;
        f.model.volBoth = volBoth;
        f.model.OnVolumeMoved(id, 10);
        QCOMPARE(Setters(f.card), calls);
        if (partner < 0) {
            QVERIFY(f.controls.asked.isEmpty());
        } else {
            // The partner is the one fader the model sets. The moved one gets no request, since it
            // already stands where it was dragged.
            QCOMPARE(f.controls.asked.keys(), QList<int>{partner});
            QCOMPARE(f.controls.asked.value(partner), -10);
        }
    }

    // Ganging is switched on for each row, and still one side alone is sent. The card's pan is the
    // position less 100: 150 becomes 50 and 0 becomes -100.
    void pansAreNeverGanged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Wave1 left") << 0 << 1100 << 150 << QStringList{"_SetPan 1 50 -> 1"};
        QTest::newRow("S/PDIF In right")
            << 0 << 2105 << 0 << QStringList{"_SetPan 589826 -100 -> 1"};
        QTest::newRow("kind 6, Midi right")
            << 6 << 2107 << 100 << QStringList{"_SetPan 393218 0 -> 1"};
        // The identifier is in kind 2's table but past its active entries, so the move is dropped.
        // The row above shows the same identifier at work on kind 6.
        QTest::newRow("kind 2 has no Input2") << 2 << 2107 << 100 << QStringList{};
    }
    void pansAreNeverGanged()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(int, position);
        QFETCH(QStringList, calls);
        MixerFixture f(kind);
        f.model.volBoth = 1;
        f.model.OnPanMoved(id, position);
        QCOMPARE(Setters(f.card), calls);
        // A pan move asks nothing of the controls, as there is no partner to bring along.
        QVERIFY(f.controls.log.isEmpty());
    }

    // The presses switch mutes off because a fresh card has them on, so the change is a real one.
    // The master has no partner, and ganging adds no second call for it.
    void muteGanging_data()
    {
        QTest::addColumn<int>("volBoth");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("ganged") << 1 << 4001
                                << QStringList{"_SetMute 65538 0 -> 1", "_SetMute 65537 0 -> 1"};
        QTest::newRow("not ganged") << 0 << 4001 << QStringList{"_SetMute 65538 0 -> 1"};
        QTest::newRow("master, ganged") << 1 << 3011 << QStringList{"_SetMute 655363 0 -> 1"};
    }
    void muteGanging()
    {
        QFETCH(int, volBoth);
        QFETCH(int, id);
        QFETCH(QStringList, calls);
        MixerFixture f;
        f.model.volBoth = volBoth;
        f.model.OnMutePressed(id, 0);
        QCOMPARE(Setters(f.card), calls);
        // The press ends by showing every button as the card has it.
        QCOMPARE(f.controls.buttons.size(), 41);
        for (int i = 0; i < 41; ++i) {
            const MixerButtonEntry& e = MixerButtonTable()[static_cast<std::size_t>(i)];
            const int state = e.IsMute() ? f.Api().GetMuteState(e.channelCode)
                                         : f.Api().GetSoloState(e.channelCode);
            QCOMPARE(f.controls.buttons.value(i), state);
        }
    }

    // Kind 2 ends at strip 6, so strips 7, 8 and 9 must be refused. Ganging is on to show that no
    // partner is written either. A refused solo must leave the count alone, since a count other
    // than 0 would lock the mutes.
    void identifiersOfMissingStripsAreNotActedOn()
    {
        MixerFixture f(2);
        f.model.volBoth = 1;
        f.model.OnVolumeMoved(1008, 10);
        f.model.OnVolumeMoved(2007, 10);
        f.model.OnMutePressed(3007, 0);
        f.model.OnSoloPressed(6009, 1);
        QCOMPARE(Setters(f.card), QStringList{});
        QCOMPARE(f.model.m_nSolo, 0);
    }

    void buttonsShowTheCardUntilTheCardChanges()
    {
        // The first and the last active button of an edition with fewer
        // buttons than the table.
        MixerFixture f(2);
        QVERIFY(!f.model.ButtonsShowCard()); // nothing shown yet
        f.model.RefreshButtons();
        QVERIFY(f.model.ButtonsShowCard());
        // Entries 0 and 28 are the two ends of the active range, a mute and a solo. A comparison
        // that started one late or stopped one early would miss one of them.
        for (int entry : {0, f.model.ActiveButtons() - 1}) {
            const mixer::MixerButtonEntry& button = mixer::MixerButtonTable()[std::size_t(entry)];
            // Takes the opposite of what the panel shows, so the write is certain to cause a
            // mismatch. It goes straight to the card, past the model, like a change made outside
            // the panel.
            const int state = f.controls.buttons.value(entry) != 0 ? 0 : 1;
            if (button.IsMute())
                f.Api().SetMute(button.channelCode, state);
            else
                f.Api().SetSoloState(button.channelCode, state);
            QVERIFY2(!f.model.ButtonsShowCard(), qPrintable(QString::number(entry)));
            // Brings panel and card together again, so the next mismatch can come from the next
            // entry alone.
            f.model.RefreshButtons();
            QVERIFY(f.model.ButtonsShowCard());
        }
    }

    void soloLocksTheMutesAndItsReleaseRestoresThem()
    {
        MixerFixture f;
        // This has to come before the solo: the mutes are recorded as the count leaves 0, and
        // later presses on channel mutes are refused.
        f.model.OnMutePressed(3000, 0); // Wave1 left audible before the solo
        f.model.OnSoloPressed(6001, 1);
        QCOMPARE(f.model.m_nSolo, 1);
        // Entry 1 is Wave1 left, just switched to audible. Entry 0 is the master, still muted as
        // on a fresh card.
        QCOMPARE(f.model.muteSnapshot[0][1], 0);
        QCOMPARE(f.model.muteSnapshot[0][0], 1);

        // A channel mute is refused: the button goes back, the card is not told.
        f.card.Clear();
        // The controls' record is emptied as well, because the check below needs the refused press
        // to produce its first line.
        f.controls.ClearRecord();
        f.model.OnMutePressed(3000, 1);
        QCOMPARE(Setters(f.card), QStringList{});
        QCOMPARE(f.controls.log.first(), QStringLiteral("button 1 0"));
        QCOMPARE(f.controls.buttons.value(1), 0);
        // 4003 is the right mute of strip 3, entry 8. The press asks for 0, but the button must
        // return to the card's 1.
        f.model.OnMutePressed(4003, 0);
        QCOMPARE(Setters(f.card), QStringList{});
        QCOMPARE(f.controls.buttons.value(8), 1);

        // The master mute still works.
        f.model.OnMutePressed(3011, 0);
        QCOMPARE(Setters(f.card), QStringList{"_SetMute 655363 0 -> 1"});

        // Releasing the last solo brings back every mute as it was before it.
        f.card.Clear();
        f.model.OnSoloPressed(6001, 0);
        QCOMPARE(f.model.m_nSolo, 0);
        // The solo goes off first, then all 21 mutes are sent in table order. Entry 1 gets its
        // recorded 0 and the others get 1.
        QStringList expected{"_SetSoloState 65537 0 -> 1"};
        for (int i = 0; i < 41; ++i) {
            const MixerButtonEntry& e = MixerButtonTable()[static_cast<std::size_t>(i)];
            if (e.IsMute())
                expected
                    << QStringLiteral("_SetMute %1 %2 -> 1").arg(e.channelCode).arg(i == 1 ? 0 : 1);
        }
        QCOMPARE(Setters(f.card), expected);
        // The master is part of the recorded mutes too, so switching it off during the solo does
        // not last: it is muted again after the release.
        QCOMPARE(f.Api().GetMuteState(kMasterMuteCode), 1);
        QCOMPARE(f.Api().GetMuteState(1), 0);
        QCOMPARE(f.controls.buttons.value(0), 1);
        QCOMPARE(f.controls.buttons.value(1), 0);
        QCOMPARE(f.controls.buttons.value(17), 0);
    }

    // A press moves the count by one, up for state 1 and down for state 0, whether or not that
    // solo was on. Releasing a ganged pair once from each side therefore gives -2. A ganged press
    // sets two solos but counts once.
    void soloPressesAreCounted_data()
    {
        QTest::addColumn<int>("volBoth");
        QTest::addColumn<QList<QPoint>>("presses"); // (id, state)
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("soloed"); // solo entries on afterwards
        QTest::newRow("one") << 0 << QList<QPoint>{{6000, 1}} << 1 << QList<int>{15};
        QTest::newRow("ganged pair counts once")
            << 1 << QList<QPoint>{{6000, 1}} << 1 << QList<int>{15, 16};
        // 7004 is the right solo of strip 4. Solos begin at entry 15 with two per strip, so it is
        // entry 15 + 2 * 4 + 1 = 24.
        QTest::newRow("two") << 0 << QList<QPoint>{{6000, 1}, {7004, 1}} << 2 << QList<int>{15, 24};
        QTest::newRow("on and off")
            << 0 << QList<QPoint>{{6000, 1}, {6000, 0}} << 0 << QList<int>{};
        QTest::newRow("off while none counted")
            << 0 << QList<QPoint>{{6002, 0}} << -1 << QList<int>{};
        QTest::newRow("ganged off twice")
            << 1 << QList<QPoint>{{6000, 0}, {7000, 0}} << -2 << QList<int>{};
    }
    void soloPressesAreCounted()
    {
        QFETCH(int, volBoth);
        QFETCH(QList<QPoint>, presses);
        QFETCH(int, count);
        QFETCH(QList<int>, soloed);
        MixerFixture f;
        f.model.volBoth = volBoth;
        for (const QPoint& press : presses)
            f.model.OnSoloPressed(press.x(), press.y());
        QCOMPARE(f.model.m_nSolo, count);
        QCOMPARE(f.model.soloCount[0], count);
        // Solos begin at entry 15, but from entry 29 on there are mutes among them, which are
        // skipped.
        for (int i = 15; i < 41; ++i) {
            if (!MixerButtonTable()[static_cast<std::size_t>(i)].IsSolo())
                continue;
            const int on = soloed.contains(i) ? 1 : 0;
            // The snapshot has to keep up with each press, both partners included, because it is
            // what RestoreSolos later sends to the card.
            QCOMPARE(f.model.soloSnapshot[0][static_cast<std::size_t>(i)], on);
            QCOMPARE(f.controls.buttons.value(i), on);
        }
    }

    // The lock holds for a count other than 0, not just above it, and the mutes are restored when
    // the count reaches 0 from either side.
    void negativeCountLocksTheMutes()
    {
        MixerFixture f;
        // The model has not counted this solo, so releasing it takes the count from 0 to -1.
        f.Api().SetSoloState(1, 1); // set behind the panel's back
        f.card.Clear();
        f.model.OnSoloPressed(6000, 0);
        QCOMPARE(f.model.m_nSolo, -1);
        f.model.OnMutePressed(3002, 0);
        // The solo release is the only change sent; the mute press that followed it at -1 was
        // refused.
        QCOMPARE(Setters(f.card), QStringList{"_SetSoloState 1 0 -> 1"});
        // Back to 0: the mutes from before the first press return.
        f.card.Clear();
        f.model.OnSoloPressed(6000, 1);
        QCOMPARE(f.model.m_nSolo, 0);
        // One call for the solo and one for each of the 21 mutes.
        QCOMPARE(Setters(f.card).size(), 1 + 21);
    }

    // The range decides how many positions a volume fader has: 73 for range 0, down to -72 dB, and
    // 145 for range 1, down to -144 dB. A value outside the range changes what the fader shows and
    // leaves the card's volume as it is.
    void rangeChangesTheFadersNotTheCard()
    {
        MixerFixture f;
        f.model.selectRange = 1;
        f.Api().SetVolume(1, 200); // Wave1 left at -100 dB
        // Neither range used here is -1, so a callback that was not called would be noticed.
        int stored = -1;
        f.model.storeSelectRange = [&stored](int range) { stored = range; };
        f.card.Clear();
        f.model.SelectRange(0);
        QCOMPARE(Setters(f.card), QStringList{});
        QCOMPARE(f.Api().GetVolume(1), 200);
        QCOMPARE(f.model.selectRange, 0);
        QCOMPARE(stored, 0);
        int resized = 0;
        for (int i = 0; i < 42; ++i) {
            if (!MixerFaderTable(0)[static_cast<std::size_t>(i)].IsVolume()) {
                // Pan controls keep their 201 positions in either range.
                QCOMPARE(f.controls.positions.value(i), 201);
                continue;
            }
            QCOMPARE(f.controls.positions.value(i), 73);
            ++resized;
        }
        QCOMPARE(resized, 22);
        // Every fader has its new positions before the faders are read back.
        const qsizetype firstShown = f.controls.log.indexOf(QRegularExpression("fader .*"));
        QCOMPARE(f.controls.log.lastIndexOf(QRegularExpression("positions .*")), firstShown - 1);
        QCOMPARE(f.controls.asked.value(1), -100);
        // The model asks for the card's true -100, and the fader can go no lower than -72.
        // Comparing the two records tells a wrong request from a limited display.
        QCOMPARE(f.controls.shown.value(1), -72);
        QCOMPARE(f.controls.shown.value(9), -72); // the fresh card's -144 dB

        f.model.SelectRange(1);
        QCOMPARE(stored, 1);
        QCOMPARE(f.controls.positions.value(0), 145); // the master too
        // The value is whole again because the faders are set from the card, not from the -72 they
        // were showing.
        QCOMPARE(f.controls.shown.value(1), -100);
        QCOMPARE(f.controls.shown.value(16), 0);   // left pan full left
        QCOMPARE(f.controls.shown.value(17), 200); // right pan full right
    }

    void cardSwitchRestoresTheNewCardsSolos_data()
    {
        QTest::addColumn<int>("countBefore");
        QTest::addColumn<bool>("cleared");
        // A count other than 0, negative ones included, means _InitSolo goes out before the new
        // card's solos. With a count of 0 that call is left out.
        QTest::newRow("solos in force") << 2 << true;
        QTest::newRow("negative count") << -1 << true;
        QTest::newRow("none") << 0 << false;
    }
    void cardSwitchRestoresTheNewCardsSolos()
    {
        QFETCH(int, countBefore);
        QFETCH(bool, cleared);
        MixerFixture f(0, 2);
        f.model.m_nSolo = countBefore;
        // Card 1 has one solo on record: entry 17, which is Wave2 left with code 65537.
        f.model.soloCount[1] = 1;
        f.model.soloSnapshot[1][17] = 1;
        // The current card must be changed before OnCardSelected, which picks up the count and the
        // snapshot of whichever card is current.
        f.cards.currentCard = 1;
        f.model.OnCardSelected();
        QCOMPARE(f.model.m_nSolo, 1);
        const QStringList calls = Setters(f.card);
        // The 20 solos are sent whether on or off, so a solo left on in the card is also switched
        // off.
        QCOMPARE(calls.size(), 20 + (cleared ? 1 : 0));
        QCOMPARE(calls.first() == QStringLiteral("_InitSolo -> 1"), cleared);
        QVERIFY(calls.contains(QStringLiteral("_SetSoloState 65537 1 -> 1")));
        // Faders first, buttons last.
        const QStringList all = f.card.Calls();
        QVERIFY(all.first().startsWith(QStringLiteral("_GetVolume ")));
        // The last button, entry 40, is a solo, so a refresh in table order ends by reading a solo
        // state.
        QVERIFY(all.last().startsWith(QStringLiteral("_GetSoloState ")));
        QCOMPARE(f.controls.buttons.value(17), 1);
    }

    void restoreSolosSendsTheSnapshotOfTheCurrentCard()
    {
        // Built without the fixture and with no controls attached: restoring needs nothing beyond
        // the card, the context and the stored solos.
        testsupport::RecordingCard card(2);
        card::CardContext cards;
        cards.cardCount = 2;
        cards.currentCard = 1;
        MixerModel model(card.Api(), cards);
        model.soloCount[1] = 3;
        model.soloSnapshot[1][15] = 1;
        // Belongs to card 0 and must not be sent. Had its snapshot been used, the first call below
        // would carry 0 and the second 1.
        model.soloSnapshot[0][16] = 1;
        model.RestoreSolos();
        // The count is taken as stored and not worked out from the snapshot, which has a single
        // solo on.
        QCOMPARE(model.m_nSolo, 3);
        const QStringList solos = card.CallsNamed({"_SetSoloState"});
        QCOMPARE(solos.size(), 20);
        QCOMPARE(solos.first(), QStringLiteral("_SetSoloState 1 1 -> 1"));
        QCOMPARE(solos.at(1), QStringLiteral("_SetSoloState 2 0 -> 1"));
    }
};

QTEST_GUILESS_MAIN(TestMixerModel)
#include "TestMixerModel.moc"
