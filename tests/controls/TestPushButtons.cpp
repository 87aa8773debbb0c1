// The picture buttons on the real widgets: the panel's push button, the
// platform's bitmap button stand-in, and the tool tips the pages attach.
#include "ControlTestSupport.h"
#include "TestPictures.h"
#include "controls/BitmapButton.h"
#include "controls/CBitmapPushButton.h"
#include "controls/ControlToolTip.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <memory>

using controls::CBitmapButton;
using controls::CBitmapPushButton;
using controls::ControlToolTip;
using controltest::Grab;
using controltest::HostWindow;
using controltest::RecordingTarget;
using controltest::Sent;
using controltest::ShowsPicture;
using namespace testpictures;

namespace {

// The push button returns this id in lParam, the bitmap button in the low word of wParam.
constexpr int kId = 4721;
const QRect kRect(40, 30, 20, 16); // the size of the button pictures
const QPoint kInside(10, 8);
// Level with kInside but past the button's 20 columns, so the pointer leaves the button sideways.
const QPoint kOutside(40, 8);

// Kept in the resource's own format: these tests compare pictures through ShowsPicture, and use ==
// just between two grabs of the same button.
QImage Picture(int number)
{
    return controls::LoadBitmapResource(number);
}

// The picture has the button's exact size, so it is looked for at the top-left corner.
bool Shows(QWidget* button, const QImage& picture)
{
    return ShowsPicture(Grab(button), QPoint(0, 0), picture);
}

// The label QToolTip shows, while it shows one.
QLabel* ShownTip()
{
    // QToolTip offers no access to its label, so it is searched for among the top-level windows by
    // the object name Qt gives it. A hidden label can linger, hence the visibility test.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    // Null means that no tip is on the screen.
    return nullptr;
}

// The situation into which bitmapButtonPictures brings the button before it looks at the picture.
enum class State
{
    Normal,
    Pressed,
    Focused,
    Disabled
};

} // namespace

// Lets a State be stored in a QVariant, as a test data column requires. The macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(State)

class TestPushButtons : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostWindow> host;
    // Shared by all tests and emptied in init.
    RecordingTarget target;

    // The button becomes a child of the host, which deletes it in cleanup. Passing the same number
    // twice gives a button whose pressed look does not differ.
    CBitmapPushButton* MakePush(int up = kButtonUp, int down = kButtonDown)
    {
        auto* button = new CBitmapPushButton(up, down, kRect);
        button->Create(host.get(), target, kId);
        return button;
    }

    // The button has no pictures yet; a test calls LoadBitmaps before it looks at one.
    CBitmapButton* MakeBitmapButton()
    {
        auto* button = new CBitmapButton();
        button->Create(host.get(), target, kId, kRect);
        return button;
    }

private slots:
    void init()
    {
        // A new window for each test and each data row. It must be active for the focus and
        // keyboard tests.
        host = std::make_unique<HostWindow>();
        QVERIFY(host->ShowActive());
        target.commands.clear();
    }

    void cleanup()
    {
        host.reset();
        // A button that kept the mouse after its test would catch the events of the next one.
        // Checking here makes the failure count against the test that caused it.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void pushButtonWindow()
    {
        CBitmapPushButton* button = MakePush();
        QCOMPARE(button->windowTitle(), QStringLiteral("OKBUTTON"));
        QCOMPARE(button->parentWidget(), host.get());
        QCOMPARE(button->geometry(), kRect);
        // Create shows the button itself; Make does not call show().
        QVERIFY(button->isVisible());
        // No cursor of its own: the page's shows.
        QVERIFY(!button->testAttribute(Qt::WA_SetCursor));
        QVERIFY(Shows(button, Picture(kButtonUp)));
    }

    void pushButtonClick()
    {
        CBitmapPushButton* button = MakePush();
        QTest::mousePress(button, Qt::LeftButton, {}, kInside);
        QVERIFY(button->hasFocus());
        // The capture is what lets the button follow the pointer outside its own rectangle until
        // the release.
        QCOMPARE(QWidget::mouseGrabber(), button);
        QVERIFY(Shows(button, Picture(kButtonDown)));
        // A press sends nothing, so the user can still back out by moving off the button.
        QVERIFY(target.commands.isEmpty());
        QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QVERIFY(Shows(button, Picture(kButtonUp)));
        // wParam 0, the id in lParam.
        QCOMPARE(target.commands, QList<Sent>({Sent{0, kId}}));
    }

    void pushButtonDrag_data()
    {
        QTest::addColumn<bool>("backOn");
        QTest::addColumn<int>("commands");
        QTest::newRow("off, released outside") << false << 0;
        QTest::newRow("off and back on") << true << 1;
    }

    void pushButtonDrag()
    {
        QFETCH(bool, backOn);
        QFETCH(int, commands);
        CBitmapPushButton* button = MakePush();
        QTest::mousePress(button, Qt::LeftButton, {}, kInside);
        QTest::mouseMove(button, kOutside);
        QCOMPARE(QWidget::mouseGrabber(), button);
        // Off the button it looks released although the mouse button is still down and the capture
        // goes on.
        QVERIFY(Shows(button, Picture(kButtonUp)));
        // The place of the release decides whether there is a command, not the path the pointer
        // took before.
        const QPoint releaseAt = backOn ? kInside : kOutside;
        if (backOn) {
            QTest::mouseMove(button, kInside);
            QVERIFY(Shows(button, Picture(kButtonDown)));
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, releaseAt);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QVERIFY(Shows(button, Picture(kButtonUp)));
        QCOMPARE(target.commands.size(), commands);
    }

    void pushButtonWithOnePicture()
    {
        CBitmapPushButton* button = MakePush(kButtonUp, kButtonUp);
        // The two grabs are compared with each other: with one picture for both states, a press
        // must not change a single pixel.
        const QImage before = Grab(button);
        QTest::mousePress(button, Qt::LeftButton, {}, kInside);
        QVERIFY(Grab(button) == before);
        QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
        // The click counts even though nothing on the screen has changed.
        QCOMPARE(target.commands, QList<Sent>({Sent{0, kId}}));
    }

    void pushButtonMovesWithoutCapture()
    {
        CBitmapPushButton* button = MakePush();
        QTest::mouseMove(button, kInside);
        // A release without a press before it, as when the mouse button went down elsewhere, must
        // not count as a click.
        QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QVERIFY(Shows(button, Picture(kButtonUp)));
        QVERIFY(target.commands.isEmpty());
    }

    void bitmapButtonPictures_data()
    {
        QTest::addColumn<bool>("allPictures");
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("picture");
        QTest::newRow("normal") << true << State::Normal << kButtonUp;
        QTest::newRow("pressed") << true << State::Pressed << kButtonDown;
        QTest::newRow("focused") << true << State::Focused << kButtonFocus;
        QTest::newRow("disabled") << true << State::Disabled << kButtonDisabled;
        // With just the normal picture loaded, the other states fall back to it.
        QTest::newRow("only normal, pressed") << false << State::Pressed << kButtonUp;
        QTest::newRow("only normal, focused") << false << State::Focused << kButtonUp;
        QTest::newRow("only normal, disabled") << false << State::Disabled << kButtonUp;
    }

    void bitmapButtonPictures()
    {
        QFETCH(bool, allPictures);
        QFETCH(State, state);
        QFETCH(int, picture);
        CBitmapButton* button = MakeBitmapButton();
        // The result is checked here because a failed load would otherwise show up later as a
        // confusing picture difference.
        QVERIFY(allPictures
                    ? button->LoadBitmaps(kButtonUp, kButtonDown, kButtonFocus, kButtonDisabled)
                    : button->LoadBitmaps(kButtonUp));
        switch (state) {
        case State::Pressed:
            QTest::mousePress(button, Qt::LeftButton, {}, kInside);
            break;
        case State::Focused:
            button->setFocus();
            break;
        case State::Disabled:
            button->setEnabled(false);
            break;
        case State::Normal:
            break;
        }
        QVERIFY(Shows(button, Picture(picture)));
        // Gives the mouse back before cleanup checks for a grab. Releasing outside ends the press
        // without a click.
        if (state == State::Pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, kOutside);
    }

    void bitmapButtonByName()
    {
        CBitmapButton* button = MakeBitmapButton();
        QVERIFY(
            button->LoadBitmaps(QString::fromLatin1(kNamedUp), QString::fromLatin1(kNamedDown)));
        QVERIFY(Shows(button, controls::LoadBitmapResource(QString::fromLatin1(kNamedUp))));
        QTest::mousePress(button, Qt::LeftButton, {}, kInside);
        QVERIFY(Shows(button, controls::LoadBitmapResource(QString::fromLatin1(kNamedDown))));
        QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
        // A name without a resource makes the load report failure.
        QVERIFY(!button->LoadBitmaps(QStringLiteral("IDB_NOT_IN_THE_SKIN")));
    }

    void bitmapButtonNewPictures()
    {
        // A page shows a selection by loading other pictures; one picture for
        // every state looks the same pressed.
        CBitmapButton* button = MakeBitmapButton();
        button->LoadBitmaps(kButtonUp, kButtonDown);
        QVERIFY(Shows(button, Picture(kButtonUp)));
        // Normal, pressed and focused all get the same picture, so neither the press below nor the
        // focus it may bring can change the look.
        button->LoadBitmaps(kButtonFocus, kButtonFocus, kButtonFocus);
        QVERIFY(Shows(button, Picture(kButtonFocus)));
        QTest::mousePress(button, Qt::LeftButton, {}, kInside);
        QVERIFY(Shows(button, Picture(kButtonFocus)));
        QTest::mouseRelease(button, Qt::LeftButton, {}, kInside);
        // The new pictures do not disturb the click.
        QCOMPARE(target.commands.size(), 1);
    }

    void bitmapButtonClick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("clicks");
        QTest::newRow("click") << "click" << 1;
        QTest::newRow("released outside") << "outside" << 0;
        QTest::newRow("space key") << "space" << 1;
    }

    void bitmapButtonClick()
    {
        QFETCH(QString, how);
        QFETCH(int, clicks);
        CBitmapButton* button = MakeBitmapButton();
        button->LoadBitmaps(kButtonUp, kButtonDown);
        if (how == "space") {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mousePress(button, Qt::LeftButton, {}, kInside);
            // The "click" row moves within the button and the "outside" row leaves it, so both go
            // through the move handling.
            QTest::mouseMove(button, how == "click" ? kInside : kOutside);
            QTest::mouseRelease(button, Qt::LeftButton, {}, how == "click" ? kInside : kOutside);
        }
        // The standard click: the id in the low word, code 0, the button window.
        const Sent click{platform::MakeLong(kId, 0), reinterpret_cast<intptr_t>(button)};
        // This constructor makes a list of that many equal entries: none for a release outside,
        // one for a click or the space key.
        QCOMPARE(target.commands, QList<Sent>(clicks, click));
        // A key the button did not accept would travel on to its parent and be counted there.
        QCOMPARE(host->keysReceived, 0);
    }

    void toolTipOnInactiveWindow()
    {
        CBitmapPushButton* button = MakePush();
        // Ampersands and angle brackets as typed.
        const QString text = QStringLiteral("Left && Right <Master> & more");
        controls::AddControlToolTip(ControlToolTip::ForWindow(host.get()), button, text);

        // A second window takes the activation away. By default Qt shows tool tips in the active
        // window alone, so a tip appearing here has to come from the host's tool tip attribute.
        QWidget other;
        other.resize(100, 100);
        other.move(600, 400);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!host->isActiveWindow());

        QTest::mouseMove(button, kInside);
        // The tip comes after the pointer has rested a while, so the check is repeated until it
        // succeeds or times out.
        QTRY_VERIFY(QToolTip::isVisible());
        // The tip's text is held as rich text. Reading it through a document turns it back into
        // plain text, so escaped ampersands and angle brackets compare as typed.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        QCOMPARE(shown.toPlainText(), text);
        // Without this the tip could stay up and be taken for the next test's.
        QToolTip::hideText();
    }

    // Tips of the pages, long and short: each shows whole on one line.
    void toolTipOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("mixer fader") << QStringLiteral("Wave2 Right Volume");
        QTest::newRow("buffer size list") << QStringLiteral("The Asio Preferred Buffer Size");
        QTest::newRow("preset button") << QStringLiteral("Preset 1");
        QTest::newRow("as typed") << QStringLiteral("Left && Right <Master> & more");
    }

    void toolTipOnOneLine()
    {
        QFETCH(QString, text);
        CBitmapPushButton* button = MakePush();
        controls::AddControlToolTip(ControlToolTip::ForWindow(host.get()), button, text);
        // The request the pointer resting on the button makes.
        QHelpEvent rest(QEvent::ToolTip, kInside, button->mapToGlobal(kInside));
        // Sending the request directly avoids both the waiting time and any dependence on the real
        // pointer.
        QApplication::sendEvent(button, &rest);
        QLabel* tip = ShownTip();
        QVERIFY(tip != nullptr);
        QTextDocument shown;
        shown.setHtml(tip->text());
        QCOMPARE(shown.toPlainText(), text);
        // The text's room: the label inside its frame, less its margin.
        const QFontMetrics metrics(tip->font());
        const QSize room = tip->contentsRect().size() - 2 * QSize(tip->margin(), tip->margin());
        // At least one line of text fits and a second one does not. With a line spacing of 15, a
        // room of 29 rows passes and one of 30 fails.
        QVERIFY2(room.height() >= metrics.height() && room.height() < 2 * metrics.lineSpacing(),
                 qPrintable(QStringLiteral("%1 rows for lines of %2")
                                .arg(room.height())
                                .arg(metrics.lineSpacing())));
        // A narrower label would have to cut the text off or wrap it.
        QVERIFY2(room.width() >= metrics.horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 columns for %2")
                                .arg(room.width())
                                .arg(metrics.horizontalAdvance(text))));
        QToolTip::hideText();
    }

    void oneToolTipPerWindow()
    {
        CBitmapPushButton* button = MakePush();
        ControlToolTip& toolTip = ControlToolTip::ForWindow(host.get());
        // Asking with a child widget leads to the tool tip of the window it stands in, so controls
        // and page share one object.
        QCOMPARE(&ControlToolTip::ForWindow(button), &toolTip);
        // Set by asking for the tool tip; without it Qt would show no tips while the window is
        // inactive.
        QVERIFY(host->testAttribute(Qt::WA_AlwaysShowToolTips));
        HostWindow second;
        QVERIFY(&ControlToolTip::ForWindow(&second) != &toolTip);

        controls::AddControlToolTip(toolTip, button, QStringLiteral("Save"));
        // Adding a tip to the same control again replaces its text instead of adding a second tip.
        controls::AddControlToolTip(toolTip, button, QStringLiteral("Save the mixer"));
        QCOMPARE(toolTip.TipText(button), QStringLiteral("Save the mixer"));
        // Qt takes a deleted child out of its parent's list, so the host does not delete the
        // button again in cleanup.
        delete button;
        // The text goes away with the control; an unknown control has an empty one.
        QCOMPARE(toolTip.TipText(button), QString());
    }
};

// Supplies main with a QApplication, which widgets need, and runs the private slots.
QTEST_MAIN(TestPushButtons)
#include "TestPushButtons.moc"
