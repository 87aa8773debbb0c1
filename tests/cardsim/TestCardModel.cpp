/*
 * Checks the state the simulated cards keep: their values when fresh, what each setter accepts,
 * and how settings stay apart between cards. The tests go through the same global calls a control
 * panel would use, with one card selected as the current one and getters and setters acting on it.
 * Each test begins with one fresh card, and those that need more start the simulator again with a
 * larger count. Setters answer 1 when they accept a value and 0 when they refuse it, and a refusal
 * must leave the old value in place.
 */
#include "tests/cardsim/SimFixture.h"

#include <QtTest>

using namespace cardsimtest;
namespace sim = quillonsim;

namespace {

// Side 1 is left and side 2 is right, so channel 3 on the left is 3 * 65536 + 1 = 196609, or
// 0x30001.
int32_t Code(int channel, int side)
{
    return channel * 65536 + side;
}

// Channel 10 is the master, and side 3 addresses left and right together.
constexpr int32_t kMasterBoth = 0xA0003;

} // namespace

class TestCardModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, so no row sees the changes of another.
    void init() { StartFresh(1); }

    void freshChannel_data();
    void freshChannel();
    void freshSetting_data();
    void freshSetting();
    void roundTrip_data();
    void roundTrip();
    void codecRateFollowsClockSource();
    void masterMuteActsOnBothSides();
    void initSoloClearsOnlyCurrentCard();
    void cardsKeepTheirOwnState();
    void cardCountIsClamped_data();
    void cardCountIsClamped();
    void busyFileRefusesClockChanges();
    void versionsAndLists();
};

// The position of a name is its channel number: 0 to 4 are the outputs, 5 to 9 the inputs and 10
// the master.
void TestCardModel::freshChannel_data()
{
    QTest::addColumn<int>("channel");
    const char* names[] = {"Wave1",  "Wave2",  "Wave3",  "Wave4",     "S/PDIF Out", "Input1",
                           "Input2", "Input3", "Input4", "S/PDIF In", "Master"};
    for (int channel = 0; channel <= 10; ++channel)
        QTest::newRow(names[channel]) << channel;
}

// A freshly powered card: fully down, muted, pans at the sides, no solo.
void TestCardModel::freshChannel()
{
    QFETCH(int, channel);
    const bool master = channel == 10;
    for (int side : {1, 2}) {
        QCOMPARE(sim::GetVolume(Code(channel, side)), 288);
        QCOMPARE(sim::GetMuteState(Code(channel, side)), 1);
        QCOMPARE(sim::GetSoloState(Code(channel, side)), 0);
        // The master has no pan and reads 0; the other channels read -100 on the left side and 100
        // on the right.
        QCOMPARE(sim::GetPan(Code(channel, side)), master ? 0 : (side == 1 ? -100 : 100));
    }
    // The code for both sides has a mute value of its own, so it is checked apart from the two
    // sides.
    if (master)
        QCOMPARE(sim::GetMuteState(kMasterBoth), 1);
}

// Functions that take an argument are wrapped in a lambda so that they fit the Getter type without
// parameters.
void TestCardModel::freshSetting_data()
{
    QTest::addColumn<Getter>("get");
    QTest::addColumn<int>("expected");
    QTest::newRow("Output 1/2 from the mixer") << Getter(sim::WFGetOutPort12Src) << 1;
    QTest::newRow("Output 3/4 own wave") << Getter(sim::WFGetOutPort34Src) << 0;
    QTest::newRow("Output 5/6 own wave") << Getter(sim::WFGetOutPort56Src) << 0;
    QTest::newRow("Output 7/8 own wave") << Getter(sim::WFGetOutPort78Src) << 0;
    QTest::newRow("S/PDIF Out from the mixer") << Getter(sim::WFGetSpdifOutSrc) << 1;
    QTest::newRow("internal clock") << Getter(sim::iClockSource) << 1;
    QTest::newRow("codec rate") << Getter(+[] { return sim::iCodecSampleRate(0); }) << 48000;
    QTest::newRow("S/PDIF input rate") << Getter(+[] { return sim::iSpdifSampleRate(0); }) << 44100;
    QTest::newRow("rate not locked") << Getter(sim::GetRateLocked) << 0;
    QTest::newRow("wave driver gang off") << Getter(sim::GetWaveDrvGang) << 0;
    QTest::newRow("ASIO latency") << Getter(sim::GetASIOLatency) << 256;
    QTest::newRow("one card") << Getter(sim::WFGetTotalCardNumber) << 1;
}

void TestCardModel::freshSetting()
{
    QFETCH(Getter, get);
    QFETCH(int, expected);
    QCOMPARE(get(), expected);
}

// Each row gives a setter, the getter that reads the same setting back, the value to set, the
// setter's answer and the value read afterwards. In the refused rows the answer is 0 and the last
// number is the fresh value.
void TestCardModel::roundTrip_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Getter>("get");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("setResult");
    QTest::addColumn<int>("expected");

    QTest::newRow("volume Wave1 left")
        << Setter(+[](int32_t v) { return sim::SetVolume(0x00001, v); })
        << Getter(+[] { return sim::GetVolume(0x00001); }) << 20 << 1 << 20;
    QTest::newRow("volume Master right at 0 dB")
        << Setter(+[](int32_t v) { return sim::SetVolume(0xA0002, v); })
        << Getter(+[] { return sim::GetVolume(0xA0002); }) << 0 << 1 << 0;
    // Volume counts attenuation from 0 to 288, so 289 is the first value past the end and the
    // fresh 288 stays.
    QTest::newRow("volume beyond fully down refused")
        << Setter(+[](int32_t v) { return sim::SetVolume(0x10001, v); })
        << Getter(+[] { return sim::GetVolume(0x10001); }) << 289 << 0 << 288;
    QTest::newRow("negative volume refused")
        << Setter(+[](int32_t v) { return sim::SetVolume(0x10001, v); })
        << Getter(+[] { return sim::GetVolume(0x10001); }) << -1 << 0 << 288;
    // Channels end at 10. Reading a channel that does not exist gives 0, not the 288 of a fresh
    // one.
    QTest::newRow("volume of channel 11 refused")
        << Setter(+[](int32_t v) { return sim::SetVolume(0xB0001, v); })
        << Getter(+[] { return sim::GetVolume(0xB0001); }) << 10 << 0 << 0;
    // The value is written with the code for both sides but read from the left one, which shows
    // that the refused call changed nothing there.
    QTest::newRow("volume on both sides refused")
        << Setter(+[](int32_t v) { return sim::SetVolume(0x30003, v); })
        << Getter(+[] { return sim::GetVolume(0x30001); }) << 10 << 0 << 288;
    // Pan may be negative on the right side too; the side does not restrict the sign.
    QTest::newRow("pan Input4 right")
        << Setter(+[](int32_t v) { return sim::SetPan(0x80002, v); })
        << Getter(+[] { return sim::GetPan(0x80002); }) << -37 << 1 << -37;
    QTest::newRow("pan beyond full right refused")
        << Setter(+[](int32_t v) { return sim::SetPan(0x80001, v); })
        << Getter(+[] { return sim::GetPan(0x80001); }) << 101 << 0 << -100;
    QTest::newRow("the master has no pan")
        << Setter(+[](int32_t v) { return sim::SetPan(0xA0001, v); })
        << Getter(+[] { return sim::GetPan(0xA0001); }) << 50 << 0 << 0;
    QTest::newRow("mute off") << Setter(+[](int32_t v) { return sim::SetMute(0x50001, v); })
                              << Getter(+[] { return sim::GetMuteState(0x50001); }) << 0 << 1 << 0;
    // The value is reduced to on or off, so 7 reads back as 1.
    QTest::newRow("solo: any nonzero is on")
        << Setter(+[](int32_t v) { return sim::SetSoloState(0x20002, v); })
        << Getter(+[] { return sim::GetSoloState(0x20002); }) << 7 << 1 << 1;
    QTest::newRow("the master has no solo")
        << Setter(+[](int32_t v) { return sim::SetSoloState(0xA0001, v); })
        << Getter(+[] { return sim::GetSoloState(0xA0001); }) << 1 << 0 << 0;
    QTest::newRow("Output 1/2 source")
        << Setter(sim::WFSetOutPort12Src) << Getter(sim::WFGetOutPort12Src) << 4 << 1 << 4;
    QTest::newRow("Output 3/4 source")
        << Setter(sim::WFSetOutPort34Src) << Getter(sim::WFGetOutPort34Src) << 8 << 1 << 8;
    QTest::newRow("Output 5/6 source")
        << Setter(sim::WFSetOutPort56Src) << Getter(sim::WFGetOutPort56Src) << 2 << 1 << 2;
    // Output sources are stored without a range check, so even -5 is accepted and comes back
    // unchanged.
    QTest::newRow("Output 7/8 source kept as given")
        << Setter(sim::WFSetOutPort78Src) << Getter(sim::WFGetOutPort78Src) << -5 << 1 << -5;
    QTest::newRow("S/PDIF Out source")
        << Setter(sim::WFSetSpdifOutSrc) << Getter(sim::WFGetSpdifOutSrc) << 7 << 1 << 7;
    QTest::newRow("S/PDIF clock") << Setter(sim::SetSysClock) << Getter(sim::iClockSource) << 2 << 1
                                  << 2;
    QTest::newRow("clock 3 refused")
        << Setter(sim::SetSysClock) << Getter(sim::iClockSource) << 3 << 0 << 1;
    QTest::newRow("internal rate 44100")
        << Setter(sim::SetInternalClkSampleRate) << Getter(+[] { return sim::iCodecSampleRate(1); })
        << 44100 << 1 << 44100;
    QTest::newRow("internal rate 22050")
        << Setter(sim::SetInternalClkSampleRate) << Getter(+[] { return sim::iCodecSampleRate(0); })
        << 22050 << 1 << 22050;
    // Only listed rates are accepted, so a number close to 44100 is refused and the rate stays at
    // 48000.
    QTest::newRow("rate 44000 refused")
        << Setter(sim::SetInternalClkSampleRate) << Getter(+[] { return sim::iCodecSampleRate(0); })
        << 44000 << 0 << 48000;
    QTest::newRow("rate locked") << Setter(sim::SetRateLocked) << Getter(sim::GetRateLocked) << 1
                                 << 1 << 1;
    // As with solo, the value is reduced to on or off: 5 reads back as 1.
    QTest::newRow("wave driver gang")
        << Setter(sim::SetWaveDrvGang) << Getter(sim::GetWaveDrvGang) << 5 << 1 << 1;
    QTest::newRow("latency 1024") << Setter(sim::SetAsioBufLatency) << Getter(sim::GetASIOLatency)
                                  << 1024 << 1 << 1024;
    QTest::newRow("latency 300 refused")
        << Setter(sim::SetAsioBufLatency) << Getter(sim::GetASIOLatency) << 300 << 0 << 256;
    // The latency list ends in two zeros when eight entries are asked for. Those are padding and
    // must not make 0 a valid latency.
    QTest::newRow("latency 0 (an unused list entry) refused")
        << Setter(sim::SetAsioBufLatency) << Getter(sim::GetASIOLatency) << 0 << 0 << 256;
}

void TestCardModel::roundTrip()
{
    QFETCH(Setter, set);
    QFETCH(Getter, get);
    QFETCH(int, value);
    QFETCH(int, setResult);
    QFETCH(int, expected);
    // On every card in turn: each starts as it was before the others changed.
    StartFresh(4);
    // The fresh value is read rather than written into each row; the loop then expects it on each
    // card before that card is changed.
    const int fresh = get();
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(sim::WFSetCardNumber(n), 1);
        QCOMPARE(get(), fresh);
        // Selecting card n and finding the fresh value above proves that the same call on the
        // earlier cards did not reach this one.
        QCOMPARE(set(value), setResult);
        QCOMPARE(get(), expected);
    }
}

// The internal rate is remembered while the S/PDIF clock is in use: the codec reports 44100 from
// the input, then 96000 again once the internal clock returns.
void TestCardModel::codecRateFollowsClockSource()
{
    QCOMPARE(sim::SetInternalClkSampleRate(96000), 1);
    QCOMPARE(sim::SetSysClock(2), 1);
    QCOMPARE(sim::iCodecSampleRate(0), 44100);
    QCOMPARE(sim::iSpdifSampleRate(0), 44100);
    QCOMPARE(sim::SetSysClock(1), 1);
    QCOMPARE(sim::iCodecSampleRate(0), 96000);
}

void TestCardModel::masterMuteActsOnBothSides()
{
    // One call with the both-sides code must change the left value, the right value and the one
    // kept for the code itself.
    QCOMPARE(sim::SetMute(kMasterBoth, 0), 1);
    QCOMPARE(sim::GetMuteState(0xA0001), 0);
    QCOMPARE(sim::GetMuteState(0xA0002), 0);
    QCOMPARE(sim::GetMuteState(kMasterBoth), 0);

    // One side muted alone: the both-sides code reads what was last set on it.
    QCOMPARE(sim::SetMute(0xA0001, 1), 1);
    QCOMPARE(sim::GetMuteState(kMasterBoth), 0);
    QCOMPARE(sim::GetMuteState(0xA0002), 0);

    // Setting both sides overrides the earlier difference between left and right.
    QCOMPARE(sim::SetMute(kMasterBoth, 1), 1);
    QCOMPARE(sim::GetMuteState(0xA0001), 1);
    QCOMPARE(sim::GetMuteState(0xA0002), 1);
    QCOMPARE(sim::GetMuteState(kMasterBoth), 1);
}

// Solo is set on card 0 and then on card 1. Clearing happens while card 1 is selected, so the solo
// on card 0 must still be there after switching back.
void TestCardModel::initSoloClearsOnlyCurrentCard()
{
    StartFresh(2);
    QCOMPARE(sim::SetSoloState(Code(3, 1), 1), 1);
    QCOMPARE(sim::WFSetCardNumber(1), 1);
    QCOMPARE(sim::SetSoloState(Code(0, 1), 1), 1);
    QCOMPARE(sim::SetSoloState(Code(9, 2), 1), 1);

    // Clears two different channels on two different sides with one call.
    QCOMPARE(sim::InitSolo(), 1);
    QCOMPARE(sim::GetSoloState(Code(0, 1)), 0);
    QCOMPARE(sim::GetSoloState(Code(9, 2)), 0);
    QCOMPARE(sim::WFSetCardNumber(0), 1);
    QCOMPARE(sim::GetSoloState(Code(3, 1)), 1);
}

void TestCardModel::cardsKeepTheirOwnState()
{
    StartFresh(3);
    QCOMPARE(sim::WFGetTotalCardNumber(), 3);
    QCOMPARE(sim::WFSetCardNumber(1), 1);
    // The answers of these setters are not checked here; the values are read back at the end of
    // the test.
    sim::SetVolume(Code(2, 1), 40);
    sim::SetPan(Code(2, 1), 10);
    sim::SetMute(Code(2, 1), 0);
    sim::WFSetOutPort56Src(5);
    sim::SetSysClock(2);
    sim::SetAsioBufLatency(64);

    // Indices outside the machine are refused; the calls stay on card 1.
    QCOMPARE(sim::WFSetCardNumber(3), 0);
    QCOMPARE(sim::WFSetCardNumber(-1), 0);
    // Only card 1 was set to 40, so this reading shows that the refused selections did not move
    // the calls to another card.
    QCOMPARE(sim::GetVolume(Code(2, 1)), 40);

    // The cards on either side of card 1 must still hold their fresh values.
    for (int other : {0, 2}) {
        QCOMPARE(sim::WFSetCardNumber(other), 1);
        QCOMPARE(sim::GetVolume(Code(2, 1)), 288);
        QCOMPARE(sim::GetPan(Code(2, 1)), -100);
        QCOMPARE(sim::GetMuteState(Code(2, 1)), 1);
        QCOMPARE(sim::WFGetOutPort56Src(), 0);
        QCOMPARE(sim::iClockSource(), 1);
        QCOMPARE(sim::GetASIOLatency(), 256);
    }

    // Returning to card 1 shows that its settings survived while other cards were selected.
    QCOMPARE(sim::WFSetCardNumber(1), 1);
    QCOMPARE(sim::GetVolume(Code(2, 1)), 40);
    QCOMPARE(sim::GetPan(Code(2, 1)), 10);
    QCOMPARE(sim::GetMuteState(Code(2, 1)), 0);
    QCOMPARE(sim::WFGetOutPort56Src(), 5);
    QCOMPARE(sim::iClockSource(), 2);
    QCOMPARE(sim::GetASIOLatency(), 64);
}

// A configured count below 1 becomes 1 and one above 4 becomes 4.
void TestCardModel::cardCountIsClamped_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("seven") << 7 << 4;
}

void TestCardModel::cardCountIsClamped()
{
    QFETCH(int, configured);
    QFETCH(int, expected);
    StartFresh(configured);
    QCOMPARE(sim::WFGetTotalCardNumber(), expected);
    // Valid indices run from 0 to the count minus 1. With 7 configured there are 4 cards, so 3 is
    // accepted and 4 is refused.
    QCOMPARE(sim::WFSetCardNumber(expected - 1), 1);
    QCOMPARE(sim::WFSetCardNumber(expected), 0);
}

void TestCardModel::busyFileRefusesClockChanges()
{
    testsupport::WriteFile(BusyPath(), "held by another program");
    QCOMPARE(sim::SetSysClock(2), 0);
    QCOMPARE(sim::iClockSource(), 1);
    // The clock source is already 1, but the call is refused all the same: the busy file is
    // checked even when nothing would change.
    QCOMPARE(sim::SetSysClock(1), 0);

    QVERIFY(QFile::remove(BusyPath()));
    QCOMPARE(sim::SetSysClock(2), 1);
    QCOMPARE(sim::iClockSource(), 2);

    // The file is looked for again on a later call, so a block can come back after a successful
    // change, and the source then stays at 2.
    testsupport::WriteFile(BusyPath(), "");
    QCOMPARE(sim::SetSysClock(1), 0);
    QCOMPARE(sim::iClockSource(), 2);
}

void TestCardModel::versionsAndLists()
{
    QVERIFY(sim::DLLGetVer() != 0);

    // Starting from -1 shows that each number is really written; the last one is 0 and could
    // otherwise pass for an untouched variable.
    int32_t version[3] = {-1, -1, -1};
    QCOMPARE(sim::GetDriverVersion(&version[0], &version[1], &version[2]), 1);
    QCOMPARE(version[0], 8);
    QCOMPARE(version[1], 1);
    QCOMPARE(version[2], 0);
    // Null pointers are allowed here, and the call still succeeds.
    QCOMPARE(sim::GetDriverVersion(nullptr, &version[1], nullptr), 1);

    int32_t list[10];
    // The filler -7 reveals which entries are written. Of ten, the first six get latencies, the
    // next two get 0, and the last two stay untouched although the length allows them.
    std::fill(std::begin(list), std::end(list), -7);
    QCOMPARE(sim::GetASIOLatencyList(list, 10), 1);
    const int32_t expected[10] = {64, 128, 256, 512, 1024, 2048, 0, 0, -7, -7};
    QVERIFY(std::equal(std::begin(list), std::end(list), std::begin(expected)));
    QCOMPARE(sim::GetASIOLatencyList(nullptr, 8), 0);

    QCOMPARE(sim::WFUpdate(), 1);
    QCOMPARE(sim::IRP_MJ_CLOSE(), 1);
}

QTEST_GUILESS_MAIN(TestCardModel)
#include "TestCardModel.moc"
