/*
 * Tests the simulated card's meters, from the signal over time to the numbers a caller reads. Some
 * tests build a CardState and pass the time in, which makes the levels exactly predictable; the
 * others change the configured card through the library's calls and read its meters at the current
 * moment. Both use 24 positions: channel * 2 + side for channels 0 to 9, then 20 and 21 for the
 * master and 22 and 23 for the S/PDIF input. Sides count from 0 in CardState but from 1 in the
 * codes passed to calls.
 */
#include "cardsim/Meters.h"
#include "tests/cardsim/SimFixture.h"

#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace cardsimtest;
namespace sim = quillonsim;

namespace {

using Buffer = std::array<int32_t, 24>;

// A card with every channel open at 0 dB.
sim::CardState OpenCard()
{
    sim::CardState card;
    // The volume field holds attenuation in half decibels, so 0 means 0 dB. The master has a
    // further mute flag of its own, cleared below; solo stays at its default.
    card.volume = sim::FilledPerSide(0, 0);
    card.mute = sim::FilledPerSide(0, 0);
    card.masterBothMute = 0;
    return card;
}

// Moments close enough together to follow every channel's swing, over
// several minutes of the signal.
std::vector<double> Moments()
{
    std::vector<double> moments;
    for (int i = 0; i < 1000; ++i)
        moments.push_back(i * 0.29);
    return moments;
}

// The size is passed in bytes, 96 for 24 values. Unwritten positions stay at -1000 and a failed
// call gives -2000 throughout; both lie outside any valid decibel or byte value, so the callers'
// checks fail on them.
Buffer ReadMeters(int32_t (*read)(int32_t*, int32_t))
{
    Buffer buffer;
    buffer.fill(-1000);
    if (read(buffer.data(), sizeof buffer) != 1)
        buffer.fill(-2000);
    return buffer;
}

void OpenChannelOnCard(int channel, int side)
{
    // Channel 3, side 1 gives 0x30001, which is meter position 3 * 2 + 1 - 1 = 6.
    const int32_t code = channel * 65536 + side;
    sim::SetVolume(code, 0);
    sim::SetMute(code, 0);
}

} // namespace

class TestMeters : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from freshly powered cards, as volume, mute and solo set through the
    // library would otherwise carry over.
    void init() { StartFresh(1); }

    void signalMovesWithinItsRange();
    void levelFollowsAttenuation();
    void muteSilencesChannel();
    void soloSilencesTheOthers();
    void masterFollowsLoudestChannel();
    void spdifActivityIgnoresTheMixer();
    void meterByte_data();
    void meterByte();
    void freshCardMetersAreSilent();
    void openChannelMovesItsMeter();
    void peakMeter2StaysInRange();
    void bufferSize_data();
    void bufferSize();
};

void TestMeters::signalMovesWithinItsRange()
{
    for (int channel = 0; channel < 10; ++channel) {
        for (int side = 0; side < 2; ++side) {
            // Both start outside the allowed range on the far side, so the first sample replaces
            // them.
            double low = 0;
            double high = -100;
            for (double t : Moments()) {
                const double level = sim::SignalLevel(channel, side, t);
                low = std::min(low, level);
                high = std::max(high, level);
            }
            QVERIFY2(low >= -30 && high <= -3, qPrintable(QString::number(channel)));
            // It really moves: a meter that stood still would not show the mixer act.
            QVERIFY2(high - low > 10, qPrintable(QString::number(channel)));
        }
    }
    // The two sines of each channel's programme, at any hour of the clock.
    for (const double start : {0.0, 3600.0, 1e6})
        for (double t : Moments()) {
            t += start;
            // Channel 4, side 1 has periods of 4.11 and 12.3 seconds. The weights 0.6 and 0.4 add
            // up to 1, so the mix stays between -1 and 1.
            const double mix = 0.6 * std::sin(2 * std::numbers::pi * t / (2.3 + 0.41 * 4 + 0.17)) +
                               0.4 * std::sin(2 * std::numbers::pi * t / (7.1 + 1.3 * 4) + 0.9 + 4);
            // Maps a mix of -1 to the lowest signal level and 1 to the highest.
            const double expected = (sim::kSignalLowDb + sim::kSignalHighDb) / 2 +
                                    (sim::kSignalHighDb - sim::kSignalLowDb) / 2 * mix;
            QVERIFY2(std::abs(sim::SignalLevel(4, 1, t) - expected) < 1e-3,
                     qPrintable(QString::number(t)));
        }
}

void TestMeters::levelFollowsAttenuation()
{
    sim::CardState card = OpenCard();
    for (double t : Moments()) {
        // Higher than any level, so the first comparison holds.
        double previous = 1;
        for (int32_t attenuation = 0; attenuation <= 288; attenuation += 4) {
            card.volume[6][1] = attenuation;
            // Position 13 is channel 6, side 1. With a signal of -10 dB, attenuation 20 gives -20
            // dB, while 100 would give -60 and is held at the floor of -48.
            const double level = sim::CardMeterLevels(card, t)[13];
            const double expected = std::max(-48.0, sim::SignalLevel(6, 1, t) - attenuation / 2.0);
            QCOMPARE(level, expected);
            QVERIFY(level <= previous);
            previous = level;
        }
        // The last step, 288, takes off 144 dB, which pushes even the loudest signal to the floor.
        QCOMPARE(previous, -48.0);
    }
}

void TestMeters::muteSilencesChannel()
{
    sim::CardState card = OpenCard();
    card.mute[2][0] = 1;
    for (double t : Moments()) {
        const sim::MeterLevels levels = sim::CardMeterLevels(card, t);
        // Channel 2 owns positions 4 and 5. Muting one side must leave the other audible.
        QCOMPARE(levels[4], -48.0);
        QVERIFY(levels[5] > -48.0);
    }
}

void TestMeters::soloSilencesTheOthers()
{
    sim::CardState card = OpenCard();
    // Solo counts per side: position 14 is heard while position 15, the other side of the same
    // channel, falls silent.
    card.solo[7][0] = 1;
    card.solo[1][1] = 1;
    card.mute[1][1] = 1; // muted and soloed stays silent
    for (double t : Moments()) {
        const sim::MeterLevels levels = sim::CardMeterLevels(card, t);
        for (int i = 0; i < 20; ++i) {
            if (i == 14)
                QCOMPARE(levels[14], sim::SignalLevel(7, 0, t));
            else
                QCOMPARE(levels[std::size_t(i)], -48.0);
        }
        // The left master follows the one audible channel. The right master is silent because the
        // only solo on that side is also muted.
        QCOMPARE(levels[20], levels[14]);
        QCOMPARE(levels[21], -48.0);
    }
}

void TestMeters::masterFollowsLoudestChannel()
{
    sim::CardState card = OpenCard();
    // 12 half decibels, so the left master sits 6 dB below its loudest channel.
    card.volume[10][0] = 12;
    card.mute[10][1] = 1;
    for (double t : Moments()) {
        const sim::MeterLevels levels = sim::CardMeterLevels(card, t);
        double loudest = -48;
        // Even positions only: the left master must not pick up the right side.
        for (int channel = 0; channel < 10; ++channel)
            loudest = std::max(loudest, levels[std::size_t(channel * 2)]);
        QCOMPARE(levels[20], loudest - 6);
        QCOMPARE(levels[21], -48.0);
    }
}

void TestMeters::spdifActivityIgnoresTheMixer()
{
    // On a default card channel 9 is silent in the mixer, position 18, while positions 22 and 23
    // show the same channel's signal untouched.
    const sim::CardState fresh;
    for (double t : Moments()) {
        const sim::MeterLevels levels = sim::CardMeterLevels(fresh, t);
        QCOMPARE(levels[18], -48.0);
        QCOMPARE(levels[22], sim::SignalLevel(9, 0, t));
        QCOMPARE(levels[23], sim::SignalLevel(9, 1, t));
    }
}

void TestMeters::meterByte_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("db");
    QTest::addColumn<int>("byte");
    // The byte scales -48..0 dB to 0..255 and rounds: -24 dB gives 127.5, so 128. It is taken from
    // the exact level and not the rounded decibels: -12.6 gives 188, whereas -13 would give 186.
    // Levels outside the range are clamped first.
    QTest::newRow("silence") << -48.0 << -48 << 0;
    QTest::newRow("full scale") << 0.0 << 0 << 255;
    QTest::newRow("half way") << -24.0 << -24 << 128;
    QTest::newRow("one dB up") << -47.0 << -47 << 5;
    QTest::newRow("rounded") << -12.6 << -13 << 188;
    QTest::newRow("below silence") << -60.0 << -48 << 0;
    QTest::newRow("above full scale") << 3.0 << 0 << 255;
}

void TestMeters::meterByte()
{
    QFETCH(double, level);
    QFETCH(int, db);
    QFETCH(int, byte);
    QCOMPARE(sim::MeterDb(level), db);
    QCOMPARE(sim::MeterByte(level), byte);
}

void TestMeters::freshCardMetersAreSilent()
{
    const Buffer db = ReadMeters(sim::GetPeakMeter);
    const Buffer bytes = ReadMeters(sim::GetPeakMeter2);
    // Stops before positions 22 and 23, which belong to the S/PDIF input.
    for (int i = 0; i < 22; ++i) {
        QCOMPARE(db[std::size_t(i)], -48);
        QCOMPARE(bytes[std::size_t(i)], 0);
    }
    // The S/PDIF input is live whatever the mixer does.
    QVERIFY(db[22] >= -30 && db[22] <= -3);
}

void TestMeters::openChannelMovesItsMeter()
{
    OpenChannelOnCard(3, 1);
    Buffer db = ReadMeters(sim::GetPeakMeter);
    QVERIFY(db[6] >= -30 && db[6] <= -3);
    QCOMPARE(db[7], -48);
    QCOMPARE(db[20], -48); // the master is still muted

    // Code 0xA0003 is channel 10 with side 3. Clearing that mute and setting the volume of side 1
    // is enough to open position 20.
    sim::SetMute(0xA0003, 0);
    sim::SetVolume(0xA0001, 0);
    db = ReadMeters(sim::GetPeakMeter);
    // Both values come from one read. The signal moves with time, so values from separate reads
    // could differ.
    QCOMPARE(db[20], db[6]);

    sim::SetMute(0x30001, 1);
    db = ReadMeters(sim::GetPeakMeter);
    QCOMPARE(db[6], -48);
    // No other channel is open, so the master falls silent with this one.
    QCOMPARE(db[20], -48);

    sim::SetMute(0x30001, 0);
    sim::SetVolume(0x30001, 288);
    QCOMPARE(ReadMeters(sim::GetPeakMeter)[6], -48);

    sim::SetVolume(0x30001, 0);
    // Channel 5, side 2 is position 5 * 2 + 2 - 1 = 11. Its solo must silence channel 3 although
    // that one is open again.
    OpenChannelOnCard(5, 2);
    sim::SetSoloState(0x50002, 1);
    db = ReadMeters(sim::GetPeakMeter);
    QCOMPARE(db[6], -48);
    QVERIFY(db[11] >= -30);
}

void TestMeters::peakMeter2StaysInRange()
{
    // Includes channel 10, the master, so that all 24 positions carry a signal for the minimum
    // check below.
    for (int channel = 0; channel <= 10; ++channel) {
        OpenChannelOnCard(channel, 1);
        OpenChannelOnCard(channel, 2);
    }
    sim::SetMute(0xA0003, 0);
    const Buffer bytes = ReadMeters(sim::GetPeakMeter2);
    for (int32_t value : bytes)
        QVERIFY2(value >= 0 && value <= 255, qPrintable(QString::number(value)));
    // Every channel carries the signal of at least -30 dB.
    QVERIFY(*std::min_element(bytes.begin(), bytes.end()) >= sim::MeterByte(-30));
}

void TestMeters::bufferSize_data()
{
    // Sizes are in bytes and only whole values are written: 11 bytes hold two values of 4 bytes,
    // and the remaining 3 stay untouched. Zero and negative sizes write nothing but still succeed.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("filled");
    QTest::newRow("the whole buffer") << 96 << 24;
    QTest::newRow("two values") << 8 << 2;
    QTest::newRow("a partial value") << 11 << 2;
    QTest::newRow("larger than the meters") << 120 << 24;
    QTest::newRow("nothing") << 0 << 0;
    QTest::newRow("negative") << -4 << 0;
}

void TestMeters::bufferSize()
{
    QFETCH(int, bytes);
    QFETCH(int, filled);
    for (auto read : {sim::GetPeakMeter, sim::GetPeakMeter2}) {
        // Six slots more than there are meters, so that with 120 bytes offered a write past the
        // 24th value would be seen.
        std::array<int32_t, 30> buffer;
        buffer.fill(-999);
        QCOMPARE(read(buffer.data(), bytes), 1);
        // Checks both directions: positions below filled must have changed, and the rest must
        // still hold the marker.
        for (int i = 0; i < 30; ++i)
            QCOMPARE(buffer[std::size_t(i)] != -999, i < filled);
        // A null buffer fails for every size, including those for which nothing would be written.
        QCOMPARE(read(nullptr, bytes), 0);
    }
}

QTEST_GUILESS_MAIN(TestMeters)
#include "TestMeters.moc"
