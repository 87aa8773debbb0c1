// The menu bar and the pages' context menus: their items' states on each
// page and edition, the hidden-menu mode, the Inputs menu's boxes and the
// option items the profile keeps.

#include "app/HeaderButtons.h"
#include "app/MenuBuilder.h"
#include "app/PanelWindow.h"
#include "tests/app/PanelShellFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using app::MenuBuilder;
using shelltest::Centre;
using shelltest::CloseNextPopup;

namespace {

// The enabled state of the first action with the id, or -1 when the menu lacks it.
int StateOf(QMenu* menu, int id)
{
    // The search goes down into submenus, which the calls below that start from the menu bar's own
    // actions rely on.
    const QList<QAction*> found = MenuBuilder::Find(menu->actions(), id);
    return found.isEmpty() ? -1 : (found.first()->isEnabled() ? 1 : 0);
}

// Compares the whole text, ampersand included, so "O&ptions" is found and "Options" is not. It
// looks at the menu's own level only and returns null when nothing matches.
QAction* ByText(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Each test starts a window for one card kind, sends it numeric commands as the menus would, and
// reads the result back from the menu actions, the window, the stored profile or the recorded card
// calls.
class TestPanelMenus : public shelltest::PanelFixture
{
    Q_OBJECT

private slots:
    // QTest calls init before each test function and again before each data row, so every row
    // begins after a Reset.
    void init() { Reset(); }

    void menuStatesAfterEachPageCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("states"); // Open, 32771, 32772, 32798, 32826, 32789, Options
        // In the three rows for kind 0 the fifth value is never compared, since the item is absent
        // there and StateOf gives -1. In the DVD row -1 is a real expectation: those two items
        // must be missing.
        QTest::newRow("Wirefield") << int(cmd::WirefieldPage) << QList<int>{1, 1, 1, 0, 1, 1, 0};
        QTest::newRow("Mixer") << int(cmd::MixerPage) << QList<int>{1, 1, 0, 1, 1, 0, 1};
        QTest::newRow("Hardware") << int(cmd::HardwarePage) << QList<int>{0, 1, 0, 1, 1, 0, 0};
        QTest::newRow("DVD") << int(cmd::DvdPage) << QList<int>{0, 1, 1, -1, 0, -1, 0};
    }
    void menuStatesAfterEachPageCommand()
    {
        QFETCH(int, command);
        QFETCH(QList<int>, states);
        // The DVD edition has the DVD Output page; every other page is tried on kind 0.
        const bool dvd = command == cmd::DvdPage;
        auto window = Start(dvd ? 4 : 0, {command == cmd::MixerPage ? "/m" : "/n"});
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(command)));
        QMenu* file = window->Menus().FirstMenu();
        // The order here must match the column's comment, because the values are compared by
        // position. Options has no id of its own in this test and is found by its text instead.
        const QList<int> actual{StateOf(file, 32802),
                                StateOf(file, 32771),
                                StateOf(file, 32772),
                                StateOf(file, 32798),
                                StateOf(file, 32826),
                                StateOf(file, 32789),
                                ByText(file, "O&ptions")->isEnabled() ? 1 : 0};
        if (dvd) // the DVD edition's menu has neither "&Wirefield..." nor "Change &Line Color..."
            QCOMPARE(actual, states);
        else
            for (int i = 0; i < states.size(); ++i)
                if (i != 4) // "DVD &Output" is removed from the full edition's menu
                    QCOMPARE(actual[i], states[i]);
    }

    void theInputsMenuIsGreyOffTheWirefieldPage()
    {
        auto window = Start(0, {"/n"});
        QVERIFY(window->Menus().SecondMenuAction()->isEnabled());
        window->OnCommand(platform::Command::Make(cmd::MixerPage));
        QVERIFY(!window->Menus().SecondMenuAction()->isEnabled());
        window->OnCommand(platform::Command::Make(cmd::WirefieldPage));
        // Going back to the page proves that the state is set anew on each switch, not just
        // cleared once.
        QVERIFY(window->Menus().SecondMenuAction()->isEnabled());
    }

    void menusAreTrimmedByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("bar");
        QTest::addColumn<bool>("fileHasDvd");
        QTest::addColumn<bool>("contextHasAddInputs");
        QTest::newRow("kind 0") << 0 << QStringList{"&File", "&Inputs", "&Mapper", "&Help"} << false
                                << true;
        // Kind 2 has no Inputs menu on the bar yet keeps Add Inputs in its context menu, so the
        // two columns cannot be derived from each other.
        QTest::newRow("kind 2") << 2 << QStringList{"&File", "&Mapper", "&Help"} << false << true;
        QTest::newRow("kind 3") << 3 << QStringList{"&File", "&Mapper", "&Help"} << false << false;
        QTest::newRow("kind 4") << 4 << QStringList{"&File", "&Mapper", "&Help"} << true << false;
        QTest::newRow("kind 6") << 6 << QStringList{"&File", "&Mapper", "&Help"} << false << false;
        QTest::newRow("kind 7") << 7 << QStringList{"&File", "&Mapper", "&Help"} << false << false;
    }
    void menusAreTrimmedByEdition()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, bar);
        QFETCH(bool, fileHasDvd);
        QFETCH(bool, contextHasAddInputs);
        auto window = Start(kind);
        QStringList titles;
        for (QAction* action : window->menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, bar);
        QMenu* file = window->Menus().FirstMenu();
        // Only presence counts here: a greyed item gives 0 and still passes as there, while -1
        // means it was taken out.
        QCOMPARE(StateOf(file, 32826) != -1, fileHasDvd);
        QMenu* context = window->Menus().ContextMenu(0);
        QCOMPARE(ByText(context, "Add Inputs") != nullptr, contextHasAddInputs);
        QCOMPARE(ByText(context, "Remove Inputs") != nullptr, contextHasAddInputs);
        // No two separators in a row are left behind.
        const QList<QAction*> items = context->actions();
        // Starts at 1 because each item is compared with the one before it. Taking out all the
        // items between two separators is what would bring them together.
        for (int i = 1; i < items.size(); ++i)
            QVERIFY(!(items[i]->isSeparator() && items[i - 1]->isSeparator()));
        if (kind == 4) {
            QCOMPARE(StateOf(file, 32798), -1);
            QCOMPARE(StateOf(file, 32789), -1);
            QCOMPARE(StateOf(context, 32842), 1);
        }
        if (kind == 2)
            QCOMPARE(ByText(file, "&Output Mixer...") != nullptr, true);
    }

    void contextMenusByPage()
    {
        auto window = Start(0, {"/n"});
        QString seen;
        // Set up before the press, because that press opens the popup to be closed. The wait below
        // runs the event loop until the helper has filled the string.
        CloseNextPopup(&seen);
        QTest::mousePress(window->Page(), Qt::RightButton, {}, QPoint(200, 200));
        QTRY_VERIFY(!seen.isEmpty());
        QVERIFY(!window->ModalBusy());
        // The Wirefield menu lists no box to remove on an empty card.
        QAction* remove = ByText(window->Menus().ContextMenu(0), "Remove Inputs");
        // Off the list of boxes the item itself stays, greyed, so it must be both found and
        // disabled; the null test guards the second half.
        QVERIFY(remove && !remove->isEnabled());

        window->OnCommand(platform::Command::Make(cmd::HardwarePage));
        QTest::mousePress(window->Page(), Qt::RightButton, {}, QPoint(200, 200));
        QVERIFY(!QApplication::activePopupWidget());
    }

    void aRightPressWhileTheLeftHoldsOpensNoMenu()
    {
        auto window = Start(0, {"/m"});
        QWidget* area = window->Page();
        const QPoint hardware = Centre(window->Header().PageButtonRect()[2]);
        QTest::mousePress(area, Qt::LeftButton, {}, hardware);
        // The left press is registered before the right one arrives, so the rest of the test runs
        // with a button held down on the page.
        QCOMPARE(window->PressedItem(), 4693);
        // The menu would take the left button's release and leave the page holding the mouse.
        QTest::mousePress(area, Qt::RightButton, {}, hardware);
        QVERIFY(!QApplication::activePopupWidget());
        // The right button goes up while the left is still down. The left release that follows
        // must still complete the click, which shows as the change to the Hardware page, and
        // nothing may hold the mouse afterwards.
        QTest::mouseRelease(area, Qt::RightButton, {}, hardware);
        QTest::mouseRelease(area, Qt::LeftButton, {}, hardware);
        QCOMPARE(window->CurrentPage(), page::Hardware);
        QVERIFY(!QWidget::mouseGrabber());
    }

    void shiftRightClickSwitchesTheHiddenMenu()
    {
        auto window = Start(0, {"/n"});
        // isVisibleTo() tells whether the bar would show if the window did, so the answer does not
        // depend on the window being on the screen.
        QVERIFY(window->menuBar()->isVisibleTo(window.get()));
        const int heightWithMenu = window->height();
        QTest::mousePress(window->Page(), Qt::RightButton, Qt::ShiftModifier, QPoint(200, 200));
        QVERIFY(window->MenuHidden());
        QVERIFY(!window->menuBar()->isVisibleTo(window.get()));
        // The fallback passed in is the opposite of the value expected, here and after the switch
        // back, so a key that was never written fails the check.
        QCOMPARE(testsupport::ProfileValue("Setup/HideMenu", 0), 1);
        QCOMPARE(window->height(), 396);
        QVERIFY(heightWithMenu > 396);
        // The second switch calls the method directly instead of clicking, and must bring back
        // exactly the height measured at the start.
        window->SwitchHiddenMenu();
        QVERIFY(!window->MenuHidden());
        QCOMPARE(testsupport::ProfileValue("Setup/HideMenu", 1), 0);
        QCOMPARE(window->height(), heightWithMenu);
    }

    void theMenuBarComesBackWithThePagesStates()
    {
        auto window = Start(0, {"/n"});
        for (int i = 0; i < 4; ++i)
            window->OnCommand(platform::Command::Make(32783));
        window->SwitchHiddenMenu();
        // Pages switched and a box removed while the menu bar is away.
        window->OnCommand(platform::Command::Make(32774));
        window->OnCommand(platform::Command::Make(cmd::HardwarePage));
        // The states must be caught up when the bar returns: the values checked next are those of
        // the Hardware page, though the page was changed with the bar hidden.
        window->SwitchHiddenMenu();
        QMenu* file = window->Menus().FirstMenu();
        QCOMPARE(StateOf(file, 32802), 0);
        QCOMPARE(StateOf(file, 32798), 1);
        QVERIFY(!window->Menus().SecondMenuAction()->isEnabled());
        window->OnCommand(platform::Command::Make(cmd::WirefieldPage));
        // The first entry is Add Inputs. It is enabled again because this is the Wirefield page
        // and three boxes leave room for a fourth.
        QVERIFY(window->Menus().SecondMenuAction()->menu()->actions().first()->isEnabled());
        // Remove Inputs lists the three boxes left, not the four there were.
        QAction* remove = MenuBuilder::FindText(
            window->Menus().SecondMenuAction()->menu()->actions(), "Remove Inputs");
        QVERIFY(remove && remove->menu());
        QCOMPARE(remove->menu()->actions().size(), 3);
    }

    void theHiddenMenuSurvivesARestart()
    {
        // Stored before the window starts, since the start is when the hidden mode is taken from
        // the profile.
        testsupport::SetProfileValue("Setup/HideMenu", 1);
        auto window = Start(0);
        QVERIFY(window->MenuHidden());
        QCOMPARE(window->height(), 396);
    }

    void removeInputsListsTheRowsOfTheBoxes()
    {
        auto window = Start(0, {"/n"});
        window->OnCommand(platform::Command::Make(32783)); // Veyra A, row 1
        window->OnCommand(platform::Command::Make(32785)); // Corral Master, row 2
        window->OnCommand(platform::Command::Make(32784)); // Universal Box, row 3
        // The remove commands count from 32774 for row 1, so 32775 takes out Corral Master.
        // Universal Box then moves up from row 3 to row 2.
        window->OnCommand(platform::Command::Make(32775)); // remove row 2
        QAction* second = window->Menus().SecondMenuAction();
        QAction* remove = nullptr;
        for (QAction* action : second->menu()->actions())
            if (action->text() == "Remove Inputs")
                remove = action;
        QVERIFY(remove && remove->menu() && remove->isEnabled());
        QStringList texts;
        QList<int> ids;
        for (QAction* action : remove->menu()->actions()) {
            texts << action->text();
            // The ids are collected along with the texts because both follow the row, not the box:
            // after the removal Universal Box is listed as "&2" and answers to 32775, the id that
            // removed Corral Master a moment ago.
            ids << MenuBuilder::CommandOf(action);
        }
        QCOMPARE(texts, (QStringList{"&1 Veyra A", "&2 Universal Box"}));
        QCOMPARE(ids, (QList<int>{32774, 32775}));
    }

    void theFourthBoxGreysAddInputs()
    {
        auto window = Start(0, {"/n"});
        // This pointer is read again after boxes have been added and removed, so the menu has to
        // update this action in place, not replace it.
        QAction* add = window->Menus().SecondMenuAction()->menu()->actions().first();
        for (int i = 0; i < 4; ++i)
            window->OnCommand(platform::Command::Make(32783));
        QVERIFY(!add->isEnabled());
        // A fifth add is sent as a command, past the greyed item, and must leave the count at 4.
        window->OnCommand(platform::Command::Make(32783));
        QCOMPARE(window->Routing().boxCount[0], 4);
        // Removing one box leaves three, which is enough to enable the item again.
        window->OnCommand(platform::Command::Make(32774));
        QVERIFY(add->isEnabled());
    }

    void optionCommandsWriteTheProfile()
    {
        auto window = Start(0);
        // The command is a toggle: the first one stores 1 and sets the window flag, the second
        // stores 0 and clears it. The fallback of -1 matches neither, so a key left unwritten
        // fails.
        window->OnCommand(platform::Command::Make(32799));
        QCOMPARE(testsupport::ProfileValue("Always On Top", -1), 1);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        window->OnCommand(platform::Command::Make(32799));
        QCOMPARE(testsupport::ProfileValue("Always On Top", -1), 0);
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        // This option starts switched on, so one command turns it off. The value in use and the
        // stored one must change together.
        window->OnCommand(platform::Command::Make(32800));
        QCOMPARE(window->Mixer().volBoth, 0);
        QCOMPARE(testsupport::ProfileValue("Vol Both", -1), 0);
        window->OnCommand(platform::Command::Make(32805));
        QCOMPARE(testsupport::ProfileValue("Select Range", -1), 1);
        window->OnCommand(platform::Command::Make(32792));
        QCOMPARE(testsupport::ProfileValue("Setup/OpenState", -1), 2);
        const QList<QAction*> lastState = MenuBuilder::Find(window->menuBar()->actions(), 32792);
        // The opening-state items exclude each other: choosing 32792 stores 2, checks that item
        // and leaves 32790 unchecked.
        QVERIFY(lastState.first()->isChecked());
        QVERIFY(!MenuBuilder::Find(window->menuBar()->actions(), 32790).first()->isChecked());
    }

    void menuChecksFollowTheStoredValues()
    {
        auto window = Start(0, {"/m"});
        // Written straight to the profile after the window has started, so no command tells the
        // window about the change and the check marks can only follow by reading the profile
        // again.
        testsupport::SetProfileValue("Select Range", 1);
        testsupport::SetProfileValue("Show Level Meter", 0);
        QMenu* file = window->Menus().FirstMenu();
        QMenu* options = ByText(file, "O&ptions")->menu();
        // Emits the signal that a menu sends just before it opens, so the marks are refreshed
        // without a popup on the screen. It goes to the File menu, while the items checked sit in
        // its Options submenu.
        QMetaObject::invokeMethod(file, "aboutToShow");
        QVERIFY(MenuBuilder::Find(options->actions(), 32805).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(options->actions(), 32804).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(options->actions(), 32803).first()->isChecked());
        // Nothing was stored for this option here, so its mark shows the default, which is on.
        QVERIFY(MenuBuilder::Find(options->actions(), 32800).first()->isChecked());
    }

    void theMapperItemFollowsThePort()
    {
        auto window = Start(0);
        window->OnCommand(platform::Command::Make(32851));
        // Only the last recorded call of this name is compared, so calls made while the window
        // started do not matter.
        QCOMPARE(card->CallsNamed({"_WFRouter"}).last(), QStringLiteral("_WFRouter 8 -> 1"));
        QVERIFY(MenuBuilder::Find(window->menuBar()->actions(), 32851).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(window->menuBar()->actions(), 32847).first()->isChecked());
    }
};

QTEST_MAIN(TestPanelMenus)
#include "TestPanelMenus.moc"
