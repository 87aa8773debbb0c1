// The Hardware Settings page on the real controls: what its build reads and
// sends, where its controls sit, which sub-page shows which controls, the
// Etc. sub-page's S/PDIF mode and the commands it leaves to the main window.
#include "PageFixture.h"
#include "controls/ControlToolTip.h"
#include "settings/ProfileKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using hwtest::EntriesOf;
using hwtest::kCardList;
using hwtest::Panel;
namespace profilekey = settings::profile;
namespace id = hwsettings::id;

namespace {

// Tries the caption getters in turn, since a group box's title, a button's text and a label's text
// share no common method. Any other control gives an empty string, so a row that expects "" checks
// that nothing is written on the control.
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

} // namespace

// Qt Test calls init() and cleanup() around every row of a data-driven test, so a row starts with
// a new card and does not see the calls another row left in the log. A slot ending in _data fills
// the table for the test of the same name.
class TestHardwarePageControls : public QObject, private hwtest::PageTest
{
    Q_OBJECT

private slots:
    void init() { StartWithNewCard(); }
    // This runs even when a failed check has returned from the test early, so the tests need no
    // clean-up code of their own.
    void cleanup() { EndPanelAndCard(); }

    // No stored mode and a stored 0 both give consumer mode, while 1 and an unexpected 7 both give
    // professional mode: only 0 is told apart from the rest. The first GPIO number follows the
    // mode, 255 for consumer and 0 for professional, and the second is 247 in all rows.
    void buildFillsThePageAndHidesIt_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<int>("storedMode"); // -1: nothing stored
        QTest::addColumn<QString>("gpioCall");
        QTest::addColumn<bool>("consumer");
        QTest::newRow("kind 0, nothing stored") << 0 << -1 << "_WriteGPIO 255 247 -> 1" << true;
        QTest::newRow("kind 6, consumer mode") << 6 << 0 << "_WriteGPIO 255 247 -> 1" << true;
        QTest::newRow("kind 6, professional mode") << 6 << 1 << "_WriteGPIO 0 247 -> 1" << false;
        QTest::newRow("kind 0, any other value") << 0 << 7 << "_WriteGPIO 0 247 -> 1" << false;
    }
    // Makes its own panel instead of calling Open(), because the stored mode must be in the
    // profile before Build() reads it. The page is never shown here, which is what the checks for
    // hidden controls at the end rely on.
    void buildFillsThePageAndHidesIt()
    {
        QFETCH(int, cardKind);
        QFETCH(int, storedMode);
        QFETCH(QString, gpioCall);
        QFETCH(bool, consumer);
        Panel panel(cardKind, card_->Api());
        // A negative mode leaves the key out of the profile altogether, so the first row tests the
        // page's default and not a stored number.
        if (storedMode >= 0)
            profilekey::Write(panel.profile, profilekey::kSpdifModeSetting, storedMode);

        panel.page.Build();

        // The whole list is compared, so an extra call, a missing one or another order fails. The
        // 256 that _GetASIOLatency answers goes back to the card in _SetAsioBufLatency and is the
        // entry selected in the list further down.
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
        // Of the version the card answers, [8] [1] [0], the first two numbers are shown and the
        // third is left out.
        QCOMPARE(panel.Find<QLabel>("driverVersion")->text(), QStringLiteral("V8.1"));
        QVERIFY(panel.Find("informationGroup")->isHidden());
        QVERIFY(panel.Find("badge1044")->isHidden());
        // Direct children are the page's own controls; widgets nested inside a control, such as a
        // combo box's parts, are passed over. isHidden() looks at the control's own state, where
        // isVisible() would also be false just because the area is not on screen.
        for (const QWidget* control : panel.area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
    }

    // Rectangles are x, y, width, height within the area. The groups start at 20 and are 500 wide,
    // so they end at 520 and leave the badges at 525 clear. The S/PDIF group (y 226 to 286) and
    // the inner clock group (y 246 to 316) overlap, which works because no sub-page shows both.
    void controlsSitAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("information group") << "informationGroup"
                                           << " Driver Informations " << QRect(20, 56, 500, 70);
        QTest::newRow("version label") << "driverVersionLabel"
                                       << "Driver Version :" << QRect(30, 72, 200, 16);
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
    // Opens kind 6 because the table names the two sub-page buttons, which a kind 0 page does not
    // create.
    void controlsSitAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, rect);
        Open(6);
        const QWidget* control = panel_->Find(qPrintable(name));
        QVERIFY(control != nullptr);
        // geometry() is relative to the parent, so the rectangles are places on the page only if
        // the area itself is the control's parent.
        QCOMPARE(control->parentWidget(), static_cast<QWidget*>(&panel_->area));
        QCOMPARE(control->geometry(), rect);
        QCOMPARE(CaptionOf(control), caption);
    }

    // Runs on kind 0 to see as well what that kind leaves out. The limit on the list's height is
    // 306 - 181 = 125: a closed list 23 high, for example, leaves 102 for its rows, which is
    // enough for six rows of 17.
    void labelsAndListAreShapedAsTheirKinds()
    {
        Open(0);
        QVERIFY(panel_->Find<QLabel>("asioLatencyLabel")->alignment() & Qt::AlignRight);
        QVERIFY(panel_->Find<QLabel>("latencyReadout")->alignment() & Qt::AlignLeft);
        const QComboBox* list = List();
        // The corner and the width are fixed, but the height depends on the style and font, so it
        // is only held to a limit below.
        QCOMPARE(list->geometry().topLeft(), QPoint(120, 181));
        QCOMPARE(list->width(), 70);
        QVERIFY(!list->isEditable());
        // The closed list and its dropped rows together stay within 181 .. 306.
        QVERIFY(list->height() + list->maxVisibleItems() * list->view()->sizeHintForRow(0) <= 125);
        QVERIFY(panel_->page.Control(id::kBufferList) == list);
        // On kind 0 the sub-page buttons are not created at all, whereas the S/PDIF group is
        // created and stays hidden. Code that looks up either button must expect a null pointer.
        QVERIFY(panel_->page.Control(id::kClockSettings) == nullptr);
        QVERIFY(panel_->page.Control(id::kEtc) == nullptr);
        QVERIFY(panel_->Find("spdifGroup") != nullptr);
        QVERIFY(!Visible("spdifGroup"));
    }

    // The list's own id is not enough for the page to take a command: the code must fit too, and
    // 3, 7 and 0 do not. The remaining rows use code 0 with ids the page has to refuse, among them
    // 1010, just past the rate radios.
    void commandsThatAreNotThePages_data()
    {
        QTest::addColumn<int>("commandId");
        QTest::addColumn<int>("code");
        QTest::newRow("the list gains the focus") << id::kBufferList << 3;
        QTest::newRow("the list drops down") << id::kBufferList << 7;
        QTest::newRow("the list as a button click") << id::kBufferList << 0;
        QTest::newRow("a badge's click, its id in lParam") << 0 << 0;
        QTest::newRow("sampler badge id") << id::kSamplerBadge << 0;
        QTest::newRow("ASIO badge id") << id::kAsioBadge << 0;
        QTest::newRow("past the rate radios") << 1010 << 0;
        QTest::newRow("a menu command") << 32772 << 0;
    }
    // OnCommand() returning false leaves the command to the main window. The log is cleared after
    // Open() because building the page already calls the card, and an empty log then proves that a
    // refused command has no side effect.
    void commandsThatAreNotThePages()
    {
        QFETCH(int, commandId);
        QFETCH(int, code);
        Open(6);
        card_->Clear();
        QVERIFY(!panel_->page.OnCommand(commandId, code));
        QCOMPARE(card_->Calls(), QStringList{});
    }

    // Follows a real click from the badge to the area, which records each command together with
    // whether the page took it. The badge's id travels in lParam and wParam stays 0, the case the
    // table above lists as command id 0.
    void badgeClickIsLeftToTheMainWindow()
    {
        Open(0);
        card_->Clear();
        QWidget* badge = panel_->Find("badge1044");
        QVERIFY(badge->isVisible());
        QTest::mouseClick(badge, Qt::LeftButton);
        QCOMPARE(panel_->area.commands.size(), 1);
        QCOMPARE(panel_->area.commands[0].wParam, 0u);
        QCOMPARE(panel_->area.commands[0].lParam, intptr_t{id::kSamplerBadge});
        QVERIFY(!panel_->area.taken[0]);
        QCOMPARE(card_->Calls(), QStringList{});
    }

    // The stored 2 is the value a click on Etc. leaves behind, as the next test shows. The page
    // must open on the clock sub-page all the same, so the key is written before Open() builds the
    // page.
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
            // The missing buttons are looked up by id and must be null, since hiding them would
            // not be enough on this kind.
            QVERIFY(panel_->page.Control(id::kClockSettings) == nullptr);
            QVERIFY(panel_->page.Control(id::kEtc) == nullptr);
        }
    }

    // Goes to Etc., hides and shows the whole page, and comes back to the clock settings. Each
    // button must send its command, change SubPage() and store its number, 2 for Etc. and 1 for
    // the clock.
    void kind6SubPagesSurviveAPageChange()
    {
        Open(6);
        Click("etcButton");
        ExpectCommand(id::kEtc, hwsettings::kButtonClicked);
        QCOMPARE(panel_->page.SubPage(), hwsettings::SUBPAGE_ETC);
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kClockSettings), 2);

        // Hiding the page hides the controls of both sub-pages. Showing it again must bring back
        // those of the current sub-page and not fall back to the clock controls, which the two
        // lists below check from either side.
        panel_->page.Show(false);
        for (const QWidget* control :
             panel_->area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
        panel_->page.Show(true);
        panel_->page.Refresh();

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

    // setChecked() emits no clicked(), so the box is unchecked without the page receiving a click.
    // Going to Etc. and back, followed by a refresh, must check it again: the page restores the
    // control from its own state and does not read it from the control.
    void subPageChangeRewritesTheClock()
    {
        Open(6);
        Button("internalClock")->setChecked(false);
        Click("etcButton");
        Click("clockSettingsButton");
        panel_->page.Refresh();
        QVERIFY(Button("internalClock")->isChecked());
    }

    // Nothing is stored at the start, so consumer mode is checked first. A click has to do four
    // things: send its command, write the GPIO value, move the check mark and store the mode. The
    // stored 1 and 0 are the numbers that buildFillsThePageAndHidesIt() feeds to the next build.
    void spdifModeIsSentCheckedAndStored()
    {
        Open(6);
        Click("etcButton");
        QVERIFY(Button("consumerMode")->isChecked());
        card_->Clear();

        Click("professionalMode");
        ExpectCommand(id::kProfessionalMode, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{"_WriteGPIO 0 247 -> 1"});
        QVERIFY(Button("professionalMode")->isChecked());
        QVERIFY(!Button("consumerMode")->isChecked());
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kSpdifModeSetting), 1);

        // A second click on the mode already chosen must leave it checked, where a plain toggle
        // would clear it.
        Click("professionalMode");
        QVERIFY(Button("professionalMode")->isChecked());

        // Drops whatever the repeated click may have sent, so the next comparison sees the calls
        // of the consumer click alone.
        card_->Clear();
        Click("consumerMode");
        ExpectCommand(id::kConsumerMode, hwsettings::kButtonClicked);
        QCOMPARE(card_->Calls(), QStringList{"_WriteGPIO 255 247 -> 1"});
        QVERIFY(Button("consumerMode")->isChecked());
        QVERIFY(!Button("professionalMode")->isChecked());
        QCOMPARE(profilekey::Read(panel_->profile, profilekey::kSpdifModeSetting), 0);
    }
};

// The test needs a QApplication because it creates widgets. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHardwarePageControls)
#include "TestHardwarePageControls.moc"
