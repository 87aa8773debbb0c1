#include "PageFixture.h"
#include "controls/ControlToolTip.h"
#include "settings/ProfileKeys.h"
#include "tests/support/RecordingCard.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <memory>

using hwtest::Panel;
using testsupport::RecordingCard;
namespace profilekey = settings::profile;
namespace id = hwsettings::id;

namespace {

// The latency a test's card reports, for the card answers a test replaces.
int32_t reportedLatency = 0;

// Ordered by rising rate. The click test relies on this order, because it uses one index for this
// list, for hwsettings::kRadioRates and for the offset from id::kRate22050.
const QStringList kRateRadios{"rate22050", "rate32000", "rate44100",
                              "rate48000", "rate88200", "rate96000"};
// The card answers its size list with eight slots, 64 to 2048 and then two zeros. The zeros must
// not become entries, so six texts remain.
const QStringList kCardList{"64", "128", "256", "512", "1024", "2048"};

// Gives the visible text of the control kinds the placement test compares. Anything that is not a
// group box, button or label yields an empty string.
QString CaptionOf(const QWidget* control)
{
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return QString();
}

// Copies the entries in list order, so a comparison also catches wrong order and duplicates.
QStringList EntriesOf(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// Library answers outside what the card gives.
enum class Fault
{
    // A rate of 0 must not break the latency calculation, which divides by the rate.
    RateZero,
    RateNotListed,
    NegativeRate,
    // The list call itself answers 0, while ListWithoutSizes answers 1 but delivers no positive
    // size. The page has to treat both as an unfilled list.
    FailingList,
    ListWithoutSizes,
    NegativeEntries,
    NegativeLatency,
    NoLatency,
    // A clock source other than the 1 and 2 the other tests use.
    UnknownClockSource,
};

// N is deduced from the braced values at the call. The loop stops at the smaller of count and N,
// so a short buffer is not overrun and slots beyond N stay untouched. It answers 1, as the
// recording card does for a filled list.
template <std::size_t N> int32_t FillList(int32_t* list, int32_t count, const int32_t (&sizes)[N])
{
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i)
        list[i] = sizes[i];
    return 1;
}

// Replaces one function in the caller's own copy of the card's table and leaves the others
// recording. A replaced function logs nothing, so its calls are absent from Calls(). Both users
// inject before they construct the Panel that receives the table.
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
        api.GetASIOLatencyList = [](int32_t*, int32_t) { return int32_t{0}; };
        break;
    case Fault::ListWithoutSizes:
        api.GetASIOLatencyList = [](int32_t* list, int32_t count) {
            // Has no positive value at all, and a negative one among the zeros.
            return FillList(list, count, {0, 0, -5, 0, 0, 0, 0, 0});
        };
        break;
    case Fault::NegativeEntries:
        api.GetASIOLatencyList = [](int32_t* list, int32_t count) {
            // Mixes usable sizes with negative values and zeros. The expected entries are 128, 512
            // and 7, so a zero in the middle must not end the reading.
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

// Lets addColumn and QFETCH carry a Fault through the test table. The macro has to stand outside
// any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(Fault)

class TestHardwarePage : public QObject
{
    Q_OBJECT

private:
    // The start-up's build, then the page command's Show and the first tick.
    Panel& Open(int cardKind, const card::CardApi* api = nullptr)
    {
        // The Panel constructor writes the machine key for the card kind, so it must run before
        // Build. Without a table from the caller the page gets the recording card's own functions.
        panel_ = std::make_unique<Panel>(cardKind, api != nullptr ? *api : card_->Api());
        panel_->page.Build();
        // The area has to be shown as well, since isVisible() is false for a child whose parent is
        // not visible, and Click and Visible both depend on it.
        panel_->area.show();
        panel_->page.Show(true);
        // The rates are first read here, so the rate check and a readout based on a real rate
        // exist from this call on.
        panel_->page.Refresh();
        return *panel_;
    }
    // Needs a panel, so Open or a direct construction must come first. The result is null when no
    // button has that name.
    QAbstractButton* Button(const char* name) const { return panel_->Button(name); }
    bool Visible(const char* name) const
    {
        const QWidget* control = panel_->Find(name);
        // A missing control is recorded as a failure here. Otherwise a check such as
        // !Visible("name") would pass for a control that does not exist.
        if (control == nullptr)
            QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
        return control != nullptr && control->isVisible();
    }
    // Returns a list and not one name, so that no checked radio and several checked radios both
    // show up in a comparison.
    QStringList CheckedRates() const
    {
        QStringList checked;
        for (const QString& name : kRateRadios)
            if (Button(qPrintable(name))->isChecked())
                checked << name;
        return checked;
    }
    // One value for each radio in kRateRadios order, compared with six equal values by the tests.
    QList<bool> RatesEnabled() const
    {
        QList<bool> enabled;
        for (const QString& name : kRateRadios)
            enabled << Button(qPrintable(name))->isEnabled();
        return enabled;
    }
    QString Readout() const { return panel_->Find<QLabel>("latencyReadout")->text(); }
    QComboBox* List() const { return panel_->Find<QComboBox>("bufferList"); }
    void Click(const char* name)
    {
        QAbstractButton* button = Button(name);
        // A failed QVERIFY2 returns from this helper but not from the test that called it. The
        // enabled check matters because a click on a disabled button would do nothing and the
        // later comparisons would mislead.
        QVERIFY2(button != nullptr && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The last command the page area's handler passed on, and whether the page took it.
    void ExpectCommand(int commandId, int code)
    {
        // Guards the calls to last() below, which need a non-empty list.
        QVERIFY(!panel_->area.commands.isEmpty());
        // QCOMPARE wants both sides of one type, hence the conversion to int.
        QCOMPARE(int{panel_->area.commands.last().Id()}, commandId);
        QCOMPARE(int{panel_->area.commands.last().Code()}, code);
        QVERIFY(panel_->area.taken.last());
    }

    // Declared before panel_ so that it is destroyed after it: members go in reverse order, and
    // the page works with this card's functions.
    std::unique_ptr<RecordingCard> card_;
    std::unique_ptr<Panel> panel_;

private slots:
    // Qt Test runs this before every data row, not once for each function. Without the clearing, a
    // mode or sub-page stored by one row would reach the next.
    void init()
    {
        hwtest::ClearProfile();
        card_ = std::make_unique<RecordingCard>();
    }
    // Takes the panel down before the card whose functions its page was given.
    void cleanup()
    {
        panel_.reset();
        card_.reset();
    }

    void buildFillsThePageAndHidesIt_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<int>("storedMode"); // -1: nothing stored
        QTest::addColumn<QString>("gpioCall");
        QTest::addColumn<bool>("consumer");
        // A missing value counts as consumer mode, just like a stored 0; any other value, such as
        // the 7 below, counts as professional mode. Consumer mode is written with 255 as the first
        // argument and professional mode with 0.
        QTest::newRow("kind 0, nothing stored") << 0 << -1 << "_WriteGPIO 255 247 -> 1" << true;
        QTest::newRow("kind 6, consumer mode") << 6 << 0 << "_WriteGPIO 255 247 -> 1" << true;
        QTest::newRow("kind 6, professional mode") << 6 << 1 << "_WriteGPIO 0 247 -> 1" << false;
        QTest::newRow("kind 0, any other value") << 0 << 7 << "_WriteGPIO 0 247 -> 1" << false;
    }
    // Checks what Build alone leaves behind, so it constructs the Panel directly. Open would
    // already have shown and refreshed the page.
    void buildFillsThePageAndHidesIt()
    {
        QFETCH(int, cardKind);
        QFETCH(int, storedMode);
        QFETCH(QString, gpioCall);
        QFETCH(bool, consumer);
        Panel panel(cardKind, card_->Api());
        // The stored mode has to be in the profile before Build, which sends it to the card.
        if (storedMode >= 0)
            profilekey::Write(panel.profile, profilekey::kSpdifModeSetting, storedMode);

        panel.page.Build();

        // Compares the complete log, so an extra call or a changed order fails too. The latency
        // 256 is found in the list and sent back to the card before the S/PDIF mode goes out.
        QCOMPARE(card_->Calls(),
                 (QStringList{"_GetDriverVersion [8] [1] [0] -> 1",
                              "_GetASIOLatencyList [64,128,256,512,1024,2048,0,0] 8 -> 1",
                              "_GetASIOLatency -> 256", "_SetAsioBufLatency 256 -> 1", gpioCall}));
        QCOMPARE(panel.page.CardKind(), cardKind);
        QCOMPARE(panel.page.SubPage(), hwsettings::SUBPAGE_CLOCK);
        QVERIFY(panel.page.ListFilled());
        QCOMPARE(panel.Button("consumerMode")->isChecked(), consumer);
        QCOMPARE(panel.Button("professionalMode")->isChecked(), !consumer);
        auto* list = panel.Find<QComboBox>("bufferList");
        QCOMPARE(EntriesOf(list), kCardList);
        QCOMPARE(list->currentText(), QStringLiteral("256"));
        QCOMPARE(controls::ControlToolTip::ForWindow(&panel.area).TipText(list),
                 QStringLiteral("The Asio Preferred Buffer Size"));
        // Built from the first two numbers of the answer [8] [1] [0]; the third does not appear.
        QCOMPARE(panel.Find<QLabel>("driverVersion")->text(), QStringLiteral("V8.1"));
        // The area is not shown in this test, so isVisible() would be false whatever Build did.
        // isHidden() asks about the control's own state.
        QVERIFY(panel.Find("informationGroup")->isHidden());
        QVERIFY(panel.Find("badge1044")->isHidden());
        for (const QWidget* control : panel.area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
    }

    void controlsSitAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("information group") << "informationGroup"
                                           << " Driver Informations " << QRect(20, 56, 500, 70);
        QTest::newRow("version label") << "driverVersionLabel"
                                       << "Driver Version :" << QRect(30, 72, 200, 16);
        // The caption depends on the refresh in Open: twice the 256 samples at 48000 Hz gives
        // 512000 / 48000 = 10.67 ms.
        QTest::newRow("readout") << "latencyReadout"
                                 << "10.67 ms" << QRect(240, 88, 160, 16);
        QTest::newRow("resolution") << "convertResolution"
                                    << "24 bit" << QRect(240, 104, 160, 16);
        QTest::newRow("clock settings button") << "clockSettingsButton"
                                               << "&Clock Settings" << QRect(20, 131, 140, 23);
        QTest::newRow("etc button") << "etcButton"
                                    << "&Etc." << QRect(170, 131, 140, 23);
        QTest::newRow("wave driver group") << "waveDriverGroup"
                                           << " Waveout Driver " << QRect(20, 156, 500, 65);
        QTest::newRow("samples per second") << "samplesPerSecond"
                                            << "Samples Per Second" << QRect(195, 176, 95, 40);
        QTest::newRow("inner clock group") << "internalClockGroup"
                                           << "     " << QRect(25, 246, 490, 70);
        QTest::newRow("internal clock") << "internalClock"
                                        << "Internal Master Clock (Hz)" << QRect(35, 246, 222, 20);
        QTest::newRow("44,100") << "rate44100"
                                << "44,100" << QRect(200, 271, 70, 15);
        QTest::newRow("96,000") << "rate96000"
                                << "96,000" << QRect(440, 271, 70, 15);
        QTest::newRow("Auto Rate") << "autoRate"
                                   << "Auto Rate" << QRect(36, 291, 164, 15);
        QTest::newRow("external clock") << "externalClock"
                                        << "External Master Clock (Hz)" << QRect(35, 321, 225, 20);
        // Spans y 226 to 285 and so overlaps the inner clock group, which starts at 246. The two
        // belong to different sub-pages and must not be visible together.
        QTest::newRow("S/PDIF group") << "spdifGroup"
                                      << " SPDIF Out (AC-3) " << QRect(20, 226, 500, 60);
        QTest::newRow("professional mode")
            << "professionalMode"
            << "Professional Mode(Non-Audio)" << QRect(40, 261, 460, 20);
        QTest::newRow("sampler badge") << "badge1044"
                                       << "" << QRect(525, 274, 90, 65);
        QTest::newRow("ASIO badge") << "badge1045"
                                    << "" << QRect(525, 344, 90, 32);
    }
    void controlsSitAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, rect);
        // Kind 6 has the Clock Settings and Etc. buttons, which kind 0 lacks. The S/PDIF controls
        // are hidden at this point, but findChild finds hidden children too.
        Open(6);
        const QWidget* control = panel_->Find(qPrintable(name));
        QVERIFY(control != nullptr);
        // Geometry is relative to the parent, so the rectangles can be compared only if the
        // control sits directly on the area.
        QCOMPARE(control->parentWidget(), static_cast<QWidget*>(&panel_->area));
        QCOMPARE(control->geometry(), rect);
        QCOMPARE(CaptionOf(control), caption);
    }

    void labelsAndListAreShapedAsTheirKinds()
    {
        Open(0);
        QVERIFY(panel_->Find<QLabel>("asioLatencyLabel")->alignment() & Qt::AlignRight);
        QVERIFY(panel_->Find<QLabel>("latencyReadout")->alignment() & Qt::AlignLeft);
        const QComboBox* list = List();
        // The 181 here is the top of the range that the height check below measures: 181 + 125 =
        // 306.
        QCOMPARE(list->geometry().topLeft(), QPoint(120, 181));
        QCOMPARE(list->width(), 70);
        QVERIFY(!list->isEditable());
        // The closed list and its dropped rows together stay within 181 .. 306.
        QVERIFY(list->height() + list->maxVisibleItems() * list->view()->sizeHintForRow(0) <= 125);
        // Control looks a control up by its command id and answers null for the two buttons that
        // kind 0 does not get.
        QVERIFY(panel_->page.Control(id::kBufferList) == list);
        QVERIFY(panel_->page.Control(id::kClockSettings) == nullptr);
        QVERIFY(panel_->page.Control(id::kEtc) == nullptr);
        // The S/PDIF group is built for kind 0 as well and merely stays hidden, so existence and
        // visibility are checked apart.
        QVERIFY(panel_->Find("spdifGroup") != nullptr);
        QVERIFY(!Visible("spdifGroup"));
    }

    void clickOnARateSendsItAndTheCheckWaitsForTheCard_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("readout"); // 256 samples at the new rate
        // The readout counts the buffer twice: 2 * 256 * 1000 / 22050 = 23.22 ms. The other rows
        // follow the same formula with their own rate.
        QTest::newRow("22,050") << 0 << "23.22 ms";
        QTest::newRow("32,000") << 1 << "16.00 ms";
        QTest::newRow("44,100") << 2 << "11.61 ms";
        // Choosing the rate the card already runs at is still sent to the card.
        QTest::newRow("48,000, the card's rate") << 3 << "10.67 ms";
        QTest::newRow("88,200") << 4 << "5.80 ms";
        QTest::newRow("96,000") << 5 << "5.33 ms";
    }
    void clickOnARateSendsItAndTheCheckWaitsForTheCard()
    {
        QFETCH(int, index);
        QFETCH(QString, readout);
        Open(0);
        Click("autoRate"); // locks the rate, so the rate radios can be chosen
        // After this refresh the rate radios are enabled, which Click demands.
        panel_->page.Refresh();
        // Drops the calls from opening and locking, so the comparison below sees what the rate
        // click alone caused.
        card_->Clear();
        const QString name = kRateRadios[index];

        Click(qPrintable(name));

        // The ids of the rate radios follow each other in list order, so index 2 stands for
        // id::kRate22050 + 2, the 44,100 radio.
        ExpectCommand(id::kRate22050 + index, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{QStringLiteral("_SetInternalClkSampleRate %1 -> 1")
                                                 .arg(hwsettings::kRadioRates[index])});
        // The click has sent the rate, but the check stays on the old one until a refresh reads
        // the rate back from the card.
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
        // With the external clock the readout uses the S/PDIF rate, which the card gives as 44100:
        // 512000 / 44100 = 11.61 ms.
        QTest::newRow("S/PDIF clock")
            << 0 << false << QStringList{"_SetSysClock 2 -> 1"} << true << "11.61 ms";
        // The card answers 0, so after the refresh the internal clock is still checked and the
        // readout is unchanged.
        QTest::newRow("refused while the drivers are busy")
            << 0 << true << QStringList{"_SetSysClock 2 -> 0"} << false << "10.67 ms";
        // The profile holds the same stored 3 in every row, but a _SetOutput call is expected for
        // kind 4 alone.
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
        // Replaces the card from init before Open hands its functions to the page. While the busy
        // file exists, this card refuses a clock change.
        card_ = std::make_unique<RecordingCard>(1, busyFile);
        if (busy)
            testsupport::WriteFile(busyFile, "held");
        Open(cardKind);
        // Written after Open, so the page has to read the speaker mode when the clock changes and
        // not keep a value from Build.
        profilekey::Write(panel_->profile, profilekey::kDvd, 3);
        card_->Clear();

        Click("externalClock");

        ExpectCommand(id::kExternalClock, hwsettings::kButtonClicked);
        QCOMPARE(card_->CallsNamed({"_SetSysClock", "_SetOutput"}), toExternal);
        // Both radios still show the old clock after the click; the refresh below moves the check
        // if the card accepted.
        QVERIFY(Button("internalClock")->isChecked());
        QVERIFY(!Button("externalClock")->isChecked());
        panel_->page.Refresh();
        QCOMPARE(Button("externalClock")->isChecked(), external);
        QCOMPARE(Button("internalClock")->isChecked(), !external);
        // Auto Rate can be used with the internal clock only.
        QCOMPARE(Button("autoRate")->isEnabled(), !external);
        QCOMPARE(Readout(), readout);

        // Lifts the refusal, so the way back to the internal clock succeeds in every row. In the
        // refused row this click chooses the clock already in use, and it is sent all the same.
        QFile::remove(busyFile);
        card_->Clear();
        Click("internalClock");
        ExpectCommand(id::kInternalClock, hwsettings::kButtonClicked);
        QCOMPARE(card_->CallsNamed({"_SetSysClock"}), QStringList{"_SetSysClock 1 -> 1"});
        panel_->page.Refresh();
        QVERIFY(Button("internalClock")->isChecked());
        QVERIFY(!Button("externalClock")->isChecked());
        QVERIFY(Button("autoRate")->isEnabled());
        QCOMPARE(Readout(), QStringLiteral("10.67 ms"));
    }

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
        // The check and the lock are opposites: clearing Auto Rate sends 1, and setting it again
        // sends 0.
        QCOMPARE(card_->Calls(), QStringList{"_SetRateLocked 1 -> 1"});
        // Unlike the rate and clock radios, this check changes with the click itself, before any
        // refresh.
        QVERIFY(!Button("autoRate")->isChecked());
        panel_->page.Refresh();
        // With the rate locked, the user may choose one, so all six radios are enabled.
        QCOMPARE(RatesEnabled(), allOn);
        QVERIFY(!Button("autoRate")->isChecked());

        card_->Clear();
        Click("autoRate");
        QCOMPARE(card_->Calls(), QStringList{"_SetRateLocked 0 -> 1"});
        panel_->page.Refresh();
        QCOMPARE(RatesEnabled(), allOff);
        QVERIFY(Button("autoRate")->isChecked());
    }

    void refreshAfterShowRewritesWhatItShows()
    {
        Open(0);
        // The questions a refresh asks each time, in this order, even when nothing has changed on
        // the card.
        const QStringList polling{"_GetRateLocked -> 0", "_iClockSource -> 1",
                                  "_iCodecSampleRate 0 -> 48000", "_iSpdifSampleRate 0 -> 44100",
                                  "_GetASIOLatency -> 256"};
        // Puts false values into the widgets behind the page's back. Whatever a refresh writes
        // then shows as corrected, and whatever it leaves alone stays wrong.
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
        // Cleared after spoiling, so calls caused by the spoiling itself are not counted.
        card_->Clear();
        panel_->page.Refresh();
        // The page compares the card's answers with the earlier ones and not with the widgets, so
        // the spoiled values survive this refresh.
        QCOMPARE(card_->Calls(), polling);
        QVERIFY(!Button("internalClock")->isChecked());
        QVERIFY(!Button("autoRate")->isChecked());
        QCOMPARE(List()->currentIndex(), 5);
        QCOMPARE(Readout(), QStringLiteral("stale"));

        // After Show everything is written again but the rate checks.
        spoil();
        // Hiding and showing again makes the next refresh write everything, although the card's
        // answers are the same.
        panel_->page.Show(false);
        panel_->page.Show(true);
        card_->Clear();
        panel_->page.Refresh();
        // The full rewrite asks for the clock source once more after the usual questions.
        QCOMPARE(card_->Calls(), polling + QStringList{"_iClockSource -> 1"});
        QVERIFY(Button("internalClock")->isChecked());
        QVERIFY(!Button("externalClock")->isChecked());
        QVERIFY(Button("autoRate")->isChecked());
        QVERIFY(Button("autoRate")->isEnabled());
        QCOMPARE(RatesEnabled(), QList<bool>(6, false));
        QCOMPARE(List()->currentText(), QStringLiteral("256"));
        QCOMPARE(Readout(), QStringLiteral("10.67 ms"));
        // The 48,000 check removed by spoil stays off, because the card's rate has not changed.
        QCOMPARE(CheckedRates(), QStringList{});
    }

    void choosingABufferSizeSetsTheLatency()
    {
        Open(0);
        card_->Clear();

        // A real key press moves from 256 to the next entry, so the change takes the same path as
        // a user's choice.
        QTest::keyClick(List(), Qt::Key_Down);

        QCOMPARE(List()->currentText(), QStringLiteral("512"));
        ExpectCommand(id::kBufferList, hwsettings::kListSelChange);
        QCOMPARE(card_->Calls(),
                 (QStringList{"_SetAsioBufLatency 512 -> 1", "_iClockSource -> 1"}));
        // Updated at once, without a refresh: 2 * 512 * 1000 / 48000 = 21.33 ms.
        QCOMPARE(Readout(), QStringLiteral("21.33 ms"));
        card_->Clear();
        panel_->page.Refresh();
        // The log keeps the order of the calls, not the order of the names passed in. A single
        // _iClockSource shows that this refresh had nothing to write again.
        QCOMPARE(card_->CallsNamed({"_GetASIOLatency", "_iClockSource"}),
                 (QStringList{"_iClockSource -> 1", "_GetASIOLatency -> 512"}));
        QCOMPARE(List()->currentText(), QStringLiteral("512"));
    }

    void commandsThatAreNotThePages_data()
    {
        QTest::addColumn<int>("commandId");
        QTest::addColumn<int>("code");
        // The list shares its id with its other notifications, so the page must look at the code
        // too and take the selection change alone.
        QTest::newRow("the list gains the focus") << id::kBufferList << 3;
        QTest::newRow("the list drops down") << id::kBufferList << 7;
        QTest::newRow("the list as a button click") << id::kBufferList << 0;
        QTest::newRow("a badge's click, its id in lParam") << 0 << 0;
        QTest::newRow("sampler badge id") << id::kSamplerBadge << 0;
        QTest::newRow("ASIO badge id") << id::kAsioBadge << 0;
        // The rate radios use consecutive ids, so the range needs a check at its upper end.
        QTest::newRow("past the rate radios") << 1010 << 0;
        QTest::newRow("a menu command") << 32772 << 0;
    }
    void commandsThatAreNotThePages()
    {
        QFETCH(int, commandId);
        QFETCH(int, code);
        Open(6);
        card_->Clear();
        // Asks the page directly, without the area, to see its answer. False leaves the command to
        // the main window, and the card must not be touched.
        QVERIFY(!panel_->page.OnCommand(commandId, code));
        QCOMPARE(card_->Calls(), QStringList{});
    }

    void badgeClickIsLeftToTheMainWindow()
    {
        Open(0);
        card_->Clear();
        QWidget* badge = panel_->Find("badge1044");
        QVERIFY(badge->isVisible());
        QTest::mouseClick(badge, Qt::LeftButton);
        QCOMPARE(panel_->area.commands.size(), 1);
        // The badge's id travels in lParam and wParam is 0, so the page is asked about id 0 and
        // declines.
        QCOMPARE(panel_->area.commands[0].wParam, 0u);
        QCOMPARE(panel_->area.commands[0].lParam, intptr_t{id::kSamplerBadge});
        QVERIFY(!panel_->area.taken[0]);
        QCOMPARE(card_->Calls(), QStringList{});
    }

    void latencyNotInTheList_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<QString>("atStartup");
        QTest::addColumn<bool>("sentAtStartup");
        QTest::addColumn<QString>("onRefresh");
        QTest::addColumn<QString>("readout");
        // With no match, Build leaves 256 selected and sends nothing, while the refresh selects
        // the first entry, 64. The readout uses the real latency: 600000 / 48000 = 12.50 ms.
        QTest::newRow("not in the list") << 300 << "256" << false << "64"
                                         << "12.50 ms";
        QTest::newRow("in the list") << 512 << "512" << true << "512"
                                     << "21.33 ms";
        QTest::newRow("the first entry") << 64 << "64" << true << "64"
                                         << "2.67 ms";
        // An entry that merely begins with the latency's digits is selected: 1 leads to 128, the
        // first entry starting with 1. It is not sent to the card, and the readout still counts
        // one sample, 2000 / 48000 = 0.04 ms.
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
        // Kept outside the test because the replacement lambda below captures nothing and can
        // reach only such a variable.
        reportedLatency = latency;
        card::CardApi api = card_->Api();
        api.GetASIOLatency = [] { return reportedLatency; };
        Panel panel(0, api);

        panel.page.Build();
        QCOMPARE(panel.Find<QComboBox>("bufferList")->currentText(), atStartup);
        QCOMPARE(card_->CallsNamed({"_SetAsioBufLatency"}),
                 sentAtStartup
                     ? QStringList{QStringLiteral("_SetAsioBufLatency %1 -> 1").arg(latency)}
                     : QStringList{});

        panel.page.Show(true);
        panel.page.Refresh();
        QCOMPARE(panel.Find<QComboBox>("bufferList")->currentText(), onRefresh);
        QCOMPARE(panel.Find<QLabel>("latencyReadout")->text(), readout);
        // The count must not grow: a refresh that changes the selection must not send the new
        // entry to the card as if the user had chosen it.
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
        // The readout shows 0.00 both before any rate is read and when the card answers 0.
        QTest::newRow("a rate of 0") << Fault::RateZero << "0.00 ms"
                                     << "0.00 ms" << QStringList{} << kCardList << 2 << true;
        // No radio matches 12345, so none is checked, but the readout still uses the rate: 512000
        // / 12345 = 41.47 ms.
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
        // The card's 256 is not among the three remaining sizes, so the refresh selects the first
        // one.
        QTest::newRow("negative entries")
            << Fault::NegativeEntries << ""
            << "10.67 ms" << at48000 << QStringList{"128", "512", "7"} << 0 << true;
        // The sign is kept in the readout, 2 * -256 * 1000 / 48000 = -10.67 ms, and the selection
        // falls to the first entry.
        QTest::newRow("a negative latency") << Fault::NegativeLatency << ""
                                            << "-10.67 ms" << at48000 << kCardList << 0 << true;
        // Nothing is selected and the readout stays empty, even though the list is filled.
        QTest::newRow("a latency of 0") << Fault::NoLatency << ""
                                        << "" << at48000 << kCardList << -1 << true;
        // The readout takes the S/PDIF rate of 44100, while the rate radios still show the card's
        // own 48000.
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
        // Open is not used here, because the state between Build and the first refresh is checked
        // as well.
        panel_ = std::make_unique<Panel>(0, api);

        panel_->page.Build();
        QCOMPARE(Readout(), afterBuild);
        QCOMPARE(panel_->page.ListFilled(), filled);
        QCOMPARE(EntriesOf(List()), entries);
        panel_->area.show();
        panel_->page.Show(true);
        panel_->page.Refresh();
        // The second refresh gets the same bad answers again and must not change what the first
        // one showed.
        panel_->page.Refresh();

        QCOMPARE(Readout(), readout);
        QCOMPARE(CheckedRates(), checked);
        QCOMPARE(List()->currentIndex(), selected);
        const bool unknownSource = fault == Fault::UnknownClockSource;
        QCOMPARE(Button("internalClock")->isChecked(), !unknownSource);
        QCOMPARE(Button("externalClock")->isChecked(), unknownSource);
        QCOMPARE(Button("autoRate")->isEnabled(), !unknownSource);
    }

    void selectionChangeWithoutAnEntrySendsNothing()
    {
        card::CardApi api = card_->Api();
        Inject(api, Fault::FailingList);
        Open(0, &api);
        card_->Clear();
        // The page takes the command as its own, yet with an empty list there is no size to send,
        // and the readout keeps its value.
        QVERIFY(panel_->page.OnCommand(id::kBufferList, hwsettings::kListSelChange));
        QCOMPARE(card_->Calls(), QStringList{});
        QCOMPARE(Readout(), QStringLiteral("10.67 ms"));
    }

    void pageStartsOnTheClockSubPage_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::newRow("kind 0") << 0;
        QTest::newRow("kind 6") << 6;
    }
    void pageStartsOnTheClockSubPage()
    {
        QFETCH(int, cardKind);
        platform::Profile stored;
        // 2 is the value the page stores for the Etc. sub-page. It is written before Open to show
        // that the page still starts on the clock sub-page.
        profilekey::Write(stored, profilekey::kClockSettings, 2);
        Open(cardKind);
        QCOMPARE(panel_->page.SubPage(), hwsettings::SUBPAGE_CLOCK);
        QVERIFY(Visible("informationGroup"));
        QVERIFY(Visible("clockGroup"));
        QVERIFY(Visible("rate48000"));
        QVERIFY(Visible("waveDriverGroup"));
        QVERIFY(Visible("bufferList"));
        QVERIFY(Visible("badge1044"));
        QVERIFY(Visible("badge1045"));
        QVERIFY(!Visible("spdifGroup"));
        QVERIFY(!Visible("consumerMode"));
        if (cardKind == 6) {
            QVERIFY(Visible("clockSettingsButton"));
            QVERIFY(Visible("etcButton"));
        } else {
            // Visible would record a failure for these absent buttons, so the test asks for the
            // control by id.
            QVERIFY(panel_->page.Control(id::kClockSettings) == nullptr);
            QVERIFY(panel_->page.Control(id::kEtc) == nullptr);
        }
    }

    void kind6SubPagesSurviveAPageChange()
    {
        Open(6);
        Click("etcButton");
        ExpectCommand(id::kEtc, hwsettings::kButtonClicked);
        QCOMPARE(panel_->page.SubPage(), hwsettings::SUBPAGE_ETC);
        // The click stores the sub-page at once, as 2 for Etc.; the way back below stores 1.
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kClockSettings), 2);

        panel_->page.Show(false);
        for (const QWidget* control :
             panel_->area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
        // Show must bring back the Etc. sub-page that was current before hiding, not the clock
        // sub-page.
        panel_->page.Show(true);
        panel_->page.Refresh();

        // The information group, the two sub-page buttons and the badges belong to both sub-pages;
        // the S/PDIF controls belong to this one.
        for (const char* shown :
             {"informationGroup", "latencyReadout", "clockSettingsButton", "etcButton",
              "spdifGroup", "consumerMode", "professionalMode", "badge1044", "badge1045"})
            QVERIFY2(Visible(shown), shown);
        for (const char* hidden :
             {"clockGroup", "internalClockGroup", "internalClock", "rate44100", "autoRate",
              "externalClock", "waveDriverGroup", "bufferLabel", "bufferList", "samplesPerSecond"})
            QVERIFY2(!Visible(hidden), hidden);

        Click("clockSettingsButton");
        ExpectCommand(id::kClockSettings, hwsettings::kButtonClicked);
        QCOMPARE(panel_->page.SubPage(), hwsettings::SUBPAGE_CLOCK);
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kClockSettings), 1);
        QVERIFY(Visible("clockGroup"));
        QVERIFY(Visible("bufferList"));
        QVERIFY(!Visible("spdifGroup"));
    }

    void subPageChangeRewritesTheClock()
    {
        Open(6);
        // A plain refresh with a steady card would leave this wrong value. Going to the other
        // sub-page and back must trigger the rewrite, without hiding the page.
        Button("internalClock")->setChecked(false);
        Click("etcButton");
        Click("clockSettingsButton");
        panel_->page.Refresh();
        QVERIFY(Button("internalClock")->isChecked());
    }

    void spdifModeIsSentCheckedAndStored()
    {
        Open(6);
        // The S/PDIF radios are on the Etc. sub-page, and Click accepts visible controls only.
        Click("etcButton");
        QVERIFY(Button("consumerMode")->isChecked());
        card_->Clear();

        Click("professionalMode");
        ExpectCommand(id::kProfessionalMode, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{"_WriteGPIO 0 247 -> 1"});
        // The radios change with the click, without a refresh, unlike the clock radios that wait
        // for the card.
        QVERIFY(Button("professionalMode")->isChecked());
        QVERIFY(!Button("consumerMode")->isChecked());
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kSpdifModeSetting), 1);

        // A second click on the chosen radio must not clear it.
        Click("professionalMode");
        QVERIFY(Button("professionalMode")->isChecked());

        card_->Clear();
        Click("consumerMode");
        ExpectCommand(id::kConsumerMode, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{"_WriteGPIO 255 247 -> 1"});
        QVERIFY(Button("consumerMode")->isChecked());
        QVERIFY(!Button("professionalMode")->isChecked());
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kSpdifModeSetting), 0);
    }
};

// Supplies main() with the application object that widgets need. The include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHardwarePage)
#include "TestHardwarePage.moc"
