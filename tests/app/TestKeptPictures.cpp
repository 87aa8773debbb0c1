// The page area keeps its last picture between paints. After every kind of
// change a paint of a window that has painted before must equal the first
// paint of a window that never has, driven through the same steps.

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "platform/Folders.h"
#include "routing/RouteTable.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>
#include <functional>
#include <memory>

using app::PanelWindow;
using namespace routing;

namespace {

// A change, and where a window that keeps its picture paints in the middle of
// it (the fresh window paints only at the end; in the middle it only drops the
// links a paint drops).
using MidPaint = std::function<void(PanelWindow&)>;
using Change = std::function<void(PanelWindow&, const MidPaint&)>;

// Mouse gestures are sent to the page widget, so a jack's code is turned into a point through the
// layout of the window's own card kind. The point is the middle of the jack's rectangle, given in
// page coordinates.
QPoint JackCentre(const PanelWindow& window, int code)
{
    const geometry::Point centre =
        geometry::CardJackRect(geometry::LayoutForCardKind(window.Cards().cardKind), code).Centre();
    return {centre.x, centre.y};
}

// Slots count from 1 and jacks from 0, on the first card: slot 1, jack 2 reads
// boxSlots[0][0].jacks.audio[2]. A slot of 0 would wrap to a huge index. The rectangle comes from
// the window's current routing, so the box must be in place before the call.
QPoint BoxJackCentre(const PanelWindow& window, int slot, int jackIndex)
{
    const geometry::Point centre = window.Routing()
                                       .boxSlots[0][static_cast<std::size_t>(slot - 1)]
                                       .jacks.audio[static_cast<std::size_t>(jackIndex)]
                                       .Centre();
    return {centre.x, centre.y};
}

// Fills every meter with a falling pattern that repeats after seven entries, so neighbouring bars
// differ. Levels(-10) gives -10, -15, -20 and so on down to -40, then -10 again.
mixer::LevelMeters::Values Levels(int32_t first)
{
    mixer::LevelMeters::Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = first - static_cast<int32_t>(i % 7) * 5;
    return values;
}

} // namespace

// Test data columns keep their values in a QVariant, which needs Change known as a metatype. The
// macro specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestKeptPictures : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;

    // Builds one window in the common starting state, and null if it cannot initialise, which the
    // caller must check. Calling it twice gives two windows on the same card, so whatever one
    // writes to the card the other can read. Kind 4 gets no boxes or links.
    std::unique_ptr<PanelWindow> Start(int kind, int page)
    {
        auto window = std::make_unique<PanelWindow>(card->Api(), QStringList{"/n"});
        if (!window->Initialise())
            return nullptr;
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(page)));
        if (kind != 4) {
            // Four boxes and every row linked, as a settings file may bring them.
            for (const int add : {32783, 32785, 32786, 32784})
                window->OnCommand(platform::Command::Make(static_cast<uint16_t>(add)));
            // Set after the boxes are in, since a paint drops links that dangle. All thirteen rows
            // are filled, and some codes stand in several of them (LinkCode(1) and LinkCode(4)
            // three times each), so links cross and share ends.
            window->Routing().routeTable[0] = {
                jack::Input12Source, jack::Input34Source, jack::Input56Source, LinkCode(2),
                jack::Input78Source, jack::SpdifInSource, LinkCode(3),         LinkCode(1),
                LinkCode(1),         LinkCode(4),         LinkCode(4),         LinkCode(1),
                LinkCode(4)};
        }
        // The meters are set up last because a page command, such as the one above, clears them.
        // Without visible levels here the rows that change or hide the meters would have nothing
        // to alter.
        window->ShowLevelMeter() = 1;
        window->Meters().SetValues(Levels(-10), false);
        return window;
    }

    // grab() renders the page without the window being shown. Between steps the image is thrown
    // away and the call serves only for its effect on the kept picture.
    static QImage Paint(PanelWindow& window) { return window.Page()->grab().toImage(); }

private slots:
    // Runs before each data row, so neither saved settings nor card state pass from one row to the
    // next. The windows of the earlier row are locals of the test and already gone when their card
    // is replaced.
    void init()
    {
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        card = std::make_unique<testsupport::RecordingCard>(1);
    }

    void aKeptPaintEqualsAFreshOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("shows"); // whether the page looks different after it
        // Page ids go into the table as int because a row's value must have exactly the type of
        // its column.
        const int wirefield = cmd::WirefieldPage;
        // The rows take this lambda by value, as they run after this function has returned. The
        // stop halfway makes the pointer travel as in a real drag before the release lands on the
        // target jack.
        const auto drag = [](PanelWindow& w, QPoint from, QPoint to) {
            QTest::mousePress(w.Page(), Qt::LeftButton, {}, from);
            QTest::mouseMove(w.Page(), (from + to) / 2);
            QTest::mouseMove(w.Page(), to);
            QTest::mouseRelease(w.Page(), Qt::LeftButton, {}, to);
        };
        // The control row: a second paint with nothing changed must match both the fresh window's
        // paint and the one before it.
        QTest::newRow("nothing") << 0 << wirefield << Change([](PanelWindow&, const MidPaint&) {})
                                 << false;
        QTest::newRow("routing edit")
            << 0 << wirefield << Change([drag](PanelWindow& w, const MidPaint&) {
                   drag(w, JackCentre(w, jack::Output12), JackCentre(w, jack::WaveOut12));
               })
            << true;
        // The kept window has no paint between the drags, so its next one has to catch up with
        // both edits at once.
        QTest::newRow("two routing edits between paints")
            << 0 << wirefield << Change([drag](PanelWindow& w, const MidPaint&) {
                   drag(w, JackCentre(w, jack::Output12), JackCentre(w, jack::WaveOut12));
                   drag(w, JackCentre(w, jack::Output56), JackCentre(w, jack::Input12Source));
               })
            << true;
        QTest::newRow("links moved across the others")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint& midPaint) {
                   RouteRows& rows = w.Routing().routeTable[0];
                   rows[Outpu3] = jack::Input12Source;
                   rows[SpdifOut] = jack::Input78Source;
                   // Writing to the table directly bypasses the mouse and command handling, so the
                   // row asks for the redraw itself.
                   w.Redraw();
                   midPaint(w);
                   rows[Inpu2] = LinkCode(4);
                   rows[Outpu1] = jack::SpdifInSource;
                   w.Redraw();
               })
            << true;
        QTest::newRow("links taken away")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   // A row value of 0 means no link. The kept picture has to restore what lay
                   // under the links that went.
                   RouteRows& rows = w.Routing().routeTable[0];
                   rows[Outpu4] = 0;
                   rows[Inpu3] = 0;
                   rows[Outpu2B] = 0;
                   w.Redraw();
               })
            << true;
        QTest::newRow("box link dragged")
            << 0 << wirefield << Change([drag](PanelWindow& w, const MidPaint&) {
                   // The row is emptied first, so that the drag has a link to make. It ends on the
                   // first box's third audio jack.
                   w.Routing().routeTable[0][Inpu3] = 0;
                   drag(w, JackCentre(w, jack::Input56Port), BoxJackCentre(w, 1, 2));
               })
            << true;
        QTest::newRow("box added")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint& midPaint) {
                   w.OnCommand(
                       platform::Command::Make(32777)); // the fourth row's Universal Box out
                   // This is where the fresh window's link drop counts: a link left dangling here
                   // could attach to the box added next, and the two windows' tables would then
                   // differ for a reason other than painting.
                   midPaint(w);
                   w.OnCommand(platform::Command::Make(32846)); // a Veyra B in
               })
            << true;
        QTest::newRow("box removed")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   w.OnCommand(platform::Command::Make(32774));
               })
            << true;
        QTest::newRow("box numbered")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   w.Routing().boxSlots[0][0].boxNumber = 3;
                   w.Redraw();
               })
            << true;
        QTest::newRow("line colour")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   // Only colours change while the table stays the same, so a kept picture judged
                   // by its links alone would go stale.
                   w.LineColors()[1] = 0x00FF00;
                   w.LineColors()[8] = 0x808000;
                   w.Redraw();
               })
            << true;
        QTest::newRow("press highlight")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   // No release follows, so the jack is still held when the final paint is taken.
                   QTest::mousePress(w.Page(), Qt::LeftButton, {},
                                     JackCentre(w, jack::SpdifOutPort));
               })
            << true;
        QTest::newRow("rubber curve")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   QTest::mousePress(w.Page(), Qt::LeftButton, {},
                                     JackCentre(w, jack::Input78Port));
                   QTest::mouseMove(w.Page(), QPoint(300, 80));
               })
            << true;
        QTest::newRow("rubber curve follows the pointer")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint& midPaint) {
                   QTest::mousePress(w.Page(), Qt::LeftButton, {},
                                     JackCentre(w, jack::Input78Port));
                   QTest::mouseMove(w.Page(), QPoint(200, 330));
                   // The kept window paints the curve to (200, 330) and must clear it again when
                   // the pointer goes on to (300, 80). The fresh window never draws that first
                   // curve.
                   midPaint(w);
                   QTest::mouseMove(w.Page(), QPoint(300, 80));
               })
            << true;
        QTest::newRow("rubber curve let go")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint& midPaint) {
                   QTest::mousePress(w.Page(), Qt::LeftButton, {},
                                     JackCentre(w, jack::Input78Port));
                   QTest::mouseMove(w.Page(), QPoint(240, 250));
                   midPaint(w);
                   // No link is made at this point, so the page must look as it did before the
                   // press, although the kept window has painted the curve.
                   QTest::mouseRelease(w.Page(), Qt::LeftButton, {}, QPoint(240, 250));
               })
            << false;
        QTest::newRow("rubber line")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   QTest::mousePress(w.Page(), Qt::LeftButton, {}, JackCentre(w, jack::Output56));
                   QTest::mouseMove(w.Page(), QPoint(250, 150));
               })
            << true;
        QTest::newRow("header button held")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   const geometry::Rect mixer = w.Header().PageButtonRect()[1];
                   // Only the press is sent. A full click on this button would switch to the Mixer
                   // page instead of showing it held.
                   QTest::mousePress(w.Page(), Qt::LeftButton, {},
                                     QPoint(mixer.Centre().x, mixer.Centre().y));
               })
            << true;
        QTest::newRow("rate change")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   // An absolute value can be set twice on the shared card with the same result,
                   // which is why this row needs no shared state, unlike the lock below.
                   w.Ctl().SetInternalClkSampleRate(22050);
                   w.Redraw();
               })
            << true;
        // Both windows share the card: the first sets the lock the other way, the second the same.
        const auto lock = std::make_shared<int>(-1);
        QTest::newRow("rate lock")
            << 0 << wirefield << Change([lock](PanelWindow& w, const MidPaint&) {
                   // -1 means no value chosen yet. If the card reads 0, the kept window stores and
                   // sets 1; the fresh window then finds 1 stored and sets it again. Flipping what
                   // the card reports would take it back to 0. Copies of the lambda share the
                   // number through the pointer.
                   if (*lock < 0)
                       *lock = w.Ctl().GetRateLocked() == 0 ? 1 : 0;
                   w.Ctl().SetRateLocked(*lock);
                   w.Redraw();
               })
            << true;
        QTest::newRow("meter change")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   w.Meters().SetValues(Levels(-30), false);
                   w.Redraw();
               })
            << true;
        QTest::newRow("meters off")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   w.OnCommand(platform::Command::Make(32803));
               })
            << true;
        QTest::newRow("other page and back")
            << 0 << wirefield << Change([](PanelWindow& w, const MidPaint& midPaint) {
                   w.OnCommand(platform::Command::Make(cmd::MixerPage));
                   midPaint(w);
                   w.OnCommand(platform::Command::Make(cmd::WirefieldPage));
               })
            << true; // a page command clears the meters
        QTest::newRow("activity lamps")
            << 6 << wirefield << Change([](PanelWindow& w, const MidPaint&) {
                   mixer::LevelMeters::Values values = Levels(-10);
                   // Levels(-10) alone would repeat the starting values, with -15 at entry 22 and
                   // -20 at entry 23, so these two are the only ones that change.
                   values[22] = -20;
                   values[23] = -48;
                   w.Meters().SetValues(values, false);
                   w.Redraw();
               })
            << true;
        QTest::newRow("mixer meters")
            << 0 << int(cmd::MixerPage) << Change([](PanelWindow& w, const MidPaint&) {
                   w.Meters().SetValues(Levels(-40), false);
                   w.Redraw();
               })
            << true;
        QTest::newRow("mixer meters of range 144")
            << 0 << int(cmd::MixerPage) << Change([](PanelWindow& w, const MidPaint&) {
                   w.Meters().SetValues(Levels(200), true);
                   w.Redraw();
               })
            << true;
        QTest::newRow("speaker mode")
            << 4 << int(cmd::DvdPage) << Change([](PanelWindow& w, const MidPaint&) {
                   w.OnCommand(platform::Command::Make(32823));
               })
            << true;
        QTest::newRow("hardware page")
            << 0 << int(cmd::HardwarePage) << Change([](PanelWindow& w, const MidPaint& midPaint) {
                   w.OnCommand(platform::Command::Make(cmd::WirefieldPage));
                   midPaint(w);
                   // Ends on the page it began with, after a paint of another one. Unlike the
                   // Wirefield page above, this one must come back unchanged, even though page
                   // commands clear the meters.
                   w.OnCommand(platform::Command::Make(cmd::HardwarePage));
               })
            << false;
    }
    void aKeptPaintEqualsAFreshOne()
    {
        QFETCH(int, kind);
        QFETCH(int, page);
        QFETCH(Change, change);
        QFETCH(bool, shows);
        // The card kind is written before either window is made, so both start with the same one.
        testsupport::WriteMachineKey(kind);
        const std::unique_ptr<PanelWindow> kept = Start(kind, page);
        const std::unique_ptr<PanelWindow> fresh = Start(kind, page);
        QVERIFY(kept && fresh);
        // Gives the kept window its picture to carry over, and serves as the baseline for whether
        // the change shows.
        const QImage before = Paint(*kept);

        change(*kept, [](PanelWindow& window) { Paint(window); });
        // The fresh window takes only the model step of a paint: dangling links dropped.
        change(*fresh, [](PanelWindow& window) { window.Routing().PruneLinks(); });
        const QImage after = Paint(*kept);
        const QImage first = Paint(*fresh);
        // Sizes are compared first, so a mismatch there is reported with its numbers and not just
        // as unequal images.
        QCOMPARE(after.size(), first.size());
        QVERIFY(after == first);
        // Keeps a row from passing for nothing: if its change drew nothing, the kept and fresh
        // pictures would agree anyway.
        QCOMPARE(after != before, shows);
    }
};

QTEST_MAIN(TestKeptPictures)
#include "TestKeptPictures.moc"
