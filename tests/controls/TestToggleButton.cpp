// The toggle button on the real widget: clicks, the focus rule, state
// changes without notification, the inactive mode and its pictures.
#include "ControlTestSupport.h"
#include "TestPictures.h"
#include "controls/CToggleButton.h"
#include "controls/ControlSupport.h"

#include <memory>

using controls::CToggleButton;
using controls::TBM_SETINACTIVE;
using controls::TBM_SETSTATE;
using controltest::Grab;
using controltest::HostWindow;
using controltest::IsFilled;
using controltest::RecordingTarget;
using controltest::Sent;
using controltest::ShowsPicture;
using namespace testpictures;

namespace {

// Puts toggle buttons on an active host window, feeds them mouse, key and message input, and
// compares three results: the state, the commands recorded by the target, and the pixels grabbed
// from the host. A user's click or key flips the state and sends the new state with the button's
// id, while SetState and its message change it silently. The host is rebuilt and the recorded
// commands are cleared before every test row, so expected lists can be exact.
constexpr int kId = 3004;
constexpr int kOtherId = 6004;
// Two mute-like buttons side by side, as in a mixer strip.
const QRect kRect = controls::RectFromLtrb(1, 236, 25, 254);
// Starts at x = 25, where the first button ends, so a pointer moved 24 pixels right lands on the
// same spot of the neighbour.
const QRect kOtherRect = controls::RectFromLtrb(25, 236, 49, 254);
// In the button's own coordinates, the middle of its 24 by 18 pixels.
const QPoint kInside(12, 9);

QImage Picture(int number)
{
    return controls::LoadBitmapResource(number);
}

// Counts the paint events of the windows it watches.
class PaintCounter : public QObject
{
public:
    // Sums over every object the filter is installed on, so a repaint of the host counts as well
    // as one of the button.
    int paints = 0;

protected:
    // Returning false lets the event go on to its widget; true would swallow the paint and leave
    // the window undrawn.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestToggleButton : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostWindow> host;
    // Lives as long as the test object, across many hosts, which is why init() empties it.
    RecordingTarget target;

    // The host becomes the button's parent and deletes it, so callers hold a plain pointer that is
    // valid until cleanup().
    CToggleButton* Make(int state = 0, const QRect& rect = kRect, int id = kId)
    {
        auto* button = new CToggleButton(kButtonOff, kButtonOn, rect, state);
        button->Create(host.get(), target, id);
        return button;
    }

    // Grabs the button's area out of the host instead of the button alone, so the comparison
    // covers what is really seen there, including the page behind.
    bool Shows(CToggleButton* button, int number) const
    {
        return ShowsPicture(Grab(host.get(), button->geometry()), QPoint(0, 0), Picture(number));
    }

private slots:
    void init()
    {
        host = std::make_unique<HostWindow>();
        // Keyboard focus needs an active window, and the focus tests depend on it. If this check
        // fails in init(), Qt Test skips the test function for that row.
        QVERIFY(host->ShowActive());
        target.commands.clear();
    }

    // Destroys the host and, with it, the buttons made on it.
    void cleanup() { host.reset(); }

    void window()
    {
        CToggleButton* button = Make();
        QCOMPARE(button->windowTitle(), QStringLiteral("ToggleButton"));
        QCOMPARE(button->parentWidget(), host.get());
        QCOMPARE(button->geometry(), kRect);
        QVERIFY(button->isVisible());
        QVERIFY(controltest::IsHandCursor(button->cursor()));
    }

    void clickFlipsAndNotifies_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("picture");
        QTest::newRow("off to on") << 0 << 1 << kButtonOn;
        QTest::newRow("on to off") << 1 << 0 << kButtonOff;
    }

    // Splits the click in two to show which half does what, then checks that the command carries
    // the new state in wParam and the id in lParam.
    void clickFlipsAndNotifies()
    {
        QFETCH(int, initial);
        QFETCH(int, after);
        QFETCH(int, picture);
        CToggleButton* button = Make(initial);
        QVERIFY(Shows(button, initial != 0 ? kButtonOn : kButtonOff));
        // The press only takes the focus; the release flips.
        QTest::mousePress(button, Qt::LeftButton, {}, kInside);
        QVERIFY(button->hasFocus());
        QCOMPARE(button->State(), initial);
        QVERIFY(target.commands.isEmpty());
        QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
        QCOMPARE(button->State(), after);
        QCOMPARE(target.commands.size(), 1);
        QCOMPARE(target.commands.front().wParam, uint32_t(after));
        QCOMPARE(target.commands.front().lParam, kId);
        QVERIFY(Shows(button, picture));
    }

    // The release is sent to the first button, but at a point outside it: x is 12 + 24 = 36 there,
    // which is 12 in the second. The first must not flip because the pointer has left it, nor the
    // second because it was never pressed.
    void releaseOverAnotherButtonChangesNeither()
    {
        CToggleButton* first = Make(0, kRect, kId);
        // Starts in the other state, so a wrong flip of either button would show as a different
        // value.
        CToggleButton* second = Make(1, kOtherRect, kOtherId);
        QTest::mousePress(first, Qt::LeftButton, {}, kInside);
        QTest::mouseMove(first, kInside + QPoint(24, 0));
        QTest::mouseRelease(first, Qt::LeftButton, {}, kInside + QPoint(24, 0));
        QCOMPARE(first->State(), 0);
        QCOMPARE(second->State(), 1);
        QVERIFY(target.commands.isEmpty());
    }

    void releaseCountsOnlyWithTheFocus()
    {
        CToggleButton* first = Make(0, kRect, kId);
        CToggleButton* second = Make(0, kOtherRect, kOtherId);
        QTest::mousePress(first, Qt::LeftButton, {}, kInside);
        // Takes the focus away between press and release. The release is still inside the first
        // button, so the missing focus is the one reason for it not to flip.
        second->setFocus();
        QTest::mouseRelease(first, Qt::LeftButton, {}, kInside);
        QCOMPARE(first->State(), 0);
        QVERIFY(target.commands.isEmpty());
    }

    void doubleClickFlipsTwice_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<QList<uint32_t>>("states");
        QTest::newRow("from off") << 0 << QList<uint32_t>{1, 0};
        QTest::newRow("from on") << 1 << QList<uint32_t>{0, 1};
    }

    // Both clicks of a double click count: from 0 the button reports 1, then 0, and ends where it
    // began.
    void doubleClickFlipsTwice()
    {
        QFETCH(int, initial);
        QFETCH(QList<uint32_t>, states);
        CToggleButton* button = Make(initial);
        QTest::mouseDClick(button, Qt::LeftButton, {}, kInside);
        QCOMPARE(target.WParams(), states);
        QCOMPARE(button->State(), initial);
    }

    void setStateNeverNotifies_data()
    {
        QTest::addColumn<bool>("byMessage");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("state");
        QTest::newRow("SetState 1") << false << 1 << 1;
        QTest::newRow("SetState 0") << false << 0 << 0;
        // Any non-zero value in the message means on: 5 is stored as state 1.
        QTest::newRow("message, non-zero") << true << 5 << 1;
        QTest::newRow("message, 0") << true << 0 << 0;
    }

    void setStateNeverNotifies()
    {
        QFETCH(bool, byMessage);
        QFETCH(int, value);
        QFETCH(int, state);
        // From the other state, so every row changes it.
        CToggleButton* button = Make(1 - state);
        if (byMessage)
            button->SendMessage(TBM_SETSTATE, 0, value);
        else
            button->SetState(value);
        QCOMPARE(button->State(), state);
        QVERIFY(Shows(button, state != 0 ? kButtonOn : kButtonOff));
        QVERIFY(target.commands.isEmpty());
    }

    // The paints column is the total over three identical SetState calls, not the number per call.
    void onlyAChangedStateIsDrawnAgain_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("paints");
        QTest::newRow("0 to 0") << 0 << 0 << 0;
        QTest::newRow("1 to 1") << 1 << 1 << 0;
        QTest::newRow("0 to 1") << 0 << 1 << 1;
        QTest::newRow("1 to 0") << 1 << 0 << 1;
    }

    void onlyAChangedStateIsDrawnAgain()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, paints);
        CToggleButton* button = Make(from);
        // Whatever creation left to paint is painted before counting.
        QTest::qWait(50);
        PaintCounter counter;
        // Watching the host too means that a button which made its parent repaint would exceed the
        // expected count.
        button->installEventFilter(&counter);
        host->installEventFilter(&counter);
        // The mixer sets every button on each refresh tick.
        for (int tick = 0; tick < 3; ++tick) {
            // From 0 to 1 the first tick changes the state and paints once; the next two find it
            // already 1 and add nothing, so the total is 1.
            button->SetState(to);
            // Delivers the pending paint within the tick. Without it Qt could merge the updates of
            // three ticks into one paint, and needless repaints would go unnoticed.
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, paints);
        QVERIFY(Shows(button, to != 0 ? kButtonOn : kButtonOff));
    }

    // An inactive button draws nothing, takes no focus and ignores clicks and state changes, yet
    // keeps its state for when it is made active again.
    void inactive()
    {
        CToggleButton* button = Make(1);
        button->SendMessage(TBM_SETINACTIVE, 0, 1);
        QVERIFY(button->IsInactive());
        // Nothing of its own: the page shows through.
        QVERIFY(IsFilled(Grab(host.get()), button->geometry(), HostWindow::kBackground));
        QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
        QVERIFY(!button->hasFocus());
        // The button stands at 1, so both routes ask for 0: had either been obeyed, the state
        // check below would see it.
        button->SetState(0);
        button->SendMessage(TBM_SETSTATE, 0, 0);
        QCOMPARE(button->State(), 1);
        QVERIFY(target.commands.isEmpty());
        // Back with its old state.
        button->SendMessage(TBM_SETINACTIVE, 0, 0);
        QVERIFY(Shows(button, kButtonOn));
        QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
        // One entry, from the last click, which flips 1 to 0; the click made while inactive left
        // none.
        QCOMPARE(target.WParams(), QList<uint32_t>{0});
    }

    // The right button and a pointer move with no button held neither flip nor notify; the move
    // ends at (15, 11), still inside.
    void otherInputDoesNothing()
    {
        CToggleButton* button = Make(0);
        QTest::mouseClick(button, Qt::RightButton, {}, kInside);
        QTest::mouseMove(button, kInside + QPoint(3, 2));
        QCOMPARE(button->State(), 0);
        QVERIFY(Shows(button, kButtonOff));
        QVERIFY(target.commands.isEmpty());
    }

    // Keys toggle as a click does: Space and Enter flip the focused button
    // and send the click's command; every other key goes on to the page.
    void keysToggleAsAClickDoes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toggles");
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << 1;
        // Qt gives the keypad's Enter a code of its own, apart from Return, so both need a row.
        QTest::newRow("enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("a page key goes to the page") << int(Qt::Key_M) << 0;
    }
    void keysToggleAsAClickDoes()
    {
        QFETCH(int, key);
        QFETCH(int, toggles);
        CToggleButton* button = Make(0);
        // A key goes to the widget with the focus, so the button takes it first, as if reached by
        // Tab.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, static_cast<Qt::Key>(key));
        QCOMPARE(button->State(), toggles);
        // Round brackets make a list of toggles copies of 1: {1} for a toggling key, empty for the
        // others. Braces would make a list of two values instead.
        QCOMPARE(target.WParams(), QList<uint32_t>(toggles, 1));
        // A key press and its release reach the host when the button passes them on.
        QCOMPARE(host->keysReceived, toggles ? 0 : 2);
        // The click sends the same command.
        QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
        // The click flips whatever the key left: after Space the state is 1 and the click sends 0;
        // after M it is still 0 and the click sends 1.
        QCOMPARE(target.commands.last(), (Sent{static_cast<uint32_t>(1 - toggles), kId}));
    }

    // The focus mark shows after Tab, not after a press.
    void theFocusMarkShowsOnlyFromTheKeyboard()
    {
        CToggleButton* button = Make(0);
        button->setFocus(Qt::TabFocusReason);
        // The mark is drawn over the picture, so one differing pixel is enough to tell that it
        // shows.
        QVERIFY(!Shows(button, kButtonOff));
        QTest::mouseClick(button, Qt::LeftButton, {}, kInside);
        QVERIFY(button->hasFocus());
        // The click flips the button to on and also removes the mark, though the focus stays; an
        // exact match leaves no room for it.
        QVERIFY(Shows(button, kButtonOn));
        // Setting the focus on a widget that already has it brings no new focus event, so it is
        // dropped first for the mouse reason to arrive.
        button->clearFocus();
        button->setFocus(Qt::MouseFocusReason);
        QVERIFY(Shows(button, kButtonOn));
    }
};

QTEST_MAIN(TestToggleButton)
#include "TestToggleButton.moc"
