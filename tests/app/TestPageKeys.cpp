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
#include <QTest>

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
    // fader a page down, its left mute, preset 1 loaded.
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
        return Setters(*card);
    }

private slots:
    void init() { Reset(); }
    void cleanup() { window.reset(); }

    // A whole session made by keys sends the card exactly what the same steps
    // made with the mouse send.
    void aSessionByKeysSendsWhatTheMouseSends()
    {
        const QStringList byMouse = Session(false);
        const QStringList byKeys = Session(true);
        QVERIFY(byMouse.size() > 5);
        if (byKeys != byMouse)
            qInfo() << byKeys << byMouse;
        QCOMPARE(byKeys, byMouse);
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
                                   << QStringList{"Wirefield", "Mixer", "Hardware Settings",
                                                  "Card 1", "S/PDIF Out", "Output 1/2"}
                                   << 0;
        QTest::newRow("Mixer") << 0 << int(cmd::MixerPage)
                               << QStringList{"Wirefield", "Mixer", "Hardware Settings", "Card 1",
                                              "controls::CSlider"}
                               << 0;
        QTest::newRow("Hardware Settings") << 0 << int(cmd::HardwarePage)
                                           << QStringList{"Wirefield", "Mixer",
                                                          "Hardware Settings", "Card 1"}
                                           << 0;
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
