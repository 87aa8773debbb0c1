// What the outputs play: the output-mixer editions' source selectors, the
// tray's source commands and the timer that reads the sources back; the DVD
// edition's speaker buttons, the tray's speaker commands, the mode sent at
// start and the DVD Output page's picture.
#define QTEST_QPA_MOUSE_HANDLING

#include "MixerPageFixture.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>

using controltest::Grab;
using controltest::IsFilled;
using controltest::ShowsPicture;
using mixertest::ButtonShows;
using mixertest::Call;
using mixertest::Panel;
using mixertest::Picture;
using mixertest::ProgramFolder;

// Each test builds a Panel, sets its fields, clears the card's call log and then triggers one
// action on the page. It checks the calls logged, the mode fields and what the controls show. The
// Clear() just before the action matters: building or showing the page may log calls of its own,
// and the exact list comparisons would then fail. Source modes are kept counted from 0 while the
// selectors count their items from 1, so stored mode 3 shows as item 4. The speaker mode is a bit
// pair made from two flags: 1 for rear and 2 for centre.
class TestMixerPageOutputs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. Without it a speaker mode
    // stored by one row would still be in the profile for the next, and checks that expect the
    // default of -1 would fail.
    void init()
    {
        testsupport::ClearProfile();
        QDir(ProgramFolder()).removeRecursively();
    }

    void selectorsShowTheStoredItems()
    {
        Panel panel(2);
        panel.spdifMode = 3;
        panel.outputMode = 1;
        // Cleared before Build() here, unlike in the other tests, so that the calls made while
        // building stay in the log. The last check needs them: building shows the stored items but
        // must not send them to the card.
        panel.card.Clear();
        panel.Build();
        QCOMPARE(panel.Selector(10000)->Current(), 4);
        QCOMPARE(panel.Selector(10001)->Current(), 2);
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{});
    }

    // The codes do not follow the item order: items 1, 2, 3 and 4 send 1, 2, 0 and 4. Code 3 is
    // not sent by any row.
    void selectorChoiceSendsItsCode_data()
    {
        QTest::addColumn<int>("selectorId");
        QTest::addColumn<int>("item"); // counted from 1
        QTest::addColumn<QString>("call");
        QTest::newRow("S/PDIF: output mixer") << 10000 << 1 << Call("_WFSetSpdifOutSrc", 1);
        QTest::newRow("S/PDIF: S/PDIF in") << 10000 << 2 << Call("_WFSetSpdifOutSrc", 2);
        QTest::newRow("S/PDIF: wave") << 10000 << 3 << Call("_WFSetSpdifOutSrc", 0);
        QTest::newRow("S/PDIF: input 1/2") << 10000 << 4 << Call("_WFSetSpdifOutSrc", 4);
        QTest::newRow("output 1/2: wave") << 10001 << 3 << Call("_WFSetOutPort12Src", 0);
        QTest::newRow("output 1/2: input 1/2") << 10001 << 4 << Call("_WFSetOutPort12Src", 4);
    }
    void selectorChoiceSendsItsCode()
    {
        QFETCH(int, selectorId);
        QFETCH(int, item);
        QFETCH(QString, call);
        Panel panel(2);
        panel.Build();
        panel.page->Show(true);
        panel.card.Clear();
        // The message goes straight to the selector with the item as its last argument, so no
        // popup or mouse is needed.
        panel.Selector(selectorId)->SendMessage(controls::SDM_ITEMCHOSEN, 0, item);
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{call});
        // Item 4 must leave mode 3 in the field of the selector used, and the other selector's
        // field must still be 0.
        QCOMPARE(selectorId == 10000 ? panel.spdifMode : panel.outputMode, item - 1);
        QCOMPARE(selectorId == 10000 ? panel.outputMode : panel.spdifMode, 0);
        // The window's own handling gets the command too.
        QCOMPARE(panel.area.handled, QList<bool>{false});

        // With another page current, the same message must send nothing, even though the selector
        // still exists.
        panel.currentPage = page::Wirefield;
        panel.card.Clear();
        panel.Selector(selectorId)->SendMessage(controls::SDM_ITEMCHOSEN, 0, 1);
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{});
    }

    // The item column counts from 0 here, unlike the one for the selector test. Command 32815
    // sends code 4, stores mode 3 and makes the selector show item 4.
    void traySourceCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("spdif");
        QTest::addColumn<int>("item");
        QTest::newRow("32813 output mixer to S/PDIF")
            << 32813 << Call("_WFSetSpdifOutSrc", 1) << true << 0;
        QTest::newRow("32814 wave to S/PDIF") << 32814 << Call("_WFSetSpdifOutSrc", 0) << true << 2;
        QTest::newRow("32815 input 1/2 to S/PDIF")
            << 32815 << Call("_WFSetSpdifOutSrc", 4) << true << 3;
        QTest::newRow("32816 S/PDIF in to S/PDIF")
            << 32816 << Call("_WFSetSpdifOutSrc", 2) << true << 1;
        QTest::newRow("32817 output mixer to 1/2")
            << 32817 << Call("_WFSetOutPort12Src", 1) << false << 0;
        QTest::newRow("32818 wave to 1/2") << 32818 << Call("_WFSetOutPort12Src", 0) << false << 2;
        QTest::newRow("32819 input 1/2 to 1/2")
            << 32819 << Call("_WFSetOutPort12Src", 4) << false << 3;
        QTest::newRow("32820 S/PDIF in to 1/2")
            << 32820 << Call("_WFSetOutPort12Src", 2) << false << 1;
    }
    void traySourceCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, call);
        QFETCH(bool, spdif);
        QFETCH(int, item);
        Panel panel(2);
        panel.spdifMode = 0;
        panel.outputMode = 0;
        // The tray works whatever page is current, so the test runs away from the Mixer page,
        // where a choice in the selector itself would be ignored.
        panel.currentPage = page::Wirefield;
        panel.Build();
        panel.card.Clear();
        QVERIFY(panel.page->OnMenuCommand(command));
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{call});
        QCOMPARE(spdif ? panel.spdifMode : panel.outputMode, item);
        QCOMPARE(panel.Selector(spdif ? 10000 : 10001)->Current(), item + 1);
        // Both modes start at 0, so the selector that was not addressed must still show item 1.
        QCOMPARE(panel.Selector(spdif ? 10001 : 10000)->Current(), 1);
        // Moving the selector from code must not raise a command in the area around it, or one
        // tray choice would be handled twice.
        QVERIFY(panel.area.commands.isEmpty());
    }

    // This is the way back from card code to item. Codes 3 and 4 both give item 3, though the page
    // sends 4 for it, and codes outside 0 to 4 leave the mode as it was.
    void sourceTimerReadsBack_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("item"); // -1: nothing changes
        QTest::newRow("0 wave") << 0 << 2;
        QTest::newRow("1 output mixer") << 1 << 0;
        QTest::newRow("2 S/PDIF in") << 2 << 1;
        QTest::newRow("3 input 1/2") << 3 << 3;
        QTest::newRow("4 input 1/2") << 4 << 3;
        QTest::newRow("5 unknown") << 5 << -1;
        QTest::newRow("-1 unknown") << -1 << -1;
    }
    void sourceTimerReadsBack()
    {
        QFETCH(int, code);
        QFETCH(int, item);
        Panel panel(2);
        panel.spdifMode = 1;
        panel.outputMode = 1;
        panel.Build();
        // The codes are set on the card behind the page's back, so the page still holds mode 1
        // until the timer runs. The Clear() below drops these two calls from the log.
        panel.card.Api().WFSetSpdifOutSrc(code);
        panel.card.Api().WFSetOutPort12Src(code);
        panel.card.Clear();
        panel.page->OnSourceTimer();
        // The comparison covers order as well as content: one update first, then the output 1/2
        // source, then the S/PDIF source.
        QCOMPARE(panel.card.Calls(),
                 (QStringList{QStringLiteral("_WFUpdate -> 1"),
                              QStringLiteral("_WFGetOutPort12Src -> %1").arg(code),
                              QStringLiteral("_WFGetSpdifOutSrc -> %1").arg(code)}));
        // Both modes started at 1, so an unknown code must leave 1. Code 0 gives mode 2, and the
        // selectors then show item 3.
        const int expected = item < 0 ? 1 : item;
        QCOMPARE(panel.spdifMode, expected);
        QCOMPARE(panel.outputMode, expected);
        QCOMPARE(panel.Selector(10000)->Current(), expected + 1);
        QCOMPARE(panel.Selector(10001)->Current(), expected + 1);

        // Away from the Mixer page the card is not asked.
        panel.currentPage = page::Wirefield;
        panel.card.Clear();
        panel.page->OnSourceTimer();
        QCOMPARE(panel.card.Calls(), QStringList{});
    }

    void speakerButtonsShowOnTheirOwn()
    {
        Panel panel(4);
        panel.Build();
        // isVisible() is false for a child of a hidden parent, so the area must be shown first or
        // the later checks could not succeed.
        panel.area.show();
        panel.page->Show(true);
        // Showing the page does not bring up the speaker buttons; their visibility has its own
        // switch.
        QVERIFY(!panel.page->Control(4865)->isVisible());
        panel.page->ShowSpeakerButtons(true);
        QVERIFY(panel.page->Control(4865)->isVisible());
        QVERIFY(panel.page->Control(4866)->isVisible());
        panel.page->ShowSpeakerButtons(false);
        QVERIFY(!panel.page->Control(4866)->isVisible());
    }

    // A press flips one flag and keeps the other. With centre already on, pressing rear (4866)
    // gives 1 + 2 = 3; with both on, pressing centre (4865) leaves 1.
    void speakerButtons_data()
    {
        QTest::addColumn<bool>("rear");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("rear on, centre on already") << false << true << 4866 << 3;
        QTest::newRow("rear off") << true << false << 4866 << 0;
        QTest::newRow("centre on") << false << false << 4865 << 2;
        QTest::newRow("centre off, rear stays") << true << true << 4865 << 1;
    }
    void speakerButtons()
    {
        QFETCH(bool, rear);
        QFETCH(bool, centre);
        QFETCH(int, button);
        QFETCH(int, mode);
        Panel panel(4);
        panel.currentPage = page::Dvd;
        panel.speakerRear = rear;
        panel.speakerCenter = centre;
        panel.Build();
        // The click is delivered through the window, as QTEST_QPA_MOUSE_HANDLING asks, so the
        // button has to be visible in an active window before it is pressed.
        panel.page->ShowSpeakerButtons(true);
        QVERIFY(panel.ShowActive());
        panel.card.Clear();
        QTest::mouseClick(panel.page->Control(button), Qt::LeftButton, {}, QPoint(5, 5));

        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.card.Calls(), QStringList{Call("_SetOutput", mode)});
        // The default of -1 is no valid mode, so a value that was never written cannot pass for
        // mode 0.
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/DVD"), -1), mode);
        QCOMPARE(panel.speakerRear, (mode & 1) != 0);
        QCOMPARE(panel.speakerCenter, (mode & 2) != 0);
        QVERIFY(ButtonShows(panel.page->Control(4866),
                            Picture((mode & 1) != 0 ? res::kRearButtonDown : res::kRearButtonUp)));
        QVERIFY(
            ButtonShows(panel.page->Control(4865),
                        Picture((mode & 2) != 0 ? res::kCentreButtonDown : res::kCentreButtonUp)));
        QVERIFY(panel.shell.redraws > 0);

        // The buttons are hidden before the grab so that they cannot cover part of the picture
        // being compared.
        panel.page->ShowSpeakerButtons(false);
        const QImage page = Grab(&panel.area);
        QVERIFY(ShowsPicture(page, QPoint(0, 56),
                             Picture(res::kSpeakerPictures[static_cast<std::size_t>(mode)])));
    }

    // ApplySpeakerMode() works from the flags alone, without a press: rear on and centre off make
    // mode 1, which is sent, stored and shown on the buttons.
    void applySpeakerModeAtStart()
    {
        Panel panel(4);
        panel.speakerRear = true;
        panel.speakerCenter = false;
        panel.Build();
        panel.card.Clear();
        panel.page->ApplySpeakerMode();
        QCOMPARE(panel.card.Calls(), QStringList{Call("_SetOutput", 1)});
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/DVD"), -1), 1);
        QVERIFY(ButtonShows(panel.page->Control(4866), Picture(res::kRearButtonDown)));
        QVERIFY(ButtonShows(panel.page->Control(4865), Picture(res::kCentreButtonUp)));
    }

    // The commands run in mode order from 32822, so 32824 is mode 2, centre without rear. They set
    // both flags outright and do not toggle them.
    void traySpeakerCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("rear");
        QTest::addColumn<bool>("centre");
        QTest::newRow("32822 front only") << 32822 << false << false;
        QTest::newRow("32823 front and rear") << 32823 << true << false;
        QTest::newRow("32824 front and centre") << 32824 << false << true;
        QTest::newRow("32825 front, rear and centre") << 32825 << true << true;
    }
    void traySpeakerCommands()
    {
        QFETCH(int, command);
        QFETCH(bool, rear);
        QFETCH(bool, centre);
        Panel panel(4);
        panel.currentPage = page::Dvd;
        panel.Build();
        panel.area.show();
        panel.card.Clear();
        QVERIFY(panel.page->OnMenuCommand(command));
        QCOMPARE(panel.speakerRear, rear);
        QCOMPARE(panel.speakerCenter, centre);
        QCOMPARE(panel.shell.redraws, 1);
        // Neither the card nor the stored mode follows until a button is pressed.
        QCOMPARE(panel.card.Calls(), QStringList{});
        // init() emptied the profile, so reading back the default of -1 proves that the command
        // stored nothing.
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/DVD"), -1), -1);
        const QImage page = Grab(&panel.area);
        // The picture is picked by the same sum as the mode: rear and centre together give index
        // 3.
        QVERIFY(ShowsPicture(
            page, QPoint(0, 56),
            Picture(res::kSpeakerPictures[std::size_t((rear ? 1 : 0) + (centre ? 2 : 0))])));
        QVERIFY(ButtonShows(panel.page->Control(4866),
                            Picture(rear ? res::kRearButtonDown : res::kRearButtonUp)));
    }

    // The page is checked in three bands from the top: a header 48 pixels high, a grey strip of 8,
    // and the speaker picture from 56 down. A change to one height moves the offsets used by the
    // other speaker tests too.
    void dvdPagePicture()
    {
        Panel panel(4);
        panel.currentPage = page::Dvd;
        panel.speakerRear = false;
        panel.speakerCenter = true;
        panel.Build();
        const QImage page = Grab(&panel.area);
        QVERIFY(
            ShowsPicture(page, QPoint(0, 0), Picture(370), QRect(0, 0, panel.area.width(), 48)));
        QVERIFY(IsFilled(page, QRect(0, 48, panel.area.width(), 8), qRgb(0xCC, 0xCC, 0xCC)));
        QVERIFY(ShowsPicture(page, QPoint(0, 56), Picture(349)));
        // The buttons take the pictures of the flags with the page.
        QVERIFY(ButtonShows(panel.page->Control(4865), Picture(res::kCentreButtonDown)));
        QVERIFY(ButtonShows(panel.page->Control(4866), Picture(res::kRearButtonUp)));
    }

    // A false result tells the caller that the page did not take the command, and nothing may have
    // reached the card by then.
    void buttonCommandsOfOtherEditions()
    {
        Panel panel(0);
        panel.Build();
        panel.card.Clear();
        // No speaker buttons off the DVD edition: their ids are not the page's.
        QVERIFY(!panel.page->OnButtonCommand(platform::Command::Make(4865)));
        QVERIFY(!panel.page->OnButtonCommand(platform::Command::Make(4866)));
        QVERIFY(!panel.page->OnButtonCommand(platform::Command::Make(32771)));
        QCOMPARE(panel.card.Calls(), QStringList{});
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the test slots have no meta-object code to link.
QTEST_MAIN(TestMixerPageOutputs)
#include "TestMixerPageOutputs.moc"
