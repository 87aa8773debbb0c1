#include "app/HeaderButtons.h"
#include "app/MenuBuilder.h"
#include "app/NotifyIcon.h"
#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "app/about/AboutBox.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "platform/Folders.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>

using app::MenuBuilder;
using app::PanelWindow;

namespace {

// The enabled state of the first action with the id, or -1 when the menu lacks it.
int StateOf(QMenu* menu, int id)
{
    const QList<QAction*> found = MenuBuilder::Find(menu->actions(), id);
    return found.isEmpty() ? -1 : (found.first()->isEnabled() ? 1 : 0);
}

QAction* ByText(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QPoint Centre(const geometry::Rect& rect)
{
    return {rect.Centre().x, rect.Centre().y};
}

// Closes whatever pop-up menu opens next, so exec() returns.
void CloseNextPopup(QString* seen)
{
    QTimer::singleShot(50, [seen] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (seen)
                *seen = popup->metaObject()->className();
            popup->close();
        }
    });
}

} // namespace

class TestPanelShell : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;

    std::unique_ptr<PanelWindow> Start(int kind, const QStringList& arguments = {}, int cards = 1)
    {
        testsupport::WriteMachineKey(kind);
        card = std::make_unique<testsupport::RecordingCard>(cards);
        auto window = std::make_unique<PanelWindow>(card->Api(), arguments);
        if (!window->Initialise())
            return nullptr;
        return window;
    }

private slots:
    void init()
    {
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
    }

    void menuStatesAfterEachPageCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("states"); // Open, 32771, 32772, 32798, 32826, 32789, Options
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
        QCOMPARE(StateOf(file, 32826) != -1, fileHasDvd);
        QMenu* context = window->Menus().ContextMenu(0);
        QCOMPARE(ByText(context, "Add Inputs") != nullptr, contextHasAddInputs);
        QCOMPARE(ByText(context, "Remove Inputs") != nullptr, contextHasAddInputs);
        // No two separators in a row are left behind.
        const QList<QAction*> items = context->actions();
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

    void pageWidthsByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("width");
        QTest::newRow("kind 0 Wirefield, no boxes") << 0 << int(cmd::WirefieldPage) << 418;
        QTest::newRow("kind 0 Mixer") << 0 << int(cmd::MixerPage) << 623;
        QTest::newRow("kind 6 Wirefield") << 6 << int(cmd::WirefieldPage) << 708;
        QTest::newRow("kind 6 Mixer") << 6 << int(cmd::MixerPage) << 516;
        QTest::newRow("kind 2 Mixer") << 2 << int(cmd::MixerPage) << 463;
        QTest::newRow("kind 4 DVD") << 4 << int(cmd::DvdPage) << 463;
        QTest::newRow("kind 4 Hardware") << 4 << int(cmd::HardwarePage) << 623;
        QTest::newRow("kind 3 Wirefield") << 3 << int(cmd::WirefieldPage) << 418;
    }
    void pageWidthsByEdition()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(int, width);
        auto window = Start(kind);
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(command)));
        QCOMPARE(window->width(), width);
        QCOMPARE(window->Page()->width(), width);
        QCOMPARE(window->Page()->height(), 396);
        QCOMPARE(window->minimumSize(), window->maximumSize());
    }

    void aHeaderButtonActsOnlyWhenReleasedOnIt()
    {
        auto window = Start(0);
        QCOMPARE(window->CurrentPage(), page::Hardware);
        QWidget* area = window->Page();
        const QPoint mixer = Centre(window->Header().PageButtonRect()[1]);
        const QPoint away(300, 200);

        QTest::mousePress(area, Qt::LeftButton, {}, mixer);
        QCOMPARE(window->PressedItem(), 4691);
        QTest::mouseMove(area, away);
        QCOMPARE(window->PressedItem(), 4692);
        QTest::mouseRelease(area, Qt::LeftButton, {}, away);
        QCOMPARE(window->CurrentPage(), page::Hardware);
        QCOMPARE(window->PressedItem(), 0);

        QTest::mousePress(area, Qt::LeftButton, {}, mixer);
        QTest::mouseMove(area, away);
        QTest::mouseMove(area, mixer);
        QCOMPARE(window->PressedItem(), 4691);
        QTest::mouseRelease(area, Qt::LeftButton, {}, mixer);
        QCOMPARE(window->CurrentPage(), page::Mixer);
        QCOMPARE(window->PressedItem(), 0);
    }

    void cardButtonsSelectPresentCardsOnly()
    {
        auto window = Start(0, {}, 2);
        QWidget* area = window->Page();
        QTest::mouseClick(area, Qt::LeftButton, {}, Centre(window->Header().CardButtonRect()[1]));
        QCOMPARE(window->Cards().currentCard, 1);
        QTest::mouseClick(area, Qt::LeftButton, {}, Centre(window->Header().CardButtonRect()[2]));
        QCOMPARE(window->Cards().currentCard, 1);
        QCOMPARE(app::header::CardButtonPicture(2, 2, 1, false), 430);
        QCOMPARE(app::header::CardButtonPicture(3, 2, 1, false), 433);
        QCOMPARE(app::header::CardButtonPicture(1, 2, 1, false), 428);
    }

    void pageKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("M from Hardware") << 0 << int(Qt::Key_M) << page::Mixer;
        QTest::newRow("E on kind 0") << 0 << int(Qt::Key_E) << page::Wirefield;
        QTest::newRow("E on kind 2 does nothing") << 2 << int(Qt::Key_E) << page::Mixer;
        QTest::newRow("E on kind 6 does nothing") << 6 << int(Qt::Key_E) << page::Hardware;
        QTest::newRow("D off the DVD edition does nothing")
            << 0 << int(Qt::Key_D) << page::Hardware;
        QTest::newRow("D on the DVD edition") << 4 << int(Qt::Key_D) << page::Dvd;
        QTest::newRow("H on kind 2") << 2 << int(Qt::Key_H) << page::Hardware;
    }
    void pageKeys()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(int, page);
        auto window = Start(kind);
        QTest::keyRelease(window->Page(), static_cast<Qt::Key>(key));
        QCOMPARE(window->CurrentPage(), page);
    }

    void switchingCardsOnTheMixerPageShowsTheNewCard()
    {
        auto window = Start(0, {"/m"}, 2);
        QCOMPARE(window->CurrentPage(), page::Mixer);
        // Card 1 has Wave1's left side muted and a solo in force; card 0 neither.
        card->Api().WFSetCardNumber(1);
        card->Api().SetMute(1, 1);
        card->Api().SetMute(2, 0);
        card->Api().WFSetCardNumber(0);
        card->Api().SetMute(1, 0);
        window->Mixer().RefreshButtons();
        window->Mixer().soloCount[1] = 1;
        window->Mixer().soloSnapshot[1][15] = 1;
        auto* wave1Mute =
            qobject_cast<controls::CToggleButton*>(window->MixerControlsPage()->ButtonWindow(1));
        QVERIFY(wave1Mute);
        QCOMPARE(wave1Mute->State(), 0);

        card->Clear();
        window->SelectCard(1);
        QCOMPARE(wave1Mute->State(), 1);
        QCOMPARE(window->Mixer().m_nSolo, 1);
        const QStringList calls = card->Calls();
        QVERIFY(calls.indexOf("_WFSetCardNumber 1 -> 1") <
                calls.indexOf(QRegularExpression("_GetVolume .*")));
        QVERIFY(calls.contains("_SetSoloState 1 1 -> 1"));
        // The boxes of the new card stay hidden off the Wirefield page.
        QVERIFY(!window->Routing().boxSlots[1][0].shown);
    }

    void contextMenusByPage()
    {
        auto window = Start(0, {"/n"});
        QString seen;
        CloseNextPopup(&seen);
        QTest::mousePress(window->Page(), Qt::RightButton, {}, QPoint(200, 200));
        QTRY_VERIFY(!seen.isEmpty());
        QVERIFY(!window->ModalBusy());
        // The Wirefield menu lists no box to remove on an empty card.
        QAction* remove = ByText(window->Menus().ContextMenu(0), "Remove Inputs");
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
        QCOMPARE(window->PressedItem(), 4693);
        // The menu would take the left button's release and leave the page holding the mouse.
        QTest::mousePress(area, Qt::RightButton, {}, hardware);
        QVERIFY(!QApplication::activePopupWidget());
        QTest::mouseRelease(area, Qt::RightButton, {}, hardware);
        QTest::mouseRelease(area, Qt::LeftButton, {}, hardware);
        QCOMPARE(window->CurrentPage(), page::Hardware);
        QVERIFY(!QWidget::mouseGrabber());
    }

    void shiftRightClickSwitchesTheHiddenMenu()
    {
        auto window = Start(0, {"/n"});
        QVERIFY(window->menuBar()->isVisibleTo(window.get()));
        const int heightWithMenu = window->height();
        QTest::mousePress(window->Page(), Qt::RightButton, Qt::ShiftModifier, QPoint(200, 200));
        QVERIFY(window->MenuHidden());
        QVERIFY(!window->menuBar()->isVisibleTo(window.get()));
        QCOMPARE(testsupport::ProfileValue("Setup/HideMenu", 0), 1);
        QCOMPARE(window->height(), 396);
        QVERIFY(heightWithMenu > 396);
        window->SwitchHiddenMenu();
        QVERIFY(!window->MenuHidden());
        QCOMPARE(testsupport::ProfileValue("Setup/HideMenu", 1), 0);
        QCOMPARE(window->height(), heightWithMenu);
    }

    // A press on the page that hits no button moves the window as its
    // caption would; where no window manager takes the request (the
    // offscreen platform takes none) the window follows the pointer itself.
    void aPressOnThePageMovesTheWindowByHand()
    {
        auto window = Start(0, {"/m"});
        window->show();
        const QPoint before = window->pos();
        // Below the header, left of the master strip: no control lies there.
        const QPoint blank(40, 80);
        QTest::mousePress(window->Page(), Qt::LeftButton, {}, blank);
        // A click still reaches the page: nothing moves within the drag distance.
        QTest::mouseMove(window->Page(), blank + QPoint(2, 0));
        QCOMPARE(window->pos(), before);
        QTest::mouseMove(window->Page(), blank + QPoint(QApplication::startDragDistance(), 0));
        QTest::mouseMove(window->Page(), blank + QPoint(30, 20));
        QCOMPARE(window->pos(), before + QPoint(30, 20));
        QTest::mouseRelease(window->Page(), Qt::LeftButton, {}, blank + QPoint(30, 20));
        QTest::mouseMove(window->Page(), blank + QPoint(60, 40));
        QCOMPARE(window->pos(), before + QPoint(30, 20));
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
        window->SwitchHiddenMenu();
        QMenu* file = window->Menus().FirstMenu();
        QCOMPARE(StateOf(file, 32802), 0);
        QCOMPARE(StateOf(file, 32798), 1);
        QVERIFY(!window->Menus().SecondMenuAction()->isEnabled());
        window->OnCommand(platform::Command::Make(cmd::WirefieldPage));
        QVERIFY(window->Menus().SecondMenuAction()->menu()->actions().first()->isEnabled());
        // Remove Inputs lists the three boxes left, not the four there were.
        QAction* remove = MenuBuilder::FindText(
            window->Menus().SecondMenuAction()->menu()->actions(), "Remove Inputs");
        QVERIFY(remove && remove->menu());
        QCOMPARE(remove->menu()->actions().size(), 3);
    }

    void theHiddenMenuSurvivesARestart()
    {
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
            ids << MenuBuilder::CommandOf(action);
        }
        QCOMPARE(texts, (QStringList{"&1 Veyra A", "&2 Universal Box"}));
        QCOMPARE(ids, (QList<int>{32774, 32775}));
    }

    void theFourthBoxGreysAddInputs()
    {
        auto window = Start(0, {"/n"});
        QAction* add = window->Menus().SecondMenuAction()->menu()->actions().first();
        for (int i = 0; i < 4; ++i)
            window->OnCommand(platform::Command::Make(32783));
        QVERIFY(!add->isEnabled());
        window->OnCommand(platform::Command::Make(32783));
        QCOMPARE(window->Routing().boxCount[0], 4);
        window->OnCommand(platform::Command::Make(32774));
        QVERIFY(add->isEnabled());
    }

    void optionCommandsWriteTheProfile()
    {
        auto window = Start(0);
        window->OnCommand(platform::Command::Make(32799));
        QCOMPARE(testsupport::ProfileValue("Always On Top", -1), 1);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        window->OnCommand(platform::Command::Make(32799));
        QCOMPARE(testsupport::ProfileValue("Always On Top", -1), 0);
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        window->OnCommand(platform::Command::Make(32800));
        QCOMPARE(window->Mixer().volBoth, 0);
        QCOMPARE(testsupport::ProfileValue("Vol Both", -1), 0);
        window->OnCommand(platform::Command::Make(32805));
        QCOMPARE(testsupport::ProfileValue("Select Range", -1), 1);
        window->OnCommand(platform::Command::Make(32792));
        QCOMPARE(testsupport::ProfileValue("Setup/OpenState", -1), 2);
        const QList<QAction*> lastState = MenuBuilder::Find(window->menuBar()->actions(), 32792);
        QVERIFY(lastState.first()->isChecked());
        QVERIFY(!MenuBuilder::Find(window->menuBar()->actions(), 32790).first()->isChecked());
    }

    void menuChecksFollowTheStoredValues()
    {
        auto window = Start(0, {"/m"});
        testsupport::SetProfileValue("Select Range", 1);
        testsupport::SetProfileValue("Show Level Meter", 0);
        QMenu* file = window->Menus().FirstMenu();
        QMenu* options = ByText(file, "O&ptions")->menu();
        QMetaObject::invokeMethod(file, "aboutToShow");
        QVERIFY(MenuBuilder::Find(options->actions(), 32805).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(options->actions(), 32804).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(options->actions(), 32803).first()->isChecked());
        QVERIFY(MenuBuilder::Find(options->actions(), 32800).first()->isChecked());
    }

    void theMapperItemFollowsThePort()
    {
        auto window = Start(0);
        window->OnCommand(platform::Command::Make(32851));
        QCOMPARE(card->CallsNamed({"_WFRouter"}).last(), QStringLiteral("_WFRouter 8 -> 1"));
        QVERIFY(MenuBuilder::Find(window->menuBar()->actions(), 32851).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(window->menuBar()->actions(), 32847).first()->isChecked());
    }

    void theTrayMenuByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<QString>("first");
        QTest::newRow("full edition") << 0 << true << "Open Wirefield";
        QTest::newRow("kind 2") << 2 << false << "Open Output Mixer";
        QTest::newRow("DVD edition") << 4 << true << "Open Wirefield";
    }
    void theTrayMenuByEdition()
    {
        QFETCH(int, kind);
        QFETCH(bool, banner);
        QFETCH(QString, first);
        auto window = Start(kind);
        window->OnNotifyIcon(0x204);
        QMenu* menu = window->TrayMenu();
        QVERIFY(menu);
        QCOMPARE(qobject_cast<app::BannerMenu*>(menu) != nullptr, banner);
        QCOMPARE(menu->actions().first()->text(), first);
        QCOMPARE(menu->defaultAction(), menu->actions().first());
        menu->close();
    }

    // The banner down the tray menu's left side: the gradient fills the
    // strip, and "Quillon" reads bottom to top in it, whole letters as long
    // as a word, from near its bottom. The menu is drawn at each ratio.
    void theTrayBannerShowsItsWord_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
        QTest::newRow("3") << 3.0;
    }
    void theTrayBannerShowsItsWord()
    {
        QFETCH(qreal, ratio);
        auto window = Start(0);
        window->OnNotifyIcon(0x204);
        QMenu* menu = window->TrayMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QImage shot(menu->size() * ratio, QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::magenta);
        menu->render(&shot);
        menu->close();
        const auto px = [ratio](int logical) { return qRound(logical * ratio); };
        const int strip = px(app::BannerMenu::kBannerWidth);
        // The gradient holds little green and blue; the white and teal letters much.
        const auto isLetter = [](QRgb pixel) { return qGreen(pixel) > 64 && qBlue(pixel) > 64; };
        QRect letters;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < strip; ++x)
                if (isLetter(shot.pixel(x, y)))
                    letters |= QRect(x, y, 1, 1);
        const QByteArray where = QStringLiteral("letters at columns %1 to %2, rows %3 to %4 of %5")
                                     .arg(letters.left())
                                     .arg(letters.right())
                                     .arg(letters.top())
                                     .arg(letters.bottom())
                                     .arg(shot.height())
                                     .toLatin1();
        // Clear of the strip's left edge, and letters a few pixels across.
        QVERIFY2(letters.left() >= px(1) && letters.width() >= px(4), where);
        // Along the strip a word's length, from near the menu's bottom.
        QVERIFY2(letters.height() >= px(16) && letters.height() <= shot.height() / 2, where);
        QVERIFY2(letters.bottom() >= shot.height() - px(12), where);
        // Above the word every pixel of the strip is the gradient's.
        for (int y = 0; y < letters.top() - px(2); ++y)
            for (int x = 0; x < strip; ++x) {
                const QRgb pixel = shot.pixel(x, y);
                QVERIFY2(qGreen(pixel) < 32 && qBlue(pixel) < 32,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        // Nothing teal beside the strip: the letters end within it.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = strip; x < strip + px(3); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                QVERIFY(!(isLetter(pixel) && qRed(pixel) < 100));
            }
    }

    // The tray menu's Start As items carry no mark, whichever was chosen; the
    // menu bar and the Wirefield menu mark the chosen one.
    void onlyTheWindowsMenusMarkTheStartAsChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("Show WF") << 32790;
        QTest::newRow("Hide WF") << 32791;
        QTest::newRow("Last state") << 32792;
    }
    void onlyTheWindowsMenusMarkTheStartAsChoice()
    {
        QFETCH(int, choice);
        auto window = Start(0, {"/n"});
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(choice)));
        window->OnNotifyIcon(0x204);
        QMenu* tray = window->TrayMenu();
        QVERIFY(tray);
        for (int id = 32790; id <= 32792; ++id) {
            const QList<QAction*> inTray = MenuBuilder::Find(tray->actions(), id);
            QCOMPARE(inTray.size(), 1);
            QVERIFY2(!inTray.first()->isCheckable() && !inTray.first()->isChecked(),
                     qPrintable(QString::number(id)));
        }
        tray->close();
        QString seen;
        CloseNextPopup(&seen);
        QTest::mousePress(window->Page(), Qt::RightButton, {}, QPoint(200, 200));
        QTRY_VERIFY(!seen.isEmpty());
        const QList<QAction*> bar = window->menuBar()->actions();
        const QList<QAction*> wirefield = window->Menus().ContextMenu(0)->actions();
        for (int id = 32790; id <= 32792; ++id) {
            QCOMPARE(MenuBuilder::Find(bar, id).first()->isChecked(), id == choice);
            QCOMPARE(MenuBuilder::Find(wirefield, id).first()->isChecked(), id == choice);
        }
    }

    void kindTwoMarksTheStoredSources()
    {
        testsupport::SetProfileValue("SPDIF Mode", 1);
        testsupport::SetProfileValue("Output Mode", 3);
        auto window = Start(2);
        window->OnNotifyIcon(0x204);
        const QList<QAction*> items = window->TrayMenu()->actions();
        QVERIFY(MenuBuilder::Find(items, 32816).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(items, 32813).first()->isChecked());
        QVERIFY(MenuBuilder::Find(items, 32819).first()->isChecked());
        window->TrayMenu()->close();
    }

    void theIconAnswersOnlyOnceStartUpServesIt()
    {
        card = std::make_unique<testsupport::RecordingCard>(1);
        testsupport::WriteMachineKey(0);
        testsupport::SetProfileValue("Setup/OpenState", 1);
        PanelWindow window(card->Api(), {});
        window.OnNotifyIcon(0x204);
        window.OnNotifyIcon(0x203);
        QVERIFY(!window.TrayMenu());
        QVERIFY(!window.isVisible());
        QVERIFY(window.Initialise());
        QVERIFY(!window.isVisible());
        window.OnNotifyIcon(0x203);
        QVERIFY(window.isVisible());
    }

    void hidingTheWindowKeepsTheHardwarePageReachable()
    {
        auto window = Start(0);
        window->close();
        QVERIFY(!window->isVisible());
        window->OnCommand(platform::Command::Make(cmd::MixerPage));
        QVERIFY(window->isVisible());
        QCOMPARE(window->CurrentPage(), page::Mixer);
    }

    void theHelpPageIsFoundFromTheUtilFolder()
    {
        const QString root = testsupport::SandboxRoot() + "/cards";
        testsupport::WriteFile(platform::folders::SystemDir() + "/Quillon.ini",
                               ("[Setup]\nPath=" + root + "\n").toUtf8());
        testsupport::WriteFile(root + "/Help/Manuale.htm", "<html></html>");
        auto window = Start(0);
        QList<QUrl> opened;
        window->Seams().openUrl = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        window->OnCommand(platform::Command::Make(32856));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(root + "/Help/Manuale.htm")});
        QFile::remove(platform::folders::SystemDir() + "/Quillon.ini");
    }

    // Without a help folder beside the util folder, F1 opens the page the
    // build lays out where an install puts it, above the program's folder;
    // a focused fader does not keep the key.
    void f1OpensTheHelpPageOfTheBuildTree_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onFader");
        QTest::newRow("the page focused") << QStringList{"/n"} << false;
        QTest::newRow("a fader focused") << QStringList{"/m"} << true;
    }
    void f1OpensTheHelpPageOfTheBuildTree()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onFader);
        auto window = Start(0, arguments);
        QList<QUrl> opened;
        window->Seams().openUrl = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* target = window->Page();
        if (onFader) {
            target = window->findChild<controls::CSlider*>();
            QVERIFY(target && target->isVisible());
            target->setFocus();
            QVERIFY(target->hasFocus());
        }
        QTest::keyClick(target, Qt::Key_F1);
        QCOMPARE(opened.size(), 1);
        const QFileInfo page(opened.first().toLocalFile());
        const QString name =
            QLocale::system().language() == QLocale::Korean ? "Manualh.htm" : "Manuale.htm";
        QVERIFY2(page.isFile(), qPrintable(page.filePath()));
        QCOMPARE(page.canonicalFilePath(),
                 QFileInfo(QStringLiteral(QUILLON_BUILD_HELP_DIR "/") + name).canonicalFilePath());
        QVERIFY(testsupport::ReadFile(page.filePath()).contains("<html"));
    }

    // SAVE keeps no focus, nor does any dialog of the panel once it closes:
    // the page keys act at once, without a click on the page.
    void theFocusComesBackToThePage()
    {
        auto window = Start(0, {"/m"});
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* save = window->MixerControlsPage()->Control(4721);
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Page()));

        // A real message box over the panel, closed as a user would; a focused
        // preset button had the focus before it.
        QWidget* preset = window->MixerControlsPage()->Control(4712);
        preset->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), preset);
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        window->ShowMessage(QStringLiteral("text"), QStringLiteral("caption"),
                            platform::PanelShell::Icon::Information);
        // The window gets its focus back as it becomes active again.
        QTRY_COMPARE(window->focusWidget(), static_cast<QWidget*>(window->Page()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Page()));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_H);
        QCOMPARE(window->CurrentPage(), page::Hardware);
    }

    // Where the desktop has no program to open the help page, a box says so
    // and names the page; where the page opens, no box comes.
    void aHelpPageThatCannotOpenIsReported_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("no program to open it") << false;
    }
    void aHelpPageThatCannotOpenIsReported()
    {
        QFETCH(bool, opens);
        auto window = Start(0);
        QList<QUrl> opened;
        window->Seams().openUrl = [&opened, opens](const QUrl& url) {
            opened << url;
            return opens;
        };
        QStringList boxes;
        window->Seams().showMessage = [&boxes](const QString& text, const QString& caption,
                                               platform::PanelShell::Icon icon) {
            boxes << caption + "|" + text + "|" + QString::number(int(icon));
        };
        window->OnCommand(platform::Command::Make(32856));
        const QString page = window->HelpPagePath();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(page)});
        const QStringList expected{"Wirefield|The help page " + page +
                                   " could not be opened: no program to open it was found.|" +
                                   QString::number(int(platform::PanelShell::Icon::Warning))};
        QCOMPARE(boxes, opens ? QStringList{} : expected);
    }

    // A companion's command answers before it runs, so a dialog it opens
    // runs its loop outside the channel's read; a flood of them arriving
    // while that dialog is up opens no second one.
    void companionCommandsRunPostedOneDialogAtATime()
    {
        auto window = Start(0);
        const auto cleanup = qScopeGuard([] { app::AboutBox::SetAnswerForTests({}); });
        const platform::ChannelMessage about{platform::message::Command, cmd::About, 0, {}};
        const platform::ChannelMessage mixerPage{platform::message::Command, cmd::MixerPage, 0, {}};
        int opened = 0;
        int nested = 0;
        app::AboutBox::SetAnswerForTests([&](app::CAboutDialog&) {
            ++opened;
            for (int n = 0; n < 100; ++n)
                window->OnChannelMessage(n % 2 ? about : mixerPage, platform::Companion{});
            // The dialog's loop, with everything posted meanwhile.
            QCoreApplication::processEvents();
            nested = opened;
            return int(QDialog::Accepted);
        });

        window->OnChannelMessage(about, platform::Companion{});
        QCOMPARE(opened, 0);
        QTRY_COMPARE(opened, 1);
        QCOMPARE(nested, 1);
        QVERIFY(window->CurrentPage() != page::Mixer);

        // Once the box has closed, the next one opens, and so does the next page.
        QCoreApplication::processEvents();
        window->OnChannelMessage(mixerPage, platform::Companion{});
        window->OnChannelMessage(about, platform::Companion{});
        QTRY_COMPARE(opened, 2);
        QCOMPARE(window->CurrentPage(), page::Mixer);
    }
};

QTEST_MAIN(TestPanelShell)
#include "TestPanelShell.moc"
