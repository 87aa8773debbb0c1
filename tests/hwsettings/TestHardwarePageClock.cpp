// The Hardware Settings page's clock sub-page against the card: the rate
// radios, the clock source, Auto Rate, the ASIO buffer size and its latency
// readout, what a refresh rewrites, and what the page shows of library
// answers outside what the card gives.
#include "PageFixture.h"
#include "settings/ProfileKeys.h"
#include "tests/support/RecordingCard.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <memory>

using hwtest::EntriesOf;
using hwtest::kCardList;
using hwtest::kRateRadios;
using hwtest::Panel;
using testsupport::RecordingCard;
namespace profilekey = settings::profile;
namespace id = hwsettings::id;

namespace {

// The latency a test's card reports, for the card answers a test replaces.
int32_t reportedLatency = 0;

// Library answers outside what the card gives.
enum class Fault
{
    RateZero,
    RateNotListed,
    NegativeRate,
    FailingList,
    ListWithoutSizes,
    NegativeEntries,
    NegativeLatency,
    NoLatency,
    UnknownClockSource,
};

// N comes from the braced list at the call. The loop stops at the shorter of count and N, so a
// short buffer is never overrun and slots beyond N keep what the caller had in them. The return of
// 1 is what sets these lists apart from FailingList, which answers 0.
template <std::size_t N> int32_t FillList(int32_t* list, int32_t count, const int32_t (&sizes)[N])
{
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i)
        list[i] = sizes[i];
    return 1;
}

// Replaces one entry of the caller's table and leaves the others on the recording card. A replaced
// entry answers a constant and records nothing, so its calls no longer turn up in the card's call
// list.
void Inject(card::CardApi& api, Fault fault)
{
    switch (fault) {
    case Fault::RateZero:
        api.iCodecSampleRate = [](int32_t) { return int32_t{0}; };
        break;
    case Fault::RateNotListed:
        api.iCodecSampleRate = [](int32_t) { return int32_t{12345}; };
        break;
    case Fault::NegativeRate:
        api.iCodecSampleRate = [](int32_t) { return int32_t{-48000}; };
        break;
    case Fault::FailingList:
        // Answers 0 and leaves the buffer untouched, so the page can learn of the failure only
        // from the return value.
        api.GetASIOLatencyList = [](int32_t*, int32_t) { return int32_t{0}; };
        break;
    case Fault::ListWithoutSizes:
        api.GetASIOLatencyList = [](int32_t* list, int32_t count) {
            // The call succeeds here, but no entry is above zero. The page has to end up with an
            // empty list just as it does for a failed call.
            return FillList(list, count, {0, 0, -5, 0, 0, 0, 0, 0});
        };
        break;
    case Fault::NegativeEntries:
        api.GetASIOLatencyList = [](int32_t* list, int32_t count) {
            // Usable sizes stand between zeros and negatives, so a zero must not end the reading:
            // 128, 512 and 7 are expected in the list, in that order.
            return FillList(list, count, {-64, 128, 0, -1, 512, 0, 0, 7});
        };
        break;
    case Fault::NegativeLatency:
        api.GetASIOLatency = [] { return int32_t{-256}; };
        break;
    case Fault::NoLatency:
        api.GetASIOLatency = [] { return int32_t{0}; };
        break;
    case Fault::UnknownClockSource:
        api.iClockSource = [] { return int32_t{7}; };
        break;
    }
}

} // namespace

// Lets Fault travel through a QVariant, which addColumn and QFETCH need. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestHardwarePageClock : public QObject, private hwtest::PageTest
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, not just each test function, so no row
    // sees the profile or the card calls of the row before.
    void init() { StartWithNewCard(); }
    // Also runs after a failed check. The panel goes before the card whose functions it was given.
    void cleanup() { EndPanelAndCard(); }

    void clickOnARateSendsItAndTheCheckWaitsForTheCard_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("readout"); // 256 samples at the new rate
        // The readout counts the buffer twice: 2 * 256 samples / 22050 Hz * 1000 = 23.22 ms. The
        // card's own 48000 Hz gives 512 / 48000 * 1000 = 10.67 ms.
        QTest::newRow("22,050") << 0 << "23.22 ms";
        QTest::newRow("32,000") << 1 << "16.00 ms";
        QTest::newRow("44,100") << 2 << "11.61 ms";
        QTest::newRow("48,000, the card's rate") << 3 << "10.67 ms";
        QTest::newRow("88,200") << 4 << "5.80 ms";
        QTest::newRow("96,000") << 5 << "5.33 ms";
    }
    // The click only sends the rate. The check and the readout move at the next refresh, when the
    // page reads the rate back from the card.
    void clickOnARateSendsItAndTheCheckWaitsForTheCard()
    {
        QFETCH(int, index);
        QFETCH(QString, readout);
        Open(0);
        Click("autoRate"); // locks the rate, so the rate radios can be chosen
        // The radios become enabled in the refresh, not in the Auto Rate click, and Click fails on
        // a disabled button.
        panel_->page.Refresh();
        // Drops the calls of the opening and of the lock, so that the exact comparison below sees
        // the rate click alone.
        card_->Clear();
        const QString name = kRateRadios[index];

        Click(qPrintable(name));

        // Works because the command ids of the rate radios run on from kRate22050 in the order of
        // kRateRadios; kRadioRates is indexed the same way.
        ExpectCommand(id::kRate22050 + index, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{QStringLiteral("_SetInternalClkSampleRate %1 -> 1")
                                                 .arg(hwsettings::kRadioRates[index])});
        QCOMPARE(CheckedRates(), QStringList{"rate48000"});
        panel_->page.Refresh();
        QCOMPARE(CheckedRates(), QStringList{name});
        QCOMPARE(Readout(), readout);
    }

    void clockRadiosFollowTheCard_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("toExternal");
        QTest::addColumn<bool>("external");
        QTest::addColumn<QString>("readout");
        // On the external clock the readout uses the S/PDIF rate, which the recording card gives
        // as 44100: 512 / 44100 * 1000 = 11.61 ms.
        QTest::newRow("S/PDIF clock")
            << 0 << false << QStringList{"_SetSysClock 2 -> 1"} << true << "11.61 ms";
        // The card answers 0, so the refresh finds the internal clock still in use and both the
        // radios and the readout stay as they were.
        QTest::newRow("refused while the drivers are busy")
            << 0 << true << QStringList{"_SetSysClock 2 -> 0"} << false << "10.67 ms";
        // The 3 in _SetOutput is the value the test writes under kDvd. The rows of kind 0 have the
        // same value in the profile but expect no _SetOutput.
        QTest::newRow("the DVD edition sends its speaker mode again")
            << 4 << false << QStringList{"_SetSysClock 2 -> 1", "_SetOutput 3 -> 1"} << true
            << "11.61 ms";
    }
    void clockRadiosFollowTheCard()
    {
        QFETCH(int, cardKind);
        QFETCH(bool, busy);
        QFETCH(QStringList, toExternal);
        QFETCH(bool, external);
        QFETCH(QString, readout);
        const QString busyFile = QDir(testsupport::SandboxRoot()).filePath("busy");
        // Takes the place of the card from init, so it must come before Open, which hands the
        // card's functions to the page. The card looks at the busy file to decide whether it
        // refuses a clock change.
        card_ = std::make_unique<RecordingCard>(1, busyFile);
        if (busy)
            testsupport::WriteFile(busyFile, "held");
        Open(cardKind);
        // Written once the page is already open, so the 3 expected in _SetOutput has to be read
        // from the profile at the click.
        profilekey::Write(panel_->profile, profilekey::kDvd, 3);
        card_->Clear();

        Click("externalClock");

        ExpectCommand(id::kExternalClock, hwsettings::kButtonClicked);
        QCOMPARE(card_->CallsNamed({"_SetSysClock", "_SetOutput"}), toExternal);
        // Even an accepted change leaves the internal radio checked until the refresh has asked
        // the card.
        QVERIFY(Button("internalClock")->isChecked());
        QVERIFY(!Button("externalClock")->isChecked());
        panel_->page.Refresh();
        QCOMPARE(Button("externalClock")->isChecked(), external);
        QCOMPARE(Button("internalClock")->isChecked(), !external);
        QCOMPARE(Button("autoRate")->isEnabled(), !external);
        QCOMPARE(Readout(), readout);

        // Ends the refusal, so the way back to the internal clock answers 1 in each row. Where no
        // busy file was written, the remove does nothing.
        QFile::remove(busyFile);
        card_->Clear();
        // In the busy row the internal radio is already checked at this point, yet the click must
        // still send its command.
        Click("internalClock");
        ExpectCommand(id::kInternalClock, hwsettings::kButtonClicked);
        QCOMPARE(card_->CallsNamed({"_SetSysClock"}), QStringList{"_SetSysClock 1 -> 1"});
        panel_->page.Refresh();
        QVERIFY(Button("internalClock")->isChecked());
        QVERIFY(!Button("externalClock")->isChecked());
        QVERIFY(Button("autoRate")->isEnabled());
        QCOMPARE(Readout(), QStringLiteral("10.67 ms"));
    }

    // The box is the reverse of the card's lock: clearing it sends _SetRateLocked 1, checking it
    // sends 0. Unlike the clock and rate radios, the box changes at the click; only the enabling
    // of the rate radios waits for a refresh.
    void autoRateLocksAndUnlocksTheRate()
    {
        Open(0);
        const QList<bool> allOff(6, false);
        const QList<bool> allOn(6, true);
        // Auto Rate: the rate follows the application, so no rate can be chosen.
        QVERIFY(Button("autoRate")->isChecked());
        QCOMPARE(RatesEnabled(), allOff);
        card_->Clear();

        Click("autoRate");
        ExpectCommand(id::kAutoRate, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{"_SetRateLocked 1 -> 1"});
        QVERIFY(!Button("autoRate")->isChecked());
        panel_->page.Refresh();
        QCOMPARE(RatesEnabled(), allOn);
        QVERIFY(!Button("autoRate")->isChecked());

        card_->Clear();
        Click("autoRate");
        QCOMPARE(card_->Calls(), QStringList{"_SetRateLocked 0 -> 1"});
        panel_->page.Refresh();
        QCOMPARE(RatesEnabled(), allOff);
        QVERIFY(Button("autoRate")->isChecked());
    }

    // The page writes a control when the card's answer changes or after a Show. Spoiling the
    // controls behind its back tells the two apart: a spoiled control that survives a refresh was
    // not written.
    void refreshAfterShowRewritesWhatItShows()
    {
        Open(0);
        // The five questions of one refresh in their order; the lists are compared whole, so a
        // changed order fails too.
        const QStringList polling{"_GetRateLocked -> 0", "_iClockSource -> 1",
                                  "_iCodecSampleRate 0 -> 48000", "_iSpdifSampleRate 0 -> 44100",
                                  "_GetASIOLatency -> 256"};
        // Puts the controls at odds with the card: external clock, locked rate, no rate checked
        // yet all of them enabled, the last buffer size, and a text no readout can give.
        const auto spoil = [this] {
            Button("internalClock")->setChecked(false);
            Button("externalClock")->setChecked(true);
            Button("autoRate")->setChecked(false);
            Button("autoRate")->setEnabled(false);
            Button("rate48000")->setChecked(false);
            for (const QString& name : kRateRadios)
                Button(qPrintable(name))->setEnabled(true);
            List()->setCurrentIndex(5);
            panel_->Find<QLabel>("latencyReadout")->setText("stale");
        };

        // A steady card: the refresh only asks, and leaves what it showed.
        spoil();
        card_->Clear();
        panel_->page.Refresh();
        QCOMPARE(card_->Calls(), polling);
        QVERIFY(!Button("internalClock")->isChecked());
        QVERIFY(!Button("autoRate")->isChecked());
        QCOMPARE(List()->currentIndex(), 5);
        QCOMPARE(Readout(), QStringLiteral("stale"));

        // After Show everything is written again but the rate checks.
        spoil();
        panel_->page.Show(false);
        panel_->page.Show(true);
        card_->Clear();
        panel_->page.Refresh();
        // One more _iClockSource follows the five questions when the readout is written again. A
        // new buffer size brings the same extra call in choosingABufferSizeSetsTheLatency.
        QCOMPARE(card_->Calls(), polling + QStringList{"_iClockSource -> 1"});
        QVERIFY(Button("internalClock")->isChecked());
        QVERIFY(!Button("externalClock")->isChecked());
        QVERIFY(Button("autoRate")->isChecked());
        QVERIFY(Button("autoRate")->isEnabled());
        QCOMPARE(RatesEnabled(), QList<bool>(6, false));
        QCOMPARE(List()->currentText(), QStringLiteral("256"));
        QCOMPARE(Readout(), QStringLiteral("10.67 ms"));
        // The spoiled rate check stays off, since the card's rate is still the 48000 that was read
        // at the opening.
        QCOMPARE(CheckedRates(), QStringList{});
    }

    void choosingABufferSizeSetsTheLatency()
    {
        Open(0);
        card_->Clear();

        // The list stands at 256, the card's latency, so one step down picks 512.
        QTest::keyClick(List(), Qt::Key_Down);

        QCOMPARE(List()->currentText(), QStringLiteral("512"));
        ExpectCommand(id::kBufferList, hwsettings::kListSelChange);
        QCOMPARE(card_->Calls(),
                 (QStringList{"_SetAsioBufLatency 512 -> 1", "_iClockSource -> 1"}));
        // Written by the selection change itself, without a refresh: 2 * 512 / 48000 * 1000 =
        // 21.33 ms.
        QCOMPARE(Readout(), QStringLiteral("21.33 ms"));
        card_->Clear();
        panel_->page.Refresh();
        // The card now reports 512, which the page already shows, so the clock source is asked
        // once and not a second time for the readout.
        QCOMPARE(card_->CallsNamed({"_GetASIOLatency", "_iClockSource"}),
                 (QStringList{"_iClockSource -> 1", "_GetASIOLatency -> 512"}));
        QCOMPARE(List()->currentText(), QStringLiteral("512"));
    }

    void latencyNotInTheList_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<QString>("atStartup");
        QTest::addColumn<bool>("sentAtStartup");
        QTest::addColumn<QString>("onRefresh");
        QTest::addColumn<QString>("readout");
        // Without a match the build falls back to 256 and the refresh to the first entry, 64. The
        // readout still follows the card: 600 / 48000 * 1000 = 12.50 ms.
        QTest::newRow("not in the list") << 300 << "256" << false << "64"
                                         << "12.50 ms";
        QTest::newRow("in the list") << 512 << "512" << true << "512"
                                     << "21.33 ms";
        QTest::newRow("the first entry") << 64 << "64" << true << "64"
                                         << "2.67 ms";
        // The match is by the start of the text: "1" finds "128" before "1024". Such a partial
        // match selects the entry but is not sent to the card.
        QTest::newRow("the start of an entry") << 1 << "128" << false << "128"
                                               << "0.04 ms";
    }
    void latencyNotInTheList()
    {
        QFETCH(int, latency);
        QFETCH(QString, atStartup);
        QFETCH(bool, sentAtStartup);
        QFETCH(QString, onRefresh);
        QFETCH(QString, readout);
        // Kept at file scope because the function put into the table captures nothing and so
        // cannot reach the fetched value.
        reportedLatency = latency;
        card::CardApi api = card_->Api();
        api.GetASIOLatency = [] { return reportedLatency; };
        Panel panel(0, api);

        panel.page.Build();
        QCOMPARE(panel.Find<QComboBox>("bufferList")->currentText(), atStartup);
        // The build sends the latency back only when it equals an entry, such as 512 or 64.
        QCOMPARE(card_->CallsNamed({"_SetAsioBufLatency"}),
                 sentAtStartup
                     ? QStringList{QStringLiteral("_SetAsioBufLatency %1 -> 1").arg(latency)}
                     : QStringList{});

        panel.page.Show(true);
        panel.page.Refresh();
        QCOMPARE(panel.Find<QComboBox>("bufferList")->currentText(), onRefresh);
        QCOMPARE(panel.Find<QLabel>("latencyReadout")->text(), readout);
        // The calls were not cleared since the build, so this shows that neither Show nor the
        // refresh sends a size, even where the refresh moves the selection.
        QCOMPARE(card_->CallsNamed({"_SetAsioBufLatency"}).size(), sentAtStartup ? 1 : 0);
    }

    void badLibraryAnswersAreShown_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>(
            "afterBuild"); // the readout; the rates are read at the first refresh
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("filled");
        const QStringList at48000{"rate48000"};
        // After the build the readout is "0.00 ms" in the rows where the latency of 256 matches an
        // entry, and empty where nothing matches.
        QTest::newRow("a rate of 0") << Fault::RateZero << "0.00 ms"
                                     << "0.00 ms" << QStringList{} << kCardList << 2 << true;
        // 512 / 12345 * 1000 = 41.47 ms: the readout takes the rate as it comes, while no radio
        // stands for it.
        QTest::newRow("a rate not in the list")
            << Fault::RateNotListed << "0.00 ms"
            << "41.47 ms" << QStringList{} << kCardList << 2 << true;
        QTest::newRow("a negative rate") << Fault::NegativeRate << "0.00 ms"
                                         << "-10.67 ms" << QStringList{} << kCardList << 2 << true;
        QTest::newRow("a failing buffer list")
            << Fault::FailingList << ""
            << "10.67 ms" << at48000 << QStringList{} << -1 << false;
        QTest::newRow("a buffer list without sizes")
            << Fault::ListWithoutSizes << ""
            << "10.67 ms" << at48000 << QStringList{} << -1 << false;
        // 256 is not among the three entries left, so the refresh selects the first, index 0.
        QTest::newRow("negative entries")
            << Fault::NegativeEntries << ""
            << "10.67 ms" << at48000 << QStringList{"128", "512", "7"} << 0 << true;
        QTest::newRow("a negative latency") << Fault::NegativeLatency << ""
                                            << "-10.67 ms" << at48000 << kCardList << 0 << true;
        QTest::newRow("a latency of 0") << Fault::NoLatency << ""
                                        << "" << at48000 << kCardList << -1 << true;
        QTest::newRow("an unknown clock source, read as S/PDIF")
            << Fault::UnknownClockSource << "0.00 ms"
            << "11.61 ms" << at48000 << kCardList << 2 << true;
    }
    void badLibraryAnswersAreShown()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, afterBuild);
        QFETCH(QString, readout);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        QFETCH(bool, filled);
        card::CardApi api = card_->Api();
        Inject(api, fault);
        // Built by hand instead of through Open, because the checks below look at the page between
        // Build and Show.
        panel_ = std::make_unique<Panel>(0, api);

        panel_->page.Build();
        QCOMPARE(Readout(), afterBuild);
        QCOMPARE(panel_->page.ListFilled(), filled);
        QCOMPARE(EntriesOf(List()), entries);
        panel_->area.show();
        panel_->page.Show(true);
        panel_->page.Refresh();
        // The expected values are those that still stand after a second refresh, when the answers
        // no longer change.
        panel_->page.Refresh();

        QCOMPARE(Readout(), readout);
        QCOMPARE(CheckedRates(), checked);
        QCOMPARE(List()->currentIndex(), selected);
        // A source of 7 counts as external: the external radio is checked and Auto Rate is
        // disabled, as with an accepted S/PDIF clock.
        const bool unknownSource = fault == Fault::UnknownClockSource;
        QCOMPARE(Button("internalClock")->isChecked(), !unknownSource);
        QCOMPARE(Button("externalClock")->isChecked(), unknownSource);
        QCOMPARE(Button("autoRate")->isEnabled(), !unknownSource);
    }

    // With an empty list there is no size to send. The page still takes the command, but calls
    // nothing on the card and leaves the readout alone.
    void selectionChangeWithoutAnEntrySendsNothing()
    {
        card::CardApi api = card_->Api();
        Inject(api, Fault::FailingList);
        Open(0, &api);
        card_->Clear();
        QVERIFY(panel_->page.OnCommand(id::kBufferList, hwsettings::kListSelChange));
        QCOMPARE(card_->Calls(), QStringList{});
        QCOMPARE(Readout(), QStringLiteral("10.67 ms"));
    }
};

// Supplies the QApplication that the page's widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHardwarePageClock)
#include "TestHardwarePageClock.moc"
