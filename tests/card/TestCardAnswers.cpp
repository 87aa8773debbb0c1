/*
 * Sets a raw answer on a recording card and compares what a caller reads through the plain table
 * with what it reads through the table from card::WithAnswersInRange. Read() maps a symbol name to
 * the matching table call, so one data-driven test covers single answers and 24-value meter
 * buffers alike. A second test wraps a table twice and expects the getters of the first wrapping
 * to stay in place.
 */
#include "card/CardAnswers.h"
#include "tests/support/RecordingCard.h"

#include <QTest>
#include <array>
#include <climits>
#include <functional>
#include <map>

namespace {

// The number packs two halves: a line in the upper 16 bits and a side in the lower, so 0 * 65536 +
// 1 is 1.
constexpr int32_t kWave1Left = 0 * 65536 + 1;

// What an operation gives the panel: its answer, or the values it wrote.
QList<int32_t> Read(const card::CardApi& api, const QByteArray& symbol)
{
    // The operation's own return value is dropped, because the answer is what it writes to the
    // buffer. The size is passed in bytes: 24 values of 4 bytes make 96.
    const auto meters = [](int32_t (*read)(int32_t*, int32_t)) {
        std::array<int32_t, 24> values{};
        read(values.data(), static_cast<int32_t>(sizeof values));
        return QList<int32_t>(values.begin(), values.end());
    };
    // Built once, on the first call, and kept for later ones. The meter entries therefore hold
    // their own copy of the local lambda, which ends with each call.
    static const std::map<QByteArray, std::function<QList<int32_t>(const card::CardApi&)>> kReads{
        {"_GetVolume",
         [](const card::CardApi& a) { return QList<int32_t>{a.GetVolume(kWave1Left)}; }},
        {"_GetPan", [](const card::CardApi& a) { return QList<int32_t>{a.GetPan(kWave1Left)}; }},
        {"_GetMuteState",
         [](const card::CardApi& a) { return QList<int32_t>{a.GetMuteState(kWave1Left)}; }},
        {"_GetSoloState",
         [](const card::CardApi& a) { return QList<int32_t>{a.GetSoloState(kWave1Left)}; }},
        {"_GetRateLocked",
         [](const card::CardApi& a) { return QList<int32_t>{a.GetRateLocked()}; }},
        {"_GetWaveDrvGang",
         [](const card::CardApi& a) { return QList<int32_t>{a.GetWaveDrvGang()}; }},
        {"_GetPeakMeter", [meters](const card::CardApi& a) { return meters(a.GetPeakMeter); }},
        {"_GetPeakMeter2", [meters](const card::CardApi& a) { return meters(a.GetPeakMeter2); }},
        {"_iCodecSampleRate",
         [](const card::CardApi& a) { return QList<int32_t>{a.iCodecSampleRate(0)}; }},
        {"_GetASIOLatency",
         [](const card::CardApi& a) { return QList<int32_t>{a.GetASIOLatency()}; }},
        {"_iClockSource", [](const card::CardApi& a) { return QList<int32_t>{a.iClockSource()}; }},
    };
    // at() throws for a symbol that is not listed, so a new data row for another operation needs
    // an entry above first.
    return kReads.at(symbol)(api);
}

} // namespace

class TestCardAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the library answers, the panel sees a value of the range it
    // relies on; answers without a range reach it as they are.
    void answersAreKeptToTheirRanges_data()
    {
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("seen");
        // The row is named after its symbol and raw answer, such as "_GetVolume 289", so each pair
        // may appear only once if names are to stay distinct.
        const auto row = [](const char* symbol, int answer, int seen) {
            QTest::addRow("%s %d", symbol, answer) << QByteArray(symbol) << answer << seen;
        };
        // Volume is held to 0..288. The rows take each limit from just outside (289 gives 288, -1
        // gives 0) and from the ends of int, with 144 passing through.
        row("_GetVolume", INT_MAX, 288);
        row("_GetVolume", 289, 288);
        row("_GetVolume", 144, 144);
        row("_GetVolume", -1, 0);
        row("_GetVolume", INT_MIN, 0);
        // Pan is held to -100..100 and keeps its sign, so -37 stays -37.
        row("_GetPan", INT_MAX, 100);
        row("_GetPan", 101, 100);
        row("_GetPan", -37, -37);
        row("_GetPan", -101, -100);
        row("_GetPan", INT_MIN, -100);
        // Switch answers become 0 or 1: whatever is not 0 counts as on, negative numbers included.
        row("_GetMuteState", 7, 1);
        row("_GetMuteState", -1, 1);
        row("_GetMuteState", 0, 0);
        row("_GetSoloState", INT_MAX, 1);
        row("_GetSoloState", INT_MIN, 1);
        row("_GetRateLocked", 2, 1);
        row("_GetWaveDrvGang", -7, 1);
        row("_GetWaveDrvGang", 0, 0);
        // This meter's range is -48..0, so even 1 is cut to 0.
        row("_GetPeakMeter", INT_MAX, 0);
        row("_GetPeakMeter", 1, 0);
        row("_GetPeakMeter", -20, -20);
        row("_GetPeakMeter", -49, -48);
        row("_GetPeakMeter", INT_MIN, -48);
        // The second meter counts upwards instead, 0..255: 256 gives 255 and a negative answer
        // gives 0.
        row("_GetPeakMeter2", INT_MIN, 0);
        row("_GetPeakMeter2", 128, 128);
        row("_GetPeakMeter2", 256, 255);
        row("_GetPeakMeter2", INT_MAX, 255);
        // The last three have no range, and even INT_MAX comes through unchanged.
        row("_iCodecSampleRate", 192000, 192000);
        row("_GetASIOLatency", INT_MAX, INT_MAX);
        row("_iClockSource", 7, 7);
    }
    void answersAreKeptToTheirRanges()
    {
        QFETCH(QByteArray, symbol);
        QFETCH(int, answer);
        QFETCH(int, seen);
        testsupport::RecordingCard card;
        card.Answer(symbol.constData(), answer);
        // The plain table must give the raw answer first. Without this, a row could pass because
        // the card never produced the number to be limited.
        QVERIFY(Read(card.Api(), symbol).contains(answer));
        const card::CardApi api = card::WithAnswersInRange(card.Api());
        const QList<int32_t> values = Read(api, symbol);
        // The expected list repeats one value to the length of what was read, so all 24 meter
        // values have to be in range, not just the first.
        QCOMPARE(values, QList<int32_t>(values.size(), seen));
        // The call still reaches the card.
        QVERIFY(!card.CallsNamed({QString::fromLatin1(symbol)}).isEmpty());
    }

    // A table kept to range already is not wrapped again: its getters would
    // call themselves.
    void aTableInRangeIsKeptAsItIs()
    {
        testsupport::RecordingCard card;
        card.Answer("_GetPan", INT_MAX);
        const card::CardApi once = card::WithAnswersInRange(card.Api());
        const card::CardApi twice = card::WithAnswersInRange(once);
        // Table entries are function pointers, so equality shows that the second wrapping put no
        // new getter in place.
        QVERIFY(twice.GetPan == once.GetPan);
        QCOMPARE(twice.GetPan(kWave1Left), 100);
    }
};

// Runs the tests without a GUI application. The .moc include below is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestCardAnswers)
#include "TestCardAnswers.moc"
