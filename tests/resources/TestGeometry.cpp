// The fixed geometry tables the pages, the hit tests and the skin share:
// rectangles and positions by edition, checked against the values the pages
// are laid out with, written out here.
#include "resources/Geometry.h"

#include <QTest>

namespace {

// Keeps the four numbers as they are, for comparison only. QRect counts its bottom right corner as
// inside, so (15, 6, 81, 43) becomes 67 pixels wide here, while Area gives the true 66.
QRect Q(const geometry::Rect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// The pixels a rectangle covers (right and bottom outside).
QRect Area(const geometry::Rect& r)
{
    // Overlap tests need this form: plates that meet at x 320 share no pixel here, but built with
    // Q both would hold column 320 and seem to intersect.
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Looks a bar up by its unlit picture and returns the first match, or null when the layout has
// none. The pointer leads into the table itself, so the table has to outlive the call.
const geometry::MeterBar* FindBar(geometry::JackLayout layout, int unlit)
{
    for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
        if (bar.unlit == unlit)
            return &bar;
    return nullptr;
}

} // namespace

// Qt Test fills a table from each _data slot, then runs the slot of the same name once per row.
// Only meterTablesByEdition has no table and runs once.
class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void rectangles_data();
    void rectangles();
    void routingMeters_data();
    void routingMeters();
    void meterTablesByEdition();
    void socketPlatesKeepApart_data();
    void socketPlatesKeepApart();
};

// (left, top) and (right, bottom) as the page tables give them.
void TestGeometry::rectangles_data()
{
    QTest::addColumn<QRect>("actual");
    QTest::addColumn<QRect>("expected");
    const auto row = [](const char* what, const geometry::Rect& r, QRect expected) {
        QTest::newRow(what) << Q(r) << expected;
    };
    // Built from two corners just as Q does, so both sides of the comparison carry the same extra
    // pixel and only the four edges count.
    const auto rect = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    row("page Wirefield, kind 0", geometry::PageButtonRects(0)[0], rect(15, 6, 81, 43));
    row("page Mixer, kind 2", geometry::PageButtonRects(2)[1], rect(15, 6, 81, 43));
    row("page Hardware, kind 2", geometry::PageButtonRects(2)[2], rect(85, 6, 148, 43));
    row("page DVD, kind 4", geometry::PageButtonRects(4)[3], rect(225, 6, 282, 43));
    row("page Hardware, kind 6", geometry::PageButtonRects(6)[2], rect(155, 6, 215, 43));
    row("card 1, wide", geometry::CardButtonRects(false)[0], rect(490, 14, 519, 42));
    row("card 4, narrow", geometry::CardButtonRects(true)[3], rect(380, 14, 409, 42));
    row("preset 1, kinds 2 and 4", geometry::PresetButtonRects(2).presets[0],
        rect(320, 76, 339, 96));
    row("preset 4, kind 6", geometry::PresetButtonRects(6).presets[3], rect(430, 76, 449, 96));
    row("preset 3, others", geometry::PresetButtonRects(0).presets[2], rect(520, 76, 539, 96));
    row("save, kind 4", geometry::PresetButtonRects(4).save, rect(405, 78, 448, 94));
    row("save, kind 6", geometry::PresetButtonRects(6).save, rect(455, 78, 498, 94));
    row("save, others", geometry::PresetButtonRects(5).save, rect(565, 78, 608, 94));
    const auto adat = geometry::AdatButtonRects();
    row("ADAT Internal", adat[0], rect(50, 98, 102, 113));
    row("ADAT S/PDIF", adat[2], rect(162, 98, 214, 113));
    row("ADAT Slave", adat[4], rect(278, 96, 328, 110));
    row("Reset", geometry::kResetButton, rect(340, 66, 399, 86));
    row("Default", geometry::kDefaultButton, rect(397, 68, 474, 86));
    row("centre speaker", geometry::kCentreSpeakerButton, rect(233, 231, 280, 264));
    row("rear speaker", geometry::kRearSpeakerButton, rect(160, 231, 193, 275));
    row("output 1/2 selector", geometry::kOutputSourceSelector, rect(154, 91, 246, 102));
    row("master mute", geometry::kMasterMuteButton, rect(19, 245, 71, 269));
    row("right solo", geometry::kRightSoloButton, rect(25, 255, 49, 273));
    row("fill bar", geometry::kFaderFillBar, rect(9, 20, 12, 124));
    row("sampler badge", geometry::kSamplerBadge, rect(525, 274, 615, 339));
    // Socket plates: 3 pixels around the jack, halfway to a nearer one.
    using geometry::JackLayout;
    using geometry::SocketPlate;
    // This plate ends at x 320, where the next row's plate begins. The right edge lies outside, so
    // the two touch without sharing a pixel.
    row("plate, kind 6 Input 1/2 beside Output 5/6", SocketPlate(JackLayout::Kind6, 50),
        rect(302, 174, 320, 195));
    row("plate, kind 6 Output 5/6 beside Input 1/2", SocketPlate(JackLayout::Kind6, 20),
        rect(320, 177, 335, 195));
    row("plate, kind 6 Output 1/2", SocketPlate(JackLayout::Kind6, 18), rect(422, 177, 440, 195));
    // The same split, but vertical: this plate ends at y 155 and the one below starts there.
    row("plate, S/PDIF In source 4 above Wave S/PDIF Out", SocketPlate(JackLayout::General, 34),
        rect(230, 139, 247, 155));
    row("plate, Wave S/PDIF Out 4 below S/PDIF In", SocketPlate(JackLayout::General, 43),
        rect(230, 155, 247, 171));
    // A jack this edition lacks: left equals right and top equals bottom, so the plate is empty.
    row("plate, DVD S/PDIF In source", SocketPlate(JackLayout::Dvd, 34), rect(-20, 0, -20, 0));
}

void TestGeometry::rectangles()
{
    QFETCH(QRect, actual);
    QFETCH(QRect, expected);
    QCOMPARE(actual, expected);
}

void TestGeometry::routingMeters_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("unlit");
    QTest::addColumn<QRect>("bar"); // x, y, length, 6 rows
    QTest::addColumn<int>("lit");
    QTest::addColumn<int>("full");
    const auto row = [](const char* what, geometry::JackLayout layout, int unlit, QRect bar,
                        int lit, int full) {
        // The layout travels as an int, a type Qt's test columns take without registration;
        // routingMeters casts it back.
        QTest::newRow(what) << int(layout) << unlit << bar << lit << full;
    };
    using geometry::JackLayout;
    // The braces give x, y, width and height, unlike the corners in rectangles_data: 60 is the
    // bar's length, and the last 6 has to equal kRoutingMeterHeight.
    row("master left", JackLayout::General, 196, {244, 118, 60, 6}, 197, 423);
    row("S/PDIF In right", JackLayout::General, 206, {244, 148, 60, 6}, 207, 419);
    row("Input1 right", JackLayout::General, 228, {244, 182, 60, 6}, 227, 399);
    row("Wave4 right", JackLayout::General, 230, {244, 299, 60, 6}, 229, 414);
    row("DVD: S/PDIF Out left moves up", JackLayout::Dvd, 208, {244, 150, 60, 6}, 209, 420);
    row("DVD: Wave4 left", JackLayout::Dvd, 232, {244, 285, 60, 6}, 231, 415);
    row("kind 6: master right", JackLayout::Kind6, 469, {558, 153, 112, 6}, 471, 473);
    row("kind 6: Input1 left", JackLayout::Kind6, 486, {202, 337, 84, 6}, 488, 490);
    row("kind 6: S/PDIF In right", JackLayout::Kind6, 475, {313, 343, 57, 6}, 477, 479);
}

void TestGeometry::routingMeters()
{
    QFETCH(int, layout);
    QFETCH(int, unlit);
    QFETCH(QRect, bar);
    QFETCH(int, lit);
    QFETCH(int, full);
    const geometry::MeterBar* found = FindBar(static_cast<geometry::JackLayout>(layout), unlit);
    // A failed QVERIFY returns from the slot, so the lines below never follow a null pointer.
    QVERIFY(found != nullptr);
    QCOMPARE(QRect(found->at.x, found->at.y, found->length, geometry::kRoutingMeterHeight), bar);
    QCOMPARE(found->lit, lit);
    QCOMPARE(found->full, full);
}

// The rows a layout has: the DVD edition leaves out the five input rows.
void TestGeometry::meterTablesByEdition()
{
    // Each input row has a left and a right bar, so the DVD edition's five missing rows take ten
    // bars away: 22 - 10 = 12.
    QCOMPARE(geometry::RoutingMeterBars(geometry::JackLayout::General).size(), std::size_t(22));
    QCOMPARE(geometry::RoutingMeterBars(geometry::JackLayout::Dvd).size(), std::size_t(12));
    QCOMPARE(geometry::RoutingMeterBars(geometry::JackLayout::Kind6).size(), std::size_t(18));
    QVERIFY(FindBar(geometry::JackLayout::Dvd, 203) == nullptr);

    // Strip k's left bar at x 110 + 53 k, its right one at 115 + 53 k; the master's at 30 and 65.
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars()) {
        if (bar.strip == geometry::kMasterStrip) {
            QCOMPARE(bar.x, bar.side == 1 ? 30 : 65);
            QCOMPARE(bar.width, 10);
        } else {
            // For strip 2 the left bar is at 110 + 106 = 216 and the right one at 221. Each is 5
            // wide, so the pair stands side by side with no gap.
            QCOMPARE(bar.x, (bar.side == 1 ? 110 : 115) + 53 * bar.strip);
            QCOMPARE(bar.width, 5);
            QCOMPARE(bar.unlit, bar.side == 1 ? 333 : 332);
        }
    }
    // 567 is 90 + 53 * 9, which puts a strip's left bar 20 pixels in from its origin: 110 + 53 * 9
    // = 587.
    QCOMPARE(geometry::StripOrigin(9).x, 567);
    QCOMPARE(geometry::StripOrigin(geometry::kMasterStrip).x, 0);
    // Strips do not follow channel order: strip 5 carries channel 9 and strip 6 channel 5, so a
    // strip number cannot stand in for a channel.
    QCOMPARE(geometry::ChannelOfStrip(5), 9);
    QCOMPARE(geometry::ChannelOfStrip(6), 5);
    QCOMPARE(geometry::ClockDisplayCorner(6).x, 539);
    QCOMPARE(geometry::ClockDisplayCorner(3).y, 97);
}

// Every card kind's jacks: each socket's plate holds its jack, reaches at
// most the margin beyond it, and touches neither another jack nor its plate
// where the two jacks' rectangles do not overlap.
void TestGeometry::socketPlatesKeepApart_data()
{
    QTest::addColumn<int>("kind");
    // The rows are card kinds rather than layouts, so the choice made by LayoutForCardKind is
    // exercised too.
    for (int kind = 0; kind <= 6; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

// Compares each jack with all the others of its layout. Every pair comes up twice with the roles
// swapped, so checking one plate against the other's jack in each pass covers both directions.
void TestGeometry::socketPlatesKeepApart()
{
    QFETCH(int, kind);
    const geometry::JackLayout layout = geometry::LayoutForCardKind(kind);
    const int m = geometry::kSocketPlateMargin;
    for (const geometry::CardJack& a : geometry::CardJacks(layout)) {
        const QRect plate = Area(geometry::SocketPlate(layout, a.code));
        const QRect jack = Area(a.rect);
        // An absent jack must have an empty plate. The continue is needed because QRect::contains
        // is false for a null rectangle, which would fail the next check.
        if (jack.isEmpty()) {
            QVERIFY(plate.isEmpty());
            continue;
        }
        QVERIFY(plate.contains(jack));
        // With the line above, this bounds the plate from both sides: at a margin of 3, a 12 x 12
        // jack gets a plate between 12 x 12 and 18 x 18.
        QVERIFY(jack.adjusted(-m, -m, m, m).contains(plate));
        for (const geometry::CardJack& b : geometry::CardJacks(layout)) {
            const QRect other = Area(b.rect);
            // Jacks whose rectangles overlap have no gap to divide, so their plates cannot be kept
            // apart; absent jacks and the jack itself are passed over too.
            if (b.code == a.code || other.isEmpty() || other.intersects(jack))
                continue;
            const QRect otherPlate = Area(geometry::SocketPlate(layout, b.code));
            QVERIFY2(!plate.intersects(other) && !plate.intersects(otherPlate),
                     qPrintable(QStringLiteral("jack %1's plate (%2, %3, %4 x %5) against jack %6")
                                    .arg(a.code)
                                    .arg(plate.x())
                                    .arg(plate.y())
                                    .arg(plate.width())
                                    .arg(plate.height())
                                    .arg(b.code)));
        }
    }
}

// Runs without a GUI application, which is enough here since QRect and QPoint belong to Qt Core.
// The moc file has to be included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGeometry)
#include "TestGeometry.moc"
