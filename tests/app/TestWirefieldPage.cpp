/*
 * Drives the Wirefield page through synthetic mouse and key events and checks what each gesture
 * leaves behind. An edit is looked for in up to three places: the rows of the route table, the
 * calls noted by the recording card, and pixels of the page as drawn. Most tests begin with Start,
 * which builds the card and the window that the other helpers reach through, so none of those may
 * be used before it. Jack positions come from the geometry tables and from the box views, not from
 * fixed numbers, and are in page coordinates until a test shifts them for a box window.
 */
#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "controls/BitmapHelpers.h"
#include "platform/Folders.h"
#include "routing/ConnectionLines.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

using app::PanelWindow;
using namespace routing;

namespace {

// Takes the card kind and maps it to its layout, because the same jack code may lie elsewhere on
// another card. The result is in page coordinates, ready for events sent to Page().
QPoint JackCentre(int kind, int code)
{
    const geometry::Point centre =
        geometry::CardJackRect(geometry::LayoutForCardKind(kind), code).Centre();
    return {centre.x, centre.y};
}

// Turns an entry of LineColors() into a QColor that can be compared with a grabbed pixel.
QColor Profile(int colour)
{
    return ColourFromProfile(static_cast<uint32_t>(colour));
}

} // namespace

class TestWirefieldPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;
    // Declared after card, so when the test object is destroyed the window goes first, while the
    // card whose Api() it was given still exists.
    std::unique_ptr<PanelWindow> window;

    void Start(int kind)
    {
        // Stored state is reset before the window is built, so that a test does not start from
        // what an earlier one saved.
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        testsupport::WriteMachineKey(kind);
        card = std::make_unique<testsupport::RecordingCard>(1);
        window = std::make_unique<PanelWindow>(card->Api(), QStringList{"/n"});
        QVERIFY(window->Initialise());
        // The DVD edition opens on its own page; its Wirefield page stays reachable.
        window->OnCommand(platform::Command::Make(cmd::WirefieldPage));
        QCOMPARE(window->CurrentPage(), page::Wirefield);
    }

    QWidget* Page() { return window->Page(); }
    // A reference to the live rows: writing through it changes the routing itself. A test that
    // compares before and after has to take a copy first.
    RouteRows& Rows() { return window->Routing().routeTable[0]; }

    // Points are in the coordinates of the widget that gets the press, and that widget also gets
    // the moves and the release. The target may therefore lie outside it, as when a drag starts on
    // a box and ends on a card jack.
    void Drag(QWidget* widget, QPoint from, QPoint to)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, (from + to) / 2);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }

    QImage Grab() { return Page()->grab().toImage(); }

private slots:
    void aDragChoosesASourceAndDrawsItsLine()
    {
        Start(0);
        card->Clear();
        Drag(Page(), JackCentre(0, jack::Output12), JackCentre(0, jack::Input34Source));
        QCOMPARE(Rows()[Outpu1], jack::Input34Source);
        QCOMPARE(card->CallsNamed({"_SetMute"}).size(), 0);
        QVERIFY(card->Calls().contains("_WFSetOutPort12Src 5 -> 1"));
        // The line runs through the midpoint of the two jack centres, so one pixel there shows
        // both that it is drawn and that it has colour 8 of the line colours.
        const QPoint middle =
            (JackCentre(0, jack::Output12) + JackCentre(0, jack::Input34Source)) / 2;
        QCOMPARE(Grab().pixelColor(middle), Profile(window->LineColors()[8]));
        QCOMPARE(window->PressedItem(), 0);
    }

    void aPressWithoutMovingOnAnOutputChangesNothing()
    {
        Start(0);
        // A copy, not a reference; otherwise the comparison below would hold whatever the click
        // did.
        const RouteRows before = Rows();
        card->Clear();
        QTest::mouseClick(Page(), Qt::LeftButton, {}, JackCentre(0, jack::Output12));
        QCOMPARE(Rows(), before);
        // filter() matches part of a string, so a source call such as _WFSetOutPort12Src is caught
        // whatever its arguments. contains() on the list, used elsewhere, wants the whole text.
        QVERIFY(card->Calls().filter("Src").isEmpty());
    }

    void theRubberLineFollowsThePointer()
    {
        Start(0);
        const QPoint from = JackCentre(0, jack::SpdifOutPort);
        QTest::mousePress(Page(), Qt::LeftButton, {}, from);
        QCOMPARE(window->PressedItem(), jack::SpdifOutPort);
        QTest::mouseMove(Page(), QPoint(200, 350));
        // Grabbed with the button still down, since the line under test belongs to a drag in
        // progress. It is pure red, unlike a finished line, which takes its colour from
        // LineColors().
        const QImage image = Grab();
        QCOMPARE(image.pixelColor((from + QPoint(200, 350)) / 2), QColor(255, 0, 0));
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, QPoint(200, 350));
        QCOMPARE(Rows()[SpdifOut], 33);
    }

    void portsAndBoxJacksLinkBothWays()
    {
        Start(0);
        window->OnCommand(platform::Command::Make(32783)); // a Veyra A in row 1
        // Window() counts rows from 1 while boxSlots counts from 0: Window(0, 1) and
        // boxSlots[0][0] are the same box.
        BoxWindow* box = window->WirefieldPage()->Window(0, 1);
        // isVisibleTo() asks whether the box would show if the window did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(box && box->isVisibleTo(window.get()));
        const BoxView& view = window->Routing().boxSlots[0][0];
        const QPoint jack1(view.jacks.audio[0].Centre().x, view.jacks.audio[0].Centre().y);

        // Card port onto the box's first jack.
        card->Clear();
        Drag(Page(), JackCentre(0, jack::Input12Port), jack1);
        QCOMPARE(Rows()[Inpu1], LinkCode(1));
        QVERIFY(card->Calls().contains("_SetMute 655363 1 -> 1"));
        // A link to a box is drawn as a curve, so the midpoint between the jacks will not do. The
        // spot comes from the same kind of points the curve is made of: the ninth one, cut to
        // whole pixels and moved up by one.
        const auto points = CurvePoints(JackCentre(0, jack::Input12Port), jack1);
        const QPoint onCurve(static_cast<int>(points[8].x()), static_cast<int>(points[8].y()) - 1);
        QCOMPARE(Grab().pixelColor(onCurve), Profile(window->LineColors()[1]));

        // The box's second jack onto the card's Input 3/4 port, from the box window.
        const QPoint origin(view.rect.left, view.rect.top);
        const QPoint jack2(view.jacks.audio[1].Centre().x, view.jacks.audio[1].Centre().y);
        // The box receives these events, so both ends are shifted from page to box coordinates by
        // the box's top left corner. The target lies on the page, outside the box's own jacks.
        Drag(box, jack2 - origin, JackCentre(0, jack::Input34Port) - origin);
        // The value equals that of the first link; which card port is linked shows in the row,
        // here Inpu2 instead of Inpu1.
        QCOMPARE(Rows()[Inpu2], LinkCode(1));

        // A click on the third jack links it; the MIDI jack was chosen on adding.
        const QPoint jack3(view.jacks.audio[2].Centre().x, view.jacks.audio[2].Centre().y);
        // Here a click without any movement is enough, whereas a click on a card output changes
        // nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, jack3 - origin);
        QCOMPARE(Rows()[Inpu3], LinkCode(1));
        QCOMPARE(Rows()[Midi1], LinkCode(1));

        // Removing the box drops its links at the next drawing.
        window->OnCommand(platform::Command::Make(32774));
        // The image is dropped; the grab is made only to have the page painted, which is when the
        // rows are cleared.
        Grab();
        QCOMPARE(Rows()[Inpu1], 0);
        QCOMPARE(Rows()[Midi1], 0);
    }

    void boxesShowOnlyOnTheWirefieldPage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("firstPage");
        QTest::newRow("opened on the Hardware Settings page")
            << QStringList{} << int(page::Hardware);
        QTest::newRow("opened on the Mixer page") << QStringList{"/m"} << int(page::Mixer);
    }
    // Start is not used because it goes to the Wirefield page itself, and the state before that
    // page is first chosen is what matters here. The box pointer is kept across the page changes,
    // so the test also relies on the box window being hidden and shown, not made anew.
    void boxesShowOnlyOnTheWirefieldPage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, firstPage);
        // The Tessel Input that came with the card is added before the first page is chosen.
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        testsupport::WriteMachineKey(0, "1");
        card = std::make_unique<testsupport::RecordingCard>(1);
        window = std::make_unique<PanelWindow>(card->Api(), arguments);
        QVERIFY(window->Initialise());
        QCOMPARE(window->CurrentPage(), firstPage);
        QCOMPARE(window->Routing().boxSlots[0][0].kind, int(boxkind::TesselInput));
        BoxWindow* box = window->WirefieldPage()->Window(0, 1);
        QVERIFY(!box->isVisibleTo(window.get()));
        window->OnCommand(platform::Command::Make(cmd::WirefieldPage));
        QVERIFY(box->isVisibleTo(window.get()));
        window->OnCommand(platform::Command::Make(cmd::MixerPage));
        QVERIFY(!box->isVisibleTo(window.get()));
    }

    void aPageKeyEndsTheDragHeldOnThePage_data()
    {
        QTest::addColumn<bool>("fromBox");
        QTest::newRow("from a card jack") << false;
        QTest::newRow("from a box jack") << true;
    }
    // The page is changed by key while the button is down, so the release arrives when another
    // page is current. That late release must not edit, and nothing of the drag may remain once
    // the page is back. The two data rows differ in which widget holds the mouse: the page or the
    // box window.
    void aPageKeyEndsTheDragHeldOnThePage()
    {
        QFETCH(bool, fromBox);
        Start(0);
        window->OnCommand(platform::Command::Make(32783)); // a Veyra A in row 1
        const BoxView& view = window->Routing().boxSlots[0][0];
        BoxWindow* box = window->WirefieldPage()->Window(0, 1);
        const QPoint origin(view.rect.left, view.rect.top);
        const QPoint jack1(view.jacks.audio[0].Centre().x, view.jacks.audio[0].Centre().y);
        QWidget* held = fromBox ? static_cast<QWidget*>(box) : Page();
        const QPoint from = fromBox ? jack1 - origin : JackCentre(0, jack::Output12);
        // Where the drag would link, had the page stayed.
        const QPoint to = fromBox ? JackCentre(0, jack::Input12Port) - origin
                                  : JackCentre(0, jack::Input34Source);
        const RouteRows before = Rows();

        QTest::mousePress(held, Qt::LeftButton, {}, from);
        QTest::mouseMove(held, to);
        QTest::keyClick(Page(), Qt::Key_M);
        QCOMPARE(window->CurrentPage(), page::Mixer);
        QTest::mouseRelease(held, Qt::LeftButton, {}, to);
        QCOMPARE(Rows(), before);
        QTest::keyClick(Page(), Qt::Key_E);
        QCOMPARE(window->CurrentPage(), page::Wirefield);
        // Each trace of a drag is checked by itself: the page's hold, Qt's mouse grab, the pressed
        // item and the start of the rubber line, which must be back at a default QPoint.
        QVERIFY(!window->WirefieldPage()->Holds());
        QVERIFY(!QWidget::mouseGrabber());
        QCOMPARE(window->PressedItem(), 0);
        QCOMPARE(window->WirefieldPage()->rubberStart, QPoint());

        // A later press beside the jacks released on a jack edits nothing.
        QTest::mousePress(Page(), Qt::LeftButton, {}, QPoint(60, 370));
        QTest::mouseMove(Page(), JackCentre(0, jack::Input34Source));
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, JackCentre(0, jack::Input34Source));
        // The second target matters too: Input34Source would complete a leftover drag from the
        // card output, Input12Port one from the box jack.
        QTest::mousePress(Page(), Qt::LeftButton, {}, QPoint(60, 370));
        QTest::mouseMove(Page(), JackCentre(0, jack::Input12Port));
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, JackCentre(0, jack::Input12Port));
        QCOMPARE(Rows(), before);
    }

    // A press on a box beside its jacks moves the window as a press on the
    // page does, and its release ends the move wherever it lands: the pointer
    // moving on carries nothing along, and the next drag between jacks edits.
    // The events go through the window, so the grabs decide who gets them.
    void aPressBesideTheBoxJacksMovesTheWindowUntilItsRelease()
    {
        Start(0);
        window->OnCommand(platform::Command::Make(32783)); // a Veyra A in row 1
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const BoxView& view = window->Routing().boxSlots[0][0];
        std::optional<QPoint> beside;
        // Walks down a column 4 pixels inside the box's left edge and takes the first point
        // outside the MIDI jack and the audio jacks. If there is none, beside stays empty and the
        // check after the loop ends the test.
        for (int y = view.rect.top + 2; y < view.rect.bottom && !beside; ++y) {
            const geometry::Point q{view.rect.left + 4, y};
            bool onJack = view.jacks.midi.Contains(q);
            for (const geometry::Rect& jack : view.jacks.audio)
                onJack = onJack || jack.Contains(q);
            if (!onJack)
                beside = QPoint(q.x, q.y);
        }
        QVERIFY(beside);
        QWindow* handle = window->windowHandle();
        // Maps at the moment of each call, because the window moves during the drag. A window
        // position worked out beforehand would be off by the distance already moved, so the
        // pointer's path is kept in global coordinates.
        const auto local = [&](QPoint global) { return handle->mapFromGlobal(global); };
        const QPoint before = window->pos();
        const QPoint start = Page()->mapToGlobal(*beside);
        QTest::mousePress(handle, Qt::LeftButton, {}, local(start));
        // Three steps of (10, 5) put the pointer, and with it the window, (30, 15) from the start.
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(handle, local(start + QPoint(10, 5) * step));
        QCOMPARE(window->pos(), before + QPoint(30, 15));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, local(start + QPoint(30, 15)));
        // The button is up now: the pointer goes on to (80, 60) from the start, yet the window has
        // to stay at (30, 15).
        QTest::mouseMove(handle, local(start + QPoint(80, 60)));
        QCOMPARE(window->pos(), before + QPoint(30, 15));

        card->Clear();
        // Mapped only now, after the move, so the points match the window's new place. Drag() is
        // not used, as it sends to one widget directly and would bypass the grabs.
        const QPoint from = Page()->mapToGlobal(JackCentre(0, jack::Output12));
        const QPoint to = Page()->mapToGlobal(JackCentre(0, jack::Input34Source));
        QTest::mousePress(handle, Qt::LeftButton, {}, local(from));
        QTest::mouseMove(handle, local((from + to) / 2));
        QTest::mouseMove(handle, local(to));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, local(to));
        QCOMPARE(window->pos(), before + QPoint(30, 15));
        QCOMPARE(Rows()[Outpu1], jack::Input34Source);
        QVERIFY(card->Calls().contains("_WFSetOutPort12Src 5 -> 1"));
    }

    void theBoxMenuNumbersTheBox()
    {
        Start(0);
        window->OnCommand(platform::Command::Make(32783));
        BoxWindow* box = window->WirefieldPage()->Window(0, 1);
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(100, 10));
        // The press returns with the menu still open, which is why it can be picked up here as the
        // active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("&Remove Inputs"));
        QMenu* numbers = menu->actions().at(1)->menu();
        QVERIFY(numbers && menu->actions().at(1)->isEnabled());
        QVERIFY(numbers->actions().at(0)->isChecked());
        card->Clear();
        // Entry 0 is box number 1, so entry 2 gives number 3. trigger() runs the action without a
        // click and leaves the popup open, hence the close() that follows.
        numbers->actions().at(2)->trigger();
        menu->close();
        QCOMPARE(window->Routing().boxSlots[0][0].boxNumber, 3);
        QVERIFY(card->Calls().contains("_SetMute 655363 1 -> 1"));
    }

    void theLayoutsHaveTheirOwnJacks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("row");
        // The casts matter: a value streamed into a test row must have exactly the type its column
        // was added with.
        QTest::newRow("DVD edition")
            << 4 << int(jack::Output12) << int(jack::WaveOut12) << int(Outpu1);
        QTest::newRow("kind 6") << 6 << int(jack::SpdifOutPort) << int(jack::ExtMixer)
                                << int(SpdifOut);
        QTest::newRow("ADAT edition")
            << 3 << int(jack::Output78) << int(jack::Input12Source) << int(Outpu4);
    }
    void theLayoutsHaveTheirOwnJacks()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, row);
        Start(kind);
        // Emptied first, so that the value found afterwards must come from the drag and not from a
        // default that happens to be the same.
        Rows()[static_cast<std::size_t>(row)] = 0;
        Drag(Page(), JackCentre(kind, from), JackCentre(kind, to));
        QCOMPARE(Rows()[static_cast<std::size_t>(row)], to);
    }

    void theAdatEditionsButtonsAndInputs()
    {
        Start(3);
        // The input ports cannot be pressed there.
        QTest::mousePress(Page(), Qt::LeftButton, {}, JackCentre(3, jack::Input12Port));
        QCOMPARE(window->PressedItem(), 0);
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, JackCentre(3, jack::Input12Port));
        const geometry::Rect adat = window->AdatButtonRect()[1];
        const QPoint centre(adat.Centre().x, adat.Centre().y);
        QTest::mousePress(Page(), Qt::LeftButton, {}, centre);
        // While held, a button occupies PressedItem() just as a jack does, under a number of its
        // own.
        QCOMPARE(window->PressedItem(), 4725);
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, centre);
        QCOMPARE(Rows()[Inpu1], 145);
        QVERIFY(window->Routing().adatSelected);
    }

    void theRateIsDrawnInGlyphs()
    {
        Start(0);
        const QImage glyphs = controls::LoadBitmapResource(174);
        if (glyphs.isNull())
            QSKIP("the digit glyphs are not in this skin");
        const QImage page = Grab();
        // 48000 as "%5d" fills all five places: the glyph of 4 comes first.
        const QPoint at(55 + 76, 97 + 20);
        // The glyphs lie side by side, each 6 wide and 8 high, so digit d starts at x = 6 * d: the
        // 4 covers columns 24 to 29. It is compared pixel by pixel with the page from (131, 117)
        // on.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(page.pixel(at + QPoint(x, y)), glyphs.pixel(6 * 4 + x, y));
    }
};

// Supplies a main() with the QApplication that widgets need. The class with Q_OBJECT is defined in
// this source file, so its moc output has to be included after it.
QTEST_MAIN(TestWirefieldPage)
#include "TestWirefieldPage.moc"
