/*
 * Checks the page's rules as plain functions and its control table as plain data, with no card and
 * no window. Most tests are tables that pair an input with the expected answer, and two of them
 * also convert the answer back to show that both directions agree. The last two tests walk the
 * rows of the control table for creation order, position and unique ids and names.
 */
#include "hwsettings/HardwarePageTable.h"
#include "hwsettings/HardwareRules.h"

#include <QSet>
#include <QTest>
#include <climits>
#include <optional>
#include <vector>

using namespace hwsettings;

// Lets the optional be a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// Typed as the full optional so that it matches the column type and both sides of QCOMPARE; a bare
// std::nullopt has a type of its own.
constexpr std::optional<int> kNone = std::nullopt;
}

class TestHardwareRules : public QObject
{
    Q_OBJECT

private slots:
    void latencyReadout_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("readout");
        // The readout is twice the latency in milliseconds: 2 * 256 * 1000 / 44100 = 11.61.
        QTest::newRow("256 samples at 44100 Hz") << 256 << 44100 << "11.61 ms";
        QTest::newRow("512 samples at 48000 Hz") << 512 << 48000 << "21.33 ms";
        // A rate of zero gives a zero readout instead of a division by zero.
        QTest::newRow("a rate of 0") << 256 << 0 << "0.00 ms";
        QTest::newRow("a latency of 0") << 0 << 48000 << "0.00 ms";
        // 2 * 1 * 1000 / 96000 = 0.0208, which rounds to 0.02.
        QTest::newRow("below a hundredth") << 1 << 96000 << "0.02 ms";
        QTest::newRow("three digits") << 2048 << 22050 << "185.76 ms";
        // The sign is carried through: 512000 / -48000 = -10.67.
        QTest::newRow("a negative rate") << 256 << -48000 << "-10.67 ms";
        // 2 * 2147483647 * 1000 = 4294967294000. Doubling in 32 bits would already overflow, so
        // the sum needs a wider type.
        QTest::newRow("the largest latency does not overflow")
            << INT_MAX << 1 << "4294967294000.00 ms";
    }
    void latencyReadout()
    {
        QFETCH(int, latency);
        QFETCH(int, rate);
        QFETCH(QString, readout);
        QCOMPARE(LatencyReadout(latency, rate), readout);
    }

    void readoutRateFollowsTheClockSource_data()
    {
        QTest::addColumn<int>("clockSource");
        QTest::addColumn<int>("rate");
        QTest::newRow("internal: the codec rate") << 1 << 48000;
        QTest::newRow("S/PDIF: the S/PDIF input rate") << 2 << 44100;
        // Everything but source 1 falls to the S/PDIF rate, an unknown source included.
        QTest::newRow("not known yet") << kUnknown << 44100;
        QTest::newRow("no source") << 0 << 44100;
    }
    void readoutRateFollowsTheClockSource()
    {
        QFETCH(int, clockSource);
        QFETCH(int, rate);
        // The two rates differ on purpose, so the result shows which argument was taken.
        QCOMPARE(ReadoutRate(clockSource, 48000, 44100), rate);
    }

    void rateRadios_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<std::optional<int>>("index");
        QTest::newRow("22050") << 22050 << std::optional<int>(0);
        QTest::newRow("32000") << 32000 << std::optional<int>(1);
        QTest::newRow("44100") << 44100 << std::optional<int>(2);
        QTest::newRow("48000") << 48000 << std::optional<int>(3);
        QTest::newRow("88200") << 88200 << std::optional<int>(4);
        QTest::newRow("96000") << 96000 << std::optional<int>(5);
        QTest::newRow("0") << 0 << kNone;
        // Rates match exactly or not at all; there is no rounding to the nearest radio.
        QTest::newRow("one off") << 44101 << kNone;
        QTest::newRow("negative") << -44100 << kNone;
        QTest::newRow("192000") << 192000 << kNone;
    }
    void rateRadios()
    {
        QFETCH(int, rate);
        QFETCH(std::optional<int>, index);
        QCOMPARE(RateRadioIndex(rate), index);
        // The way back needs the rate commands to be numbered in a row, in radio order: 48000
        // gives index 3, and kRate22050 + 3 must give 48000 again. Rows without a radio have no
        // way back to check.
        if (index)
            QCOMPARE(RateOfCommand(id::kRate22050 + *index), std::optional<int>(rate));
    }

    void onlyTheRateRadiosSetARate_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("internal clock") << id::kInternalClock;
        QTest::newRow("external clock") << id::kExternalClock;
        QTest::newRow("Auto Rate") << id::kAutoRate;
        QTest::newRow("no id") << 0;
    }
    void onlyTheRateRadiosSetARate()
    {
        QFETCH(int, id);
        // Ids that are not rate radios must give no value, so a caller can tell them from a rate.
        QCOMPARE(RateOfCommand(id), kNone);
    }

    void bufferListTakesThePositiveSizes_data()
    {
        QTest::addColumn<std::vector<int32_t>>("answer");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("the card's list")
            << std::vector<int32_t>{64, 128, 256, 512, 1024, 2048, 0, 0}
            << QStringList{"64", "128", "256", "512", "1024", "2048"};
        // A zero does not end the list: 512 and 7 follow zeros and are still taken.
        QTest::newRow("zero and negative sizes are skipped, the order kept")
            << std::vector<int32_t>{-64, 128, 0, -1, 512, 0, INT_MIN, 7}
            << QStringList{"128", "512", "7"};
        QTest::newRow("no sizes") << std::vector<int32_t>{0, 0, 0, 0, -5, 0, 0, 0} << QStringList{};
    }
    void bufferListTakesThePositiveSizes()
    {
        QFETCH(std::vector<int32_t>, answer);
        QFETCH(QStringList, entries);
        QCOMPARE(BufferListEntries(answer.data(), static_cast<int>(answer.size())), entries);
        // An entry read back as a number must print as the same text, so nothing is lost between
        // the list and the sample count.
        for (const QString& entry : entries)
            QCOMPARE(QString::number(SamplesOfEntry(entry)), entry);
    }

    void findBufferEntry_data()
    {
        const QStringList cardList{"64", "128", "256", "512", "1024", "2048"};
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("latency");
        QTest::addColumn<std::optional<int>>("index");
        QTest::newRow("256") << cardList << 256 << std::optional<int>(2);
        QTest::newRow("the last") << cardList << 2048 << std::optional<int>(5);
        // The search begins at index 1, passes 128 to 2048 without a match and comes to index 0
        // last.
        QTest::newRow("the first, found after wrapping round")
            << cardList << 64 << std::optional<int>(0);
        // Entries match by their beginning: "128" is the first one reached that starts with "1".
        QTest::newRow("an entry that begins with it") << cardList << 1 << std::optional<int>(1);
        QTest::newRow("not in the list") << cardList << 300 << kNone;
        QTest::newRow("0") << cardList << 0 << kNone;
        QTest::newRow("negative") << cardList << -64 << kNone;
        // "128" at index 1 begins with "12" and is reached before the exact "12" at index 0, so
        // the longer entry wins.
        QTest::newRow("the search starts at the second entry")
            << QStringList{"12", "128"} << 12 << std::optional<int>(1);
        // With a single entry the search wraps at once and still looks at index 0.
        QTest::newRow("one entry") << QStringList{"64"} << 64 << std::optional<int>(0);
        QTest::newRow("an empty list") << QStringList{} << 256 << kNone;
    }
    void findBufferEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, latency);
        QFETCH(std::optional<int>, index);
        QCOMPARE(FindBufferEntry(entries, latency), index);
    }

    void bannerByEdition_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<bool>("outputMixerEdition");
        QTest::addColumn<int>("banner");
        QTest::newRow("kind 6") << 6 << true << 463;
        // Together with the row above this shows that the kind is decided before the flag.
        QTest::newRow("kind 6, whatever the edition flag") << 6 << false << 463;
        QTest::newRow("kind 4, the DVD edition") << 4 << false << 370;
        QTest::newRow("kind 2, output-mixer edition") << 2 << true << 370;
        QTest::newRow("kind 0") << 0 << false << 368;
        QTest::newRow("kind 3") << 3 << false << 368;
    }
    void bannerByEdition()
    {
        QFETCH(int, cardKind);
        QFETCH(bool, outputMixerEdition);
        QFETCH(int, banner);
        QCOMPARE(BannerBitmap(cardKind, outputMixerEdition), banner);
    }

    void controlsAreCreatedGroupByGroup()
    {
        // Sub-page buttons, S/PDIF, information, clock, wave driver.
        QList<ControlGroup> order;
        // A group is noted whenever it differs from the one before, so a group split into two runs
        // would appear twice and fail the comparison.
        for (const ControlRow& row : PageControls())
            if (order.isEmpty() || order.last() != row.group)
                order << row.group;
        QCOMPARE(order, (QList<ControlGroup>{ControlGroup::SubPageButtons, ControlGroup::Spdif,
                                             ControlGroup::Information, ControlGroup::Clock,
                                             ControlGroup::WaveDriver}));
    }

    void everyControlSitsOnThePageBelowTheBanner()
    {
        // The top edge of 48 is the banner's height, so a control that reaches into the banner is
        // refused.
        const geometry::Rect page{0, 48, 623, geometry::kPageHeight};
        QSet<int> ids;
        QSet<QString> names;
        // A failed QVERIFY in here returns from the lambda alone; the test is marked failed and
        // the loops go on to the next row.
        const auto check = [&](int id, const geometry::Rect& rect) {
            QVERIFY(!rect.IsEmpty());
            QVERIFY2(rect.left >= page.left && rect.top >= page.top && rect.right <= page.right &&
                         rect.bottom <= page.bottom,
                     qPrintable(QString::number(id)));
            // Id 0 stands for no id and may repeat. The others must be unique across controls and
            // badges together, because both loops fill the same set.
            if (id != 0) {
                QVERIFY2(!ids.contains(id), qPrintable(QString::number(id)));
                ids << id;
            }
        };
        // Names must be unique as well, since they are what tells rows without an id apart.
        for (const ControlRow& row : PageControls()) {
            check(row.id, row.rect);
            QVERIFY(!names.contains(QLatin1String(row.name)));
            names << QLatin1String(row.name);
        }
        for (const BadgeRow& row : PageBadges())
            check(row.id, row.rect);
    }
};

QTEST_GUILESS_MAIN(TestHardwareRules)
#include "TestHardwareRules.moc"
