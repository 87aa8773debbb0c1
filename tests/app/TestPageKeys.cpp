// The whole panel by keyboard, on the real main window and a recording card:
// Tab's order per page, the focus mark, the Wirefield page's jack keys and a
// session made by keys alone against the same steps made with the mouse.
#include "PanelShellFixture.h"
#include "app/PageFocus.h"
#include "controls/CSlider.h"
#include "mixer/MixerPage.h"
#include "resources/CommandIds.h"
#include "routing/RoutingPage.h"

#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

using app::PanelWindow;
using namespace routing;
using shelltest::Setters;

namespace {

// What holds the focus: the page area's focused part by name, else the control.
QString FocusName(PanelWindow& window)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == window.Page()) {
        for (const controls::FocusPart& part : window.Focus().Parts())
            if (part.id == window.Focus().Focused())
                return part.name;
        return QStringLiteral("page");
    }
    return focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none");
}

} // namespace

class TestPageKeys : public shelltest::PanelFixture
{
    Q_OBJECT

    std::unique_ptr<PanelWindow> window;

    void Open(int kind, int page)
    {
        Reset();
        window = Start(kind, {"/n"});
        QVERIFY(window);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(page)));
        window->Page()->setFocus(Qt::OtherFocusReason);
    }

    QWidget* Page() { return window->Page(); }
    RouteRows& Rows() { return window->Routing().routeTable[0]; }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Tab until the named part or the control has the focus.
    bool TabTo(const std::function<bool()>& reached)
    {
        for (int i = 0; i < 300 && !reached(); ++i)
            Key(Qt::Key_Tab);
        return reached();
    }
    bool TabToPart(int id)
    {
        return TabTo([&] {
            return QApplication::focusWidget() == Page() && window->Focus().Focused() == id;
        });
    }
    bool TabToControl(QWidget* control)
    {
        return TabTo([&] { return QApplication::focusWidget() == control; });
    }

    QPoint BoxJackCentre(int index)
    {
        const BoxView& view = window->Routing().boxSlots[0][0];
        const geometry::Rect& rect =
            index < 4 ? view.jacks.audio[static_cast<std::size_t>(index)] : view.jacks.midi;
        return shelltest::Centre(rect);
    }
    QPoint JackCentre(int code)
    {
        return shelltest::Centre(geometry::CardJackRect(geometry::LayoutForCardKind(0), code));
    }
    QPoint HeaderCentre(int pageIndex)
    {
        return shelltest::Centre(
            window->Header().PageButtonRect()[static_cast<std::size_t>(pageIndex)]);
    }

    // The steps of one session, by keys or by the mouse, from the same start:
    // Input 1/2 linked to a Veyra A's first jack, the Mixer page, Wave 1's left
    // fader a page down, its left mute, preset 1 loaded, and that load undone
    // with Ctrl+Z (a key in both: the mouse has no undo of its own).
    QStringList Session(bool byKeys)
    {
        Open(0, cmd::WirefieldPage);
        window->OnCommand(platform::Command::Make(cmd::AddVeyraA));
        card->Clear();
        mixer::MixerPage& mixer = *window->MixerControlsPage();
        if (byKeys) {
            if (!TabToPart(jack::Input12Port))
                return {"Input 1/2 not reached"};
            Key(Qt::Key_Return);
            // The only lit jack is the box's first: every arrow that moves goes there.
            for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left})
                Key(arrow);
            Key(Qt::Key_Return);
            // The Mixer page's header button: Backtab walks back to it.
            for (int i = 0; i < 300 && FocusName(*window) != "Mixer"; ++i)
                Key(Qt::Key_Tab, Qt::ShiftModifier);
            Key(Qt::Key_Space);
            if (!TabToControl(mixer.FaderWindow(0)))
                return {"fader not reached"};
            Key(Qt::Key_PageDown);
            if (!TabToControl(mixer.ButtonWindow(1)))
                return {"mute not reached"};
            Key(Qt::Key_Space);
            if (!TabToControl(mixer.Control(controlid::kPresets[0])))
                return {"preset not reached"};
            Key(Qt::Key_Return);
        } else {
            QTest::mousePress(Page(), Qt::LeftButton, {}, JackCentre(jack::Input12Port));
            QTest::mouseMove(Page(), BoxJackCentre(0));
            QTest::mouseRelease(Page(), Qt::LeftButton, {}, BoxJackCentre(0));
            QTest::mouseClick(Page(), Qt::LeftButton, {}, HeaderCentre(1));
            auto* fader = qobject_cast<controls::CSlider*>(mixer.FaderWindow(0));
            // A click below the thumb is the fader's page step down.
            QTest::mouseClick(fader, Qt::LeftButton, {},
                              fader->ThumbRect().center() + QPoint(0, fader->ThumbRect().height()));
            QTest::mouseClick(mixer.ButtonWindow(1), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(mixer.Control(controlid::kPresets[0]), Qt::LeftButton, {},
                              QPoint(5, 5));
        }
        if (Rows()[Inpu1] != LinkCode(1) || window->CurrentPage() != page::Mixer)
            return {"the session did not reach its end"};
        // The preset's load undone: the mix as it was before it comes back.
        const int fader = qobject_cast<controls::CSlider*>(mixer.FaderWindow(0))->ReportedValue();
        const QStringList beforeUndo = Setters(*card);
        Key(Qt::Key_Z, Qt::ControlModifier);
        if (Setters(*card) == beforeUndo)
            return {"Ctrl+Z sent the card nothing"};
        undoneFader = qobject_cast<controls::CSlider*>(mixer.FaderWindow(0))->ReportedValue();
        loadedFader = fader;
        return Setters(*card);
    }
    int undoneFader = 0;
    int loadedFader = 0;

private slots:
    void init() { Reset(); }
    void cleanup() { window.reset(); }

    // A whole session made by keys sends the card exactly what the same steps
    // made with the mouse send.
    void aSessionByKeysSendsWhatTheMouseSends()
    {
        const QStringList byMouse = Session(false);
        const int mouseUndone = undoneFader;
        const QStringList byKeys = Session(true);
        QVERIFY(byMouse.size() > 5);
        QCOMPARE(undoneFader, mouseUndone);
        // The preset put the fader back to its top; the undo gives its page step back.
        QVERIFY(undoneFader != loadedFader);
        if (byKeys != byMouse)
            qInfo() << byKeys << byMouse;
        QCOMPARE(byKeys, byMouse);
    }

    // The mark shows around a part Tab reached, and not after a mouse press
    // that focuses the page area on the same part.
    void theFocusMarkShowsOnlyFromTheKeyboard()
    {
        Open(0, cmd::WirefieldPage);
        const QImage before = Page()->grab().toImage();
        QVERIFY(TabToPart(jack::Output12));
        const QRect mark = window->Focus().Mark();
        QVERIFY(!mark.isEmpty());
        const QImage marked = Page()->grab().toImage();
        QVERIFY(marked.copy(mark) != before.copy(mark));
        // Outside the mark nothing changed.
        QImage outside = marked;
        QPainter(&outside).drawImage(mark.topLeft(), before.copy(mark));
        QCOMPARE(outside, before);
        // A press beside the jacks (the caption drag's place) shows no mark.
        QTest::mouseClick(Page(), Qt::LeftButton, {}, QPoint(Page()->width() - 5, 200));
        QVERIFY(window->Focus().Mark().isEmpty());
        QCOMPARE(Page()->grab().toImage(), before);
        // An arrow key brings it back.
        Key(Qt::Key_Down);
        QVERIFY(!window->Focus().Mark().isEmpty());
    }

    // Escape is a release on nothing; Delete on a linked jack is the click on
    // it, which unlinks it; each sends what the mouse gesture sends.
    void escapeCancelsAndDeleteUnlinks()
    {
        Open(0, cmd::WirefieldPage);
        window->OnCommand(platform::Command::Make(cmd::AddVeyraA));
        card->Clear();
        QVERIFY(TabToPart(jack::Input12Port));
        Key(Qt::Key_Return);
        QVERIFY(window->WirefieldPage()->Keys().Connecting());
        QCOMPARE(window->PressedItem(), jack::Input12Port);
        Key(Qt::Key_Right);
        Key(Qt::Key_Escape);
        QVERIFY(!window->WirefieldPage()->Keys().Connecting());
        QCOMPARE(window->PressedItem(), 0);
        QCOMPARE(Rows()[Inpu1], 0);
        QCOMPARE(Setters(*card), QStringList());
        QCOMPARE(window->WirefieldPage()->RubberBounds(), QRect());

        // Linked by keys, then Delete on the box's jack.
        Key(Qt::Key_Return);
        Key(Qt::Key_Right);
        Key(Qt::Key_Return);
        QCOMPARE(Rows()[Inpu1], LinkCode(1));
        QVERIFY(TabToPart(jack::Input12Port));
        card->Clear();
        Key(Qt::Key_Delete);
        QCOMPARE(Rows()[Inpu1], 0);
        const QStringList byKeys = Setters(*card);
        // Delete on a jack without a link does nothing.
        card->Clear();
        Key(Qt::Key_Delete);
        QCOMPARE(Setters(*card), QStringList());

        // The mouse: linked by a drag, unlinked by the click on the port.
        QTest::mousePress(Page(), Qt::LeftButton, {}, JackCentre(jack::Input12Port));
        QTest::mouseMove(Page(), BoxJackCentre(0));
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, BoxJackCentre(0));
        card->Clear();
        QTest::mouseClick(Page(), Qt::LeftButton, {}, JackCentre(jack::Input12Port));
        QCOMPARE(Rows()[Inpu1], 0);
        QVERIFY(!byKeys.isEmpty());
        QCOMPARE(byKeys, Setters(*card));
    }

    // The Menu key and Shift+F10 open the page's menu at the focused part or
    // control; on a box's jack the box's pop-up menu.
    void theMenuKeyOpensThePagesMenu_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("onBoxJack");
        QTest::addColumn<bool>("shiftF10");
        QTest::newRow("Wirefield, a card jack") << int(cmd::WirefieldPage) << false << false;
        QTest::newRow("Wirefield, Shift+F10") << int(cmd::WirefieldPage) << false << true;
        QTest::newRow("Wirefield, a box jack") << int(cmd::WirefieldPage) << true << false;
        QTest::newRow("Mixer, a mute") << int(cmd::MixerPage) << false << false;
    }
    void theMenuKeyOpensThePagesMenu()
    {
        QFETCH(int, page);
        QFETCH(bool, onBoxJack);
        QFETCH(bool, shiftF10);
        Open(0, page);
        window->OnCommand(platform::Command::Make(cmd::AddVeyraA));
        QRect at;
        if (page == cmd::MixerPage) {
            QWidget* mute = window->MixerControlsPage()->ButtonWindow(1);
            QVERIFY(TabToControl(mute));
            at = QRect(mute->mapToGlobal(QPoint(0, 0)), mute->size());
        } else {
            int id = jack::Input12Port;
            if (onBoxJack) {
                for (const controls::FocusPart& part : window->Focus().Parts())
                    if (part.rect.contains(BoxJackCentre(0)))
                        id = part.id;
            }
            QVERIFY(TabToPart(id));
            at = QRect(Page()->mapToGlobal(window->Focus().FocusedRect().topLeft()),
                       window->Focus().FocusedRect().size());
        }
        QRect shownAt;
        QString shown;
        QTimer::singleShot(50, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->metaObject()->className();
                shownAt = popup->geometry();
                // A box's menu starts with its Remove item; the page's does not.
                if (auto* menu = qobject_cast<QMenu*>(popup); menu && !menu->actions().isEmpty())
                    shown += QLatin1Char(' ') + menu->actions().first()->text();
                popup->close();
            }
        });
        if (shiftF10)
            Key(Qt::Key_F10, Qt::ShiftModifier);
        else
            Key(Qt::Key_Menu);
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY2(shown.startsWith("QMenu"), qPrintable(shown));
        QCOMPARE(shown.contains("Remove"), onBoxJack);
        // At the focused part or control: a corner of the menu at its centre
        // (the screen turns a menu that would not fit below it upward).
        QVERIFY2(shownAt.adjusted(-2, -2, 2, 2).contains(at.center()), qPrintable(shown));
    }

    // Tab's order on each page: the header's buttons, the page's painted
    // parts, then its controls; after the last, round to the first.
    void tabWalksEachPageInItsOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("stops");
        QTest::newRow("Wirefield") << 0 << int(cmd::WirefieldPage)
                                   << QStringList{"Wirefield", "Mixer",      "Hardware Settings",
                                                  "Card 1",    "S/PDIF Out", "Output 1/2"}
                                   << 0;
        QTest::newRow("Mixer") << 0 << int(cmd::MixerPage)
                               << QStringList{"Wirefield", "Mixer", "Hardware Settings", "Card 1",
                                              "controls::CSlider"}
                               << 0;
        QTest::newRow("Hardware Settings")
            << 0 << int(cmd::HardwarePage)
            << QStringList{"Wirefield", "Mixer", "Hardware Settings", "Card 1"} << 0;
        QTest::newRow("DVD Output") << 4 << int(cmd::DvdPage)
                                    << QStringList{"Wirefield", "Mixer", "Hardware Settings",
                                                   "DVD Output", "controls::CBitmapButton"}
                                    << 0;
    }
    void tabWalksEachPageInItsOrder()
    {
        QFETCH(int, kind);
        QFETCH(int, page);
        QFETCH(QStringList, first);
        Open(kind, page);
        QStringList walk;
        for (int i = 0; i < 300; ++i) {
            Key(Qt::Key_Tab);
            const QString name = FocusName(*window);
            if (!walk.isEmpty() && name == walk.first() && QApplication::focusWidget() == Page())
                break;
            walk << name;
        }
        qInfo() << walk;
        QCOMPARE(walk.mid(0, first.size()), first);
        // Backtab walks the same stops the other way round.
        QStringList back;
        for (qsizetype i = 0; i < walk.size(); ++i) {
            Key(Qt::Key_Tab, Qt::ShiftModifier);
            back.prepend(FocusName(*window));
        }
        QCOMPARE(back, walk);
    }
};

QTEST_MAIN(TestPageKeys)
#include "TestPageKeys.moc"
