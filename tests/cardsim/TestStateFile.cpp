/*
 * Checks that the simulator's state outlives a restart and that damaged state files do no more
 * harm than losing their bad lines. The tests change cards through the simulator's calls or write
 * the file by hand, call Restart to make the simulator read it again, and then compare getters,
 * the parsed file or its raw bytes. All of them share the one state file at StatePath(), which
 * init resets to two fresh cards before each test and each data row. A file written by hand must
 * therefore be in place before Restart.
 */
#include "cardsim/StateFile.h"
#include "tests/cardsim/SimFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace cardsimtest;
namespace sim = quillonsim;

namespace {

// The machine as the state file holds it now.
sim::Machine SavedMachine(int cards)
{
    // Parses the file separately from the running simulator, so a value that lives only in memory
    // shows up as missing.
    return sim::LoadStateFile(StatePath().toStdString(), cards);
}

// Leaves card 1 of two cards changed in every kind of value and addressed.
void ChangeEverything()
{
    // The card is chosen first because the setters below act on the addressed card; card 0 must
    // stay fresh for everyValueIsSaved.
    sim::WFSetCardNumber(1);
    // The first argument packs the channel in the high word and the side, counted from 1, in the
    // low word: 0x30002 ends up in volume[3][1].
    sim::SetVolume(0x30002, 17);
    sim::SetPan(0x60001, 33);
    sim::SetMute(0x90002, 0);
    sim::SetSoloState(0x10001, 1);
    // Side 3 stands for both sides: on channel 10 it clears masterBothMute, and mute[10][0] reads
    // 0 as well.
    sim::SetMute(0xA0003, 0);
    sim::WFSetOutPort34Src(6);
    sim::WFSetSpdifOutSrc(-9);
    sim::WFRouter(6);
    // Box and channel count from 1 in the call and from 0 in the state, so this sets
    // boxChannels[1][2].
    sim::WFSetBoxCh(2, 3, 1);
    sim::WFSetBoxMidiCh(4, 1, 0);
    sim::WFSetDARear(1);
    sim::WFSetSPDIF(1);
    sim::SetSysClock(2);
    sim::SetInternalClkSampleRate(88200);
    sim::SetRateLocked(1);
    sim::SetWaveDrvGang(1);
    sim::SetAsioBufLatency(2048);
    sim::SetOutput(3);
    // The value comes first and the address second: the state holds 255 under key 247.
    sim::WriteGPIO(255, 247);
}

} // namespace

class TestStateFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { StartFresh(2); }

    void stateSurvivesRestart();
    void everyValueIsSaved();
    void cardCountComesFromConfiguration();
    void unreadableFileGivesFreshCard_data();
    void unreadableFileGivesFreshCard();
    void badLinesAreSkipped_data();
    void badLinesAreSkipped();
    void onlyChangesWriteTheFile();
    void emptyPathKeepsStateInMemory();
    void boxesBeyondFiveAreIgnored();
};

void TestStateFile::stateSurvivesRestart()
{
    ChangeEverything();
    const QByteArray before = testsupport::ReadFile(StatePath());
    QVERIFY(before.startsWith("QuillonSimState 1\n"));

    Restart(2);
    // Still on card 1, as the card was left.
    QCOMPARE(sim::GetVolume(0x30002), 17);
    QCOMPARE(sim::GetPan(0x60001), 33);
    QCOMPARE(sim::GetMuteState(0x90002), 0);
    QCOMPARE(sim::GetSoloState(0x10001), 1);
    QCOMPARE(sim::GetMuteState(0xA0003), 0);
    QCOMPARE(sim::WFGetOutPort34Src(), 6);
    QCOMPARE(sim::WFGetSpdifOutSrc(), -9);
    QCOMPARE(sim::iClockSource(), 2);
    QCOMPARE(sim::GetRateLocked(), 1);
    QCOMPARE(sim::GetASIOLatency(), 2048);

    // A change and its undoing write the same state again: nothing was lost.
    sim::SetVolume(0x30002, 18);
    // The detour over 18 is needed: setting 17 at once would change nothing and so write nothing,
    // and the comparison would only see the old file again.
    sim::SetVolume(0x30002, 17);
    QCOMPARE(testsupport::ReadFile(StatePath()), before);
}

void TestStateFile::everyValueIsSaved()
{
    ChangeEverything();
    const sim::Machine saved = SavedMachine(2);
    QCOMPARE(saved.currentCard, 1);
    // Card 0 was never addressed, so it must equal a default state; a setter that wrote to the
    // wrong card would show here.
    QVERIFY(saved.cards[0] == sim::CardState());

    const sim::CardState& card = saved.cards[1];
    QCOMPARE(card.volume[3][1], 17);
    QCOMPARE(card.pan[6][0], 33);
    QCOMPARE(card.mute[9][1], 0);
    QCOMPARE(card.solo[1][0], 1);
    QCOMPARE(card.masterBothMute, 0);
    QCOMPARE(card.mute[10][0], 0);
    QCOMPARE(card.sources[1], 6);
    QCOMPARE(card.sources[4], -9);
    QCOMPARE(card.routerMode, 6);
    QCOMPARE(card.boxChannels[1][2], 1);
    QCOMPARE(card.boxMidi[3][0], 1);
    QCOMPARE(card.boxMidi[3][1], 0);
    QCOMPARE(card.daRear, 1);
    QCOMPARE(card.spdif, 1);
    QCOMPARE(card.clockSource, 2);
    QCOMPARE(card.internalRate, 88200);
    QCOMPARE(card.rateLocked, 1);
    QCOMPARE(card.waveDriverGang, 1);
    QCOMPARE(card.asioLatency, 2048);
    QCOMPARE(card.speakerOutput, 3);
    QCOMPARE(card.gpio.at(247), 255);
}

void TestStateFile::cardCountComesFromConfiguration()
{
    ChangeEverything();
    // Card 0 gets a volume of its own, then card 1 is addressed again, so that the one-card
    // restart finds a current card that no longer exists.
    sim::WFSetCardNumber(0);
    sim::SetVolume(0x00001, 5);
    sim::WFSetCardNumber(1);

    // One card: the file's second card is ignored and card 0 is addressed.
    Restart(1);
    QCOMPARE(sim::WFGetTotalCardNumber(), 1);
    QCOMPARE(sim::GetVolume(0x00001), 5);
    // ChangeEverything set card 1's clock to 2, so reading 1 shows that card 0 answers.
    QCOMPARE(sim::iClockSource(), 1);

    // Three cards: the first two as saved, the third fresh.
    StartFresh(2);
    ChangeEverything();
    Restart(3);
    QCOMPARE(sim::WFGetTotalCardNumber(), 3);
    QCOMPARE(sim::GetVolume(0x30002), 17);
    // Card 2 has no lines in the file, so after it is addressed it shows the fresh values, volume
    // 288 and clock source 1.
    QCOMPARE(sim::WFSetCardNumber(2), 1);
    QCOMPARE(sim::GetVolume(0x30002), 288);
    QCOMPARE(sim::iClockSource(), 1);
}

void TestStateFile::unreadableFileGivesFreshCard_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    // The explicit length of 13 keeps the zero byte in the fourth place; without it the text would
    // end there.
    QTest::newRow("random bytes") << QByteArray("\x01\xff\xfe\x00garbage\n\x80", 13);
    QTest::newRow("no header") << QByteArray("card 0 volume 0 1 10\ncard 0 clock 2\n");
    QTest::newRow("other version") << QByteArray("QuillonSimState 2\ncard 0 volume 0 1 10\n");
    // A header further down does not count: the clock line after it is ignored too, and the source
    // stays 1.
    QTest::newRow("header not first")
        << QByteArray("card 0 volume 0 1 10\nQuillonSimState 1\ncard 0 clock 2\n");
}

void TestStateFile::unreadableFileGivesFreshCard()
{
    QFETCH(QByteArray, contents);
    testsupport::WriteFile(StatePath(), contents);
    Restart(1);
    QCOMPARE(sim::GetVolume(0x00001), 288);
    QCOMPARE(sim::GetMuteState(0x00001), 1);
    QCOMPARE(sim::iClockSource(), 1);
    QCOMPARE(sim::GetASIOLatency(), 256);
}

void TestStateFile::badLinesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<int>("expected");

    // The plus turns the captureless lambda into a plain function pointer. For a rejected line the
    // expected value is the fresh one, here 288.
    const Getter volume = +[] { return sim::GetVolume(0x00001); };
    QTest::newRow("good volume") << QByteArray("card 0 volume 0 1 10") << volume << 10;
    QTest::newRow("good line with CRLF") << QByteArray("card 0 volume 0 1 10\r") << volume << 10;
    QTest::newRow("volume out of range") << QByteArray("card 0 volume 0 1 289") << volume << 288;
    QTest::newRow("side 3") << QByteArray("card 0 volume 0 3 10")
                            << Getter(+[] { return sim::GetVolume(0x00002); }) << 288;
    QTest::newRow("channel 11") << QByteArray("card 0 volume 11 1 10") << volume << 288;
    QTest::newRow("card beyond the machine") << QByteArray("card 1 volume 0 1 10") << volume << 288;
    QTest::newRow("number with trailing text")
        << QByteArray("card 0 volume 0 1 10x") << volume << 288;
    QTest::newRow("extra value") << QByteArray("card 0 volume 0 1 10 4") << volume << 288;
    // 99999999999 does not fit a 32-bit integer; the line must be dropped, not cut down to some
    // other volume.
    QTest::newRow("huge number") << QByteArray("card 0 volume 0 1 99999999999") << volume << 288;
    QTest::newRow("unknown key") << QByteArray("card 0 loudness 0 1 10") << volume << 288;
    QTest::newRow("pan beyond full right")
        << QByteArray("card 0 pan 0 2 101") << Getter(+[] { return sim::GetPan(0x00002); }) << 100;
    QTest::newRow("mute 2") << QByteArray("card 0 mute 0 1 2")
                            << Getter(+[] { return sim::GetMuteState(0x00001); }) << 1;
    QTest::newRow("latency not in the list")
        << QByteArray("card 0 latency 300") << Getter(sim::GetASIOLatency) << 256;
    QTest::newRow("rate not offered") << QByteArray("card 0 rate 12000")
                                      << Getter(+[] { return sim::iCodecSampleRate(0); }) << 48000;
    QTest::newRow("clock 3") << QByteArray("card 0 clock 3") << Getter(sim::iClockSource) << 1;
    // Sources are not checked against a range, unlike volume or pan, so even -3 comes back
    // unchanged.
    QTest::newRow("source kept as given")
        << QByteArray("card 0 source out78 -3") << Getter(sim::WFGetOutPort78Src) << -3;
    QTest::newRow("unknown output")
        << QByteArray("card 0 source out90 3") << Getter(sim::WFGetOutPort78Src) << 0;
    QTest::newRow("binary noise") << QByteArray("\xff\xfe card 0 clock 2")
                                  << Getter(sim::iClockSource) << 1;
}

// Each line among others that are good: the bad one leaves its value fresh.
void TestStateFile::badLinesAreSkipped()
{
    QFETCH(QByteArray, line);
    QFETCH(Getter, get);
    QFETCH(int, expected);
    // The blank line must be passed over, and the good lines before and after the tested one prove
    // that reading goes on past a bad line.
    testsupport::WriteFile(StatePath(),
                           "QuillonSimState 1\n\ncard 0 pan 5 1 7\n" + line + "\ncard 0 gang 1\n");
    Restart(1);
    QCOMPARE(get(), expected);
    QCOMPARE(sim::GetPan(0x50001), 7);
    QCOMPARE(sim::GetWaveDrvGang(), 1);
}

void TestStateFile::onlyChangesWriteTheFile()
{
    int32_t meters[24];
    sim::GetVolume(0x00001);
    sim::GetPeakMeter(meters, sizeof meters);
    sim::SetVolume(0x00001, 288); // the value it already has
    sim::SetSysClock(5);          // refused
    // Reads, a value set to what it already is and a refused clock leave no file behind, since
    // none of them changes the state.
    QVERIFY(!QFileInfo::exists(StatePath()));

    sim::SetVolume(0x00001, 100);
    QVERIFY(QFileInfo::exists(StatePath()));
    // The temporary file was renamed over the state file: nothing else is left.
    const QStringList files = QFileInfo(StatePath()).dir().entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{QFileInfo(StatePath()).fileName()});
}

void TestStateFile::emptyPathKeepsStateInMemory()
{
    // The default options carry no state path, so the change below is held in memory and the
    // folder stays empty.
    sim::Options options;
    options.cards = 1;
    sim::Configure(options);
    sim::SetVolume(0x00001, 100);
    QCOMPARE(sim::GetVolume(0x00001), 100);
    QVERIFY(QFileInfo(StatePath()).dir().entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestStateFile::boxesBeyondFiveAreIgnored()
{
    sim::WFSetCardNumber(0);
    // Box 6, channel 5 and box 0 lie just outside the ranges. The calls still return 1, so only
    // the saved state shows they were ignored.
    QCOMPARE(sim::WFSetBoxCh(6, 1, 1), 1);
    QCOMPARE(sim::WFSetBoxCh(1, 5, 1), 1);
    QCOMPARE(sim::WFSetBoxMidiCh(0, 1, 1), 1);
    // Box 5, channel 4 is the last valid pair and lands in boxChannels[4][3], the single
    // difference from a default card.
    QCOMPARE(sim::WFSetBoxCh(5, 4, 1), 1);
    sim::CardState expected;
    expected.boxChannels[4][3] = 1;
    QVERIFY(SavedMachine(2).cards[0] == expected);
}

QTEST_GUILESS_MAIN(TestStateFile)
#include "TestStateFile.moc"
