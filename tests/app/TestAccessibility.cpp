/*
 * Checks the panel's controls as Qt's accessibility interfaces report them: names, roles, value
 * texts, focus and actions. A test starts a window on a recording card, shows a page by command,
 * and sets state through request messages or prepared card answers. It then takes the page area's
 * interface and looks parts up by name among its children, so the page has to be shown first.
 * Effects of a press or a key are read back from the part's own state, from the window, or from
 * the card's recorded calls. Tests that count or compare those calls clear the list just before
 * the step under test.
 */
#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "card/RequestVerbs.h"
#include "controls/CSlider.h"
#include "mixer/MixerPage.h"
#include "resources/CommandIds.h"
#include "tests/app/PanelShellFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QTest>

namespace {

// Entry 1 of the fader table: Wave1's left volume fader.
constexpr int kWave1LeftVolume = 1;

platform::ChannelMessage Request(const QStringList& words)
{
    return {platform::message::Request, 0, 0, card::request::EncodeWords(words)};
}

// The shown child of the page area's interface with this name, or null.
QAccessibleInterface* Child(QAccessibleInterface* area, const QString& name)
{
    // The first match in child order wins, so a name that two shown parts share can't be told
    // apart here; the jack test runs its own loop for that case. Null children and hidden ones are
    // passed over before the name is compared.
    for (int i = 0; i < area->childCount(); ++i) {
        QAccessibleInterface* child = area->child(i);
        if (child && !child->state().invisible && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

// What a screen reader says of a control's value: the value text, or the
// check state of a checkable one.
QString Said(QAccessibleInterface* control)
{
    // The check state comes first because it replaces the value text for a checkable control. A
    // plain push button falls through to its value text, which the preset and SAVE rows expect to
    // be empty.
    if (control->state().checkable)
        return control->state().checked ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return control->text(QAccessible::Value);
}

QStringList Volumes(const testsupport::RecordingCard& card)
{
    // filter keeps each recorded call containing the text, in the order recorded. Comparing two
    // such lists therefore compares the number of calls, their order and whatever arguments the
    // entries hold.
    return card.Calls().filter(QStringLiteral("_SetVolume"));
}

} // namespace

// The panel as a screen reader reads it, through Qt's own accessibility
// interfaces on the real main window and a recording card.
class TestAccessibility : public shelltest::PanelFixture
{
    Q_OBJECT

    void Send(app::PanelWindow& window, const QStringList& words)
    {
        const platform::ChannelReply reply =
            window.OnChannelMessage(Request(words), platform::Companion{});
        // A failed QCOMPARE marks the test as failed but returns only from Send, so the calling
        // test carries on with its next line.
        QCOMPARE(reply.result, card::request::kDone);
    }

    // Sends any command by its id, not just page commands: AddVeyraA and FrontOnly go through here
    // too. The cast is needed because braces don't allow an int variable to narrow to uint32_t.
    static void ShowPage(app::PanelWindow& window, int command)
    {
        window.OnCommand(platform::Command{static_cast<uint32_t>(command), 0});
    }

    // The window shown and active, as the keyboard needs it.
    static bool Activate(app::PanelWindow& window)
    {
        window.show();
        window.activateWindow();
        // False if the window doesn't become active before Qt's timeout. Callers must verify this
        // before they test focus, since a widget has keyboard focus only in an active window.
        return QTest::qWaitForWindowActive(&window);
    }

private slots:
    // Qt Test calls init before each data row as well as before each test without data, so no row
    // starts from the state another one left.
    void init() { Reset(); }

    void mixerControlsAreNamedWithTheirValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("said");
        const int slider = QAccessible::Slider;
        const int check = QAccessible::CheckBox;
        const int button = QAccessible::Button;
        // The expected texts match the requests the test sends: volume -6 reads "-6 dB". For pans
        // the sign picks the side, so -30 reads "L 30", 45 reads "R 45" and 0 reads "centre".
        QTest::newRow("volume") << "Wave1 Left Volume" << slider << "-6 dB";
        QTest::newRow("master") << "Master Right Volume" << slider << "-20 dB";
        QTest::newRow("left pan") << "Wave1 Left Pan" << slider << "L 30";
        QTest::newRow("right pan") << "Wave2 Right Pan" << slider << "R 45";
        QTest::newRow("centre") << "Wave1 Right Pan" << slider << "centre";
        QTest::newRow("mute off") << "Mute Wave1 Right" << check << "unchecked";
        // No request sets this solo, so the row checks the state the window starts with; the mute
        // row above is set to off explicitly.
        QTest::newRow("solo") << "Solo Wave2 Left" << check << "unchecked";
        QTest::newRow("preset") << "3" << int(QAccessible::Button) << "";
        QTest::newRow("save") << "SAVE" << int(QAccessible::Button) << "";
        QTest::newRow("page button") << "Mixer" << button << "";
        QTest::newRow("card button") << "Card 1" << button << "";
    }

    void mixerControlsAreNamedWithTheirValues()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, said);
        auto window = Start(0);
        QVERIFY(window);
        ShowPage(*window, cmd::MixerPage);
        // Each row sends all six requests and then looks at one control. The values differ between
        // neighbours, such as Wave 1's pans at -30 and 0, so a name attached to the wrong channel
        // would show the wrong text. Requests write "Wave 1" where the accessible name has
        // "Wave1".
        Send(*window, {"volume", "1", "Wave 1", "left", "-6"});
        Send(*window, {"volume", "1", "Master", "right", "-20"});
        Send(*window, {"pan", "1", "Wave 1", "left", "-30"});
        Send(*window, {"pan", "1", "Wave 1", "right", "0"});
        Send(*window, {"pan", "1", "Wave 2", "right", "45"});
        Send(*window, {"mute", "1", "Wave 1", "right", "off"});

        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QVERIFY(area);
        QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Mixer"));
        QAccessibleInterface* control = Child(area, name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(int(control->role()), role);
        QCOMPARE(Said(control), said);
        // The link must work both ways: a part reached downwards from the area has to lead back up
        // to it.
        QCOMPARE(control->parent(), area);
    }

    // Every control the page shows has a name.
    void everyShownControlIsNamed_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("mixer") << cmd::MixerPage;
        QTest::newRow("wirefield") << cmd::WirefieldPage;
        QTest::newRow("hardware") << cmd::HardwarePage;
    }

    void everyShownControlIsNamed()
    {
        QFETCH(int, page);
        auto window = Start(0);
        QVERIFY(window);
        ShowPage(*window, page);
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        int shown = 0;
        for (int i = 0; i < area->childCount(); ++i) {
            QAccessibleInterface* child = area->child(i);
            QVERIFY(child);
            // indexOfChild must undo child(i). This is checked before the visibility test, so
            // hidden children have to keep the numbering too.
            QCOMPARE(area->indexOfChild(child), i);
            if (child->state().invisible)
                continue;
            ++shown;
            // Trimming makes a name of blanks count as no name. The message gives index and role,
            // since an unnamed child can't be reported by name.
            QVERIFY2(!child->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("child %1, role %2").arg(i).arg(child->role())));
        }
        // Without a lower bound the loop would pass on a page with no visible children; at least
        // nine have to be shown.
        QVERIFY(shown > 8);
    }

    // A fader set through the value interface sends the card what its key sends.
    void aFaderSetThroughTheValueInterfaceSendsWhatItsKeySends()
    {
        auto window = Start(0);
        QVERIFY(window);
        ShowPage(*window, cmd::MixerPage);
        Send(*window, {"volume", "1", "Wave 1", "left", "-6"});
        // The cast gives null if the window at this table entry isn't a CSlider, which the check
        // below catches.
        auto* fader = qobject_cast<controls::CSlider*>(
            window->MixerControlsPage()->FaderWindow(kWave1LeftVolume));
        QVERIFY(fader);
        QAccessibleValueInterface* value =
            QAccessible::queryAccessibleInterface(fader)->valueInterface();
        QVERIFY(value);
        // The value interface works in the same dB numbers as the request: the fader set to -6
        // reads -6, the top is 0 and the bottom is -72 or lower.
        QCOMPARE(value->currentValue().toInt(), -6);
        QCOMPARE(value->maximumValue().toInt(), 0);
        QVERIFY(value->minimumValue().toInt() <= -72);

        // Clearing drops the calls made by the setup request, so byKey holds only what the Down
        // key causes.
        card->Clear();
        QTest::keyClick(fader, Qt::Key_Down);
        const QStringList byKey = Volumes(*card);
        // If the key sent nothing, the later comparison could pass on two empty lists.
        QVERIFY(!byKey.isEmpty());
        // Up brings the fader back to -6, so the set to -7 below covers the same single step as
        // the Down key did. Starting from another value would make the two call lists a poor
        // comparison.
        QTest::keyClick(fader, Qt::Key_Up);
        QCOMPARE(fader->PageValue(), -6);

        card->Clear();
        value->setCurrentValue(-7);
        QCOMPARE(Volumes(*card), byKey);
        QCOMPARE(fader->PageValue(), -7);
        QCOMPARE(QAccessible::queryAccessibleInterface(fader)->text(QAccessible::Value),
                 QStringLiteral("-7 dB"));
    }

    // A press through the action interface clicks the button: the card gets
    // the mute a click sends.
    void aToggleIsPressedAsAClick()
    {
        auto window = Start(0);
        QVERIFY(window);
        ShowPage(*window, cmd::MixerPage);
        // The mute is turned off first, so that one press has to leave it checked.
        Send(*window, {"mute", "1", "Wave 1", "left", "off"});
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QAccessibleInterface* mute = Child(area, QStringLiteral("Mute Wave1 Left"));
        QVERIFY(mute && mute->actionInterface());
        card->Clear();
        mute->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(mute->state().checked);
        QVERIFY(!card->Calls().filter(QStringLiteral("_SetMute")).isEmpty());
    }

    // The Wirefield page's jacks are named as the page labels them, with
    // their links, and a press acts as a click: on a linked port it unlinks.
    void wirefieldJacksCarryTheirLinks()
    {
        auto window = Start(0);
        QVERIFY(window);
        ShowPage(*window, cmd::WirefieldPage);
        // The box is added before the link request, which refers to one of its jacks by name.
        ShowPage(*window, cmd::AddVeyraA);
        Send(*window, {"link", "1", "Input 1/2", "Veyra A 1 In 1,2"});
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Wirefield"));

        // A null description means the text isn't compared for that part, while an empty string
        // means it must be empty. Output 1/2 uses the first, Reset the second.
        struct Expected
        {
            const char* name;
            const char* description;
        };
        for (const Expected& expected : {
                 Expected{"Veyra A 1 In 1,2", "linked to Input 1/2"},
                 Expected{"Veyra A 1 In 3,4", "not linked"},
                 Expected{"Output 1/2", nullptr},
                 Expected{"Reset", ""},
             }) {
            QAccessibleInterface* part = Child(area, QString::fromLatin1(expected.name));
            QVERIFY2(part, expected.name);
            QCOMPARE(part->role(), QAccessible::Button);
            if (expected.description)
                QCOMPARE(part->text(QAccessible::Description),
                         QString::fromLatin1(expected.description));
            QVERIFY(!part->rect().isEmpty());
            QVERIFY(part->actionInterface());
        }
        // Two jacks are labelled Input 1/2: the source and the port; the
        // port is the one linked to the box.
        QAccessibleInterface* port = nullptr;
        // Child would return whichever Input 1/2 comes first, so the description is matched as
        // well to pick the linked port.
        for (int i = 0; i < area->childCount(); ++i)
            if (QAccessibleInterface* child = area->child(i);
                child->text(QAccessible::Name) == QStringLiteral("Input 1/2") &&
                child->text(QAccessible::Description) ==
                    QStringLiteral("linked to Veyra A 1 In 1,2"))
                port = child;
        QVERIFY(port);
        // rect and childAt both use screen coordinates, so the centre of the port's rectangle can
        // be passed straight in and must find the port itself.
        QCOMPARE(area->childAt(port->rect().center().x(), port->rect().center().y()), port);

        card->Clear();
        port->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!card->Calls().filter(QStringLiteral("_WFSetBoxCh")).isEmpty());
        // The same interface pointer is read again after the press, so the description has to
        // follow the current link and not the text found earlier.
        QCOMPARE(port->text(QAccessible::Description), QStringLiteral("not linked"));
    }

    // The Wirefield page's clock and rate display is read-only text saying
    // what it shows, as the page last read it from the card.
    void theClockDisplayReadsAsText_data()
    {
        QTest::addColumn<int>("clockSource");
        QTest::addColumn<QString>("text");
        // The card answers 44100 for the S/PDIF rate in both rows. The internal row still expects
        // 48000, which shows that this answer isn't used while the clock is internal.
        QTest::newRow("internal") << 1 << "Internal MasterClock, sample rate 48000 Hz";
        QTest::newRow("S/PDIF") << 2 << "External MasterClock, sample rate 44100 Hz";
    }
    void theClockDisplayReadsAsText()
    {
        QFETCH(int, clockSource);
        QFETCH(QString, text);
        auto window = Start(0);
        QVERIFY(window);
        // The answers are set before the page is shown, so that they are in place when the page
        // reads the card.
        card->Answer("_iClockSource", clockSource);
        card->Answer("_iSpdifSampleRate", 44100);
        ShowPage(*window, cmd::WirefieldPage);
        // grab renders the page even though the window was never shown, so the display has been
        // drawn once before its text is looked up.
        window->Page()->grab();
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QAccessibleInterface* clock = Child(area, text);
        QVERIFY2(clock, qPrintable(text));
        QCOMPARE(clock->role(), QAccessible::StaticText);
        QVERIFY(clock->state().readOnly);
        // Having no action interface and having one without actions are both accepted: either way
        // there is nothing to press.
        QVERIFY(!clock->actionInterface() || clock->actionInterface()->actionNames().isEmpty());
        QVERIFY(!clock->rect().isEmpty());
    }

    // A page button pressed through its action shows its page.
    void aPageButtonPressShowsItsPage()
    {
        auto window = Start(0);
        QVERIFY(window);
        // Starting on the Mixer page means that the later change to Hardware can come only from
        // the press.
        ShowPage(*window, cmd::MixerPage);
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QAccessibleInterface* button = Child(area, QStringLiteral("Hardware"));
        QVERIFY(button);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(window->CurrentPage(), page::Hardware);
    }

    // The part the keys focus is the page area's focused child, focusable;
    // the page area tells a screen reader of it (AnnounceFocus).
    void aPartTheKeysFocusIsTheFocusedChild_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Tab to a page button") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << "Mixer";
        // The round brackets matter: they build five copies of Tab, where braces would build a
        // list of the two numbers.
        QTest::newRow("Tab past the missing cards") << QList<int>(5, Qt::Key_Tab) << "S/PDIF Out";
        // Takes the same five Tabs as the row above, then one Down from S/PDIF Out to the jack.
        // The outer brackets make << append the key to the list and not add another data column.
        QTest::newRow("an arrow to a jack")
            << (QList<int>(5, Qt::Key_Tab) << Qt::Key_Down) << "Output 1/2";
    }

    void aPartTheKeysFocusIsTheFocusedChild()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        auto window = Start(0);
        QVERIFY(window);
        QVERIFY(Activate(*window));
        ShowPage(*window, cmd::WirefieldPage);
        window->Page()->setFocus(Qt::OtherFocusReason);
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        // With no part focused yet, the area names itself as the focused child; the keys below
        // move that on to a part.
        QCOMPARE(area->focusChild(), area);
        for (int key : keys)
            QTest::keyClick(window->Page(), Qt::Key(key));
        // Keyboard focus stays on the page widget while the keys move between its parts, so only
        // the accessible state tells which part is meant.
        QVERIFY(window->Page()->hasFocus());

        QAccessibleInterface* part = Child(area, focused);
        QVERIFY2(part, qPrintable(focused));
        QVERIFY(part->state().focused);
        QVERIFY(part->state().focusable);
        QCOMPARE(area->focusChild(), part);
        int focusedParts = 0;
        for (int i = 0; i < area->childCount(); ++i)
            focusedParts += area->child(i)->state().focused ? 1 : 0;
        // Counts over all children, hidden ones included, so a part that kept its focused state
        // after the keys moved on would make the sum 2.
        QCOMPARE(focusedParts, 1);

        // A card button past the cards there are is listed, not enabled.
        QAccessibleInterface* missing = Child(area, QStringLiteral("Card 2"));
        QVERIFY(missing);
        QVERIFY(missing->state().disabled);
        QVERIFY(!missing->state().focusable);
        QVERIFY(missing->actionInterface()->actionNames().isEmpty());
    }

    // A press through the action takes the focus as the mouse's click does.
    void aTogglePressedTakesTheFocus_data()
    {
        // Both rows run the same checks, with the mouse click as the reference for the action's
        // press.
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("a mouse click") << true;
        QTest::newRow("the action's press") << false;
    }

    void aTogglePressedTakesTheFocus()
    {
        QFETCH(bool, byMouse);
        auto window = Start(0);
        QVERIFY(window);
        QVERIFY(Activate(*window));
        ShowPage(*window, cmd::MixerPage);
        window->Page()->setFocus(Qt::OtherFocusReason);
        QAccessibleInterface* mute = Child(QAccessible::queryAccessibleInterface(window->Page()),
                                           QStringLiteral("Mute Wave1 Left"));
        QVERIFY(mute);
        // The mute is a real widget, unlike the parts that share the page's focus on the Wirefield
        // page, so it can be clicked and compared with the application's focus widget.
        auto* button = qobject_cast<QWidget*>(mute->object());
        QVERIFY(button);
        // The state is read rather than assumed, so the test asks only that one press flips it,
        // whichever way it started.
        const bool before = mute->state().checked;
        if (byMouse)
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        else
            mute->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(mute->state().checked, !before);
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(mute->state().focused);
    }

    // The DVD Output page's speaker buttons are toggles named by their
    // pictures; a press sends the speaker mode.
    void theSpeakerButtonsAreNamedToggles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        // The mode column holds the full text of the recorded call, not just a number.
        QTest::newRow("centre") << "Centre Speaker and Woofer"
                                << "_SetOutput 2 -> 1";
        QTest::newRow("rear") << "Rear Speakers"
                              << "_SetOutput 1 -> 1";
    }

    void theSpeakerButtonsAreNamedToggles()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        auto window = Start(4);
        QVERIFY(window);
        ShowPage(*window, cmd::DvdPage);
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QAccessibleInterface* button = Child(area, name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(Said(button), QStringLiteral("unchecked"));
        card->Clear();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Said(button), QStringLiteral("checked"));
        // Compared with a one-entry list, so a second _SetOutput call from the same press would
        // fail the row as surely as a wrong one.
        QCOMPARE(card->Calls().filter(QStringLiteral("_SetOutput")), QStringList{mode});
        // The notification menu's mode shows on the button too.
        ShowPage(*window, cmd::FrontOnly);
        // The page is drawn again before the state is read. Both speaker buttons must then be
        // unchecked, whichever of them the row had pressed.
        window->Page()->grab();
        QCOMPARE(Said(button), QStringLiteral("unchecked"));
    }

    // A selector's value is its entry, whoever chose it: its list or a
    // qlnmsg request.
    void aSelectorsValueFollowsItsEntry()
    {
        auto window = Start(2);
        QVERIFY(window);
        ShowPage(*window, cmd::MixerPage);
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->Page());
        QAccessibleInterface* selector = Child(area, QStringLiteral("S/PDIF Out"));
        QVERIFY(selector);
        QCOMPARE(selector->role(), QAccessible::ComboBox);
        // The request goes first and the list second, so each route has to change a value that the
        // selector doesn't already show.
        Send(*window, {"selector", "1", "S/PDIF Out", "S/PDIF In"});
        QCOMPARE(selector->text(QAccessible::Value), QStringLiteral("S/PDIF In"));
        QAccessibleInterface* entry = selector->child(0);
        QVERIFY(entry);
        // If the first entry were already the chosen one, pressing it would change nothing and the
        // checks below would pass without proving anything.
        QVERIFY(entry->text(QAccessible::Name) != QStringLiteral("S/PDIF In"));
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(selector->text(QAccessible::Value), entry->text(QAccessible::Name));
        QVERIFY(entry->state().selected);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included after it, where the class
// is fully defined.
QTEST_MAIN(TestAccessibility)
#include "TestAccessibility.moc"
