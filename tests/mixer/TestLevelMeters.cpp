/*
 * Feeds level values to LevelMeters and checks the lit lengths, the pixels painted and the regions
 * it asks to have repainted. The painting tests fill a page with one marker colour, store values
 * through SetValues or Update, paint, and compare the page with the bitmap resources through
 * Shows, Untouched and Differ. Values lie in pairs: a channel's left side is at channel * 2 and
 * its right side directly after it. Update measures change against what the same object was given
 * before, so the repaint tests depend on the order of their calls, and each test starts with a
 * LevelMeters of its own.
 */
#include "controls/BitmapHelpers.h"
#include "mixer/LevelMeters.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <cstdlib>
#include <limits>

using namespace mixer;

namespace {

// Opaque magenta that stands for "nobody painted here". The alpha byte has to be FF, because
// QImage::pixel reports an RGB32 pixel as opaque and Untouched compares the whole 32-bit value.
constexpr QRgb kMarker = 0xFFFF00FF;
constexpr int kMeterTop = 193;
// One past the last row of a mixer bar: 193 + 117 = 310. A bar thus covers rows 193 to 309, and
// row 310 has to stay untouched.
constexpr int kMeterBottom = 310;
constexpr int kMeterLength = 117;

QImage Page()
{
    // A new QImage holds undefined pixels, so the fill has to come before any painting; without it
    // Untouched would compare against noise.
    QImage page(708, 396, QImage::Format_RGB32);
    page.fill(kMarker);
    return page;
}

// Whether the page shows the bitmap's pixels of `source` (top-left origin) with
// the source's corner at `at`.
bool Shows(const QImage& page, QPoint at, const QImage& bitmap, const QRect& source)
{
    // QRect::bottom and right are inclusive, hence the <= in these loops. A pixel (x, y) of the
    // bitmap is looked up at `at` plus its distance from the source's corner: with `at` (30, 252)
    // and a source starting at (0, 59), bitmap row 59 is compared with page row 252. An empty
    // source gives true without comparing anything.
    for (int y = source.top(); y <= source.bottom(); ++y)
        for (int x = source.left(); x <= source.right(); ++x)
            if (page.pixel(at + QPoint(x, y) - source.topLeft()) != bitmap.pixel(x, y))
                return false;
    return true;
}

// True when no pixel of the area has lost the marker colour. Its negation is a weak statement: one
// painted pixel is enough, so tests that care what was painted use Shows as well.
bool Untouched(const QImage& page, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (page.pixel(x, y) != kMarker)
                return false;
    return true;
}

// A check that two bitmaps are told apart over an area is a check at all.
bool Differ(const QImage& a, const QImage& b, const QRect& area)
{
    // An empty area gives false, as no pixel can differ there. Callers therefore skip a part of
    // zero rows or columns before asking.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

// Gives both sides of every channel the same value, the two lamp values at 22 and 23 included.
// Tests then overwrite single entries to make one bar stand out.
LevelMeters::Values Filled(int32_t value)
{
    LevelMeters::Values values;
    values.fill(value);
    return values;
}

// Strip -> meter pair: Wave1-4, S/PDIF Out, S/PDIF In (9), Input1-4 (5-8).
int ChannelOfStrip(int strip)
{
    // Accepts strips 0 to 9 and 11; strip 10 would read past the end of this table. Strip 5 gives
    // channel 9 and strip 6 gives channel 5, so the strip order on the page is not the channel
    // order in the values.
    constexpr int kChannels[] = {0, 1, 2, 3, 4, 9, 5, 6, 7, 8};
    return strip == 11 ? 10 : kChannels[strip];
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot that has the same
// name plus _data. A new column needs both an addColumn there and a matching QFETCH in the test.
class TestLevelMeters : public QObject
{
    Q_OBJECT

private slots:
    void litLength_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("peakMeter2");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("lit");
        // The extremes guard the arithmetic: adding 48 to the highest value, or scaling either one
        // by the length, would overflow 32 bits unless the value is brought into range first.
        constexpr int kMin = std::numeric_limits<int32_t>::min();
        constexpr int kMax = std::numeric_limits<int32_t>::max();
        QTest::newRow("-48 dB") << -48 << false << 117 << 0;
        QTest::newRow("0 dB") << 0 << false << 117 << 117;
        // The rows on the -48 to 0 scale agree with (value + 48) * length / 48, rounded down. Here
        // 24 * 117 / 48 is 58.5, which gives 58; for -47 at length 60 it is 1.25, which gives 1.
        QTest::newRow("-24 dB truncated") << -24 << false << 117 << 58;
        QTest::newRow("-47 dB, 60") << -47 << false << 60 << 1;
        QTest::newRow("-30 dB, 84") << -30 << false << 84 << 31;
        QTest::newRow("above 0 dB") << 5 << false << 60 << 60;
        QTest::newRow("below -48 dB") << -100 << false << 60 << 0;
        QTest::newRow("lowest value") << kMin << false << 112 << 0;
        QTest::newRow("highest value") << kMax << false << 112 << 112;
        QTest::newRow("255") << 255 << true << 117 << 117;
        // With peakMeter2 set the scale runs from 0 to 255: 128 * 117 / 255 is about 58.7, which
        // gives 58. A value of 1 on a bar of 57 comes to about 0.2 and lights nothing.
        QTest::newRow("128") << 128 << true << 117 << 58;
        QTest::newRow("0") << 0 << true << 117 << 0;
        QTest::newRow("1, 57") << 1 << true << 57 << 0;
        QTest::newRow("above 255") << 300 << true << 117 << 117;
        QTest::newRow("negative") << -5 << true << 117 << 0;
        QTest::newRow("highest value, 2") << kMax << true << 57 << 57;
    }
    void litLength()
    {
        QFETCH(int, value);
        QFETCH(bool, peakMeter2);
        QFETCH(int, length);
        QFETCH(int, lit);
        QCOMPARE(LevelMeters::LitLength(value, peakMeter2, length), lit);
    }

    void mixerBarIsLitFromTheBottom_data()
    {
        QTest::addColumn<int>("strip");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("peakMeter2");
        QTest::addColumn<int>("lit");
        QTest::newRow("master left, -24 dB") << 11 << 1 << -24 << false << 58;
        QTest::newRow("master right, -47 dB") << 11 << 2 << -47 << false << 2;
        QTest::newRow("S/PDIF In right, 128") << 5 << 2 << 128 << true << 58;
        QTest::newRow("Input4 left, 0 dB") << 9 << 1 << 0 << false << 117;
        QTest::newRow("Wave1 left, silence") << 0 << 1 << -48 << false << 0;
        QTest::newRow("Wave3 right, 255") << 2 << 2 << 255 << true << 117;
        QTest::newRow("Wave4 left, above range") << 3 << 1 << 40 << false << 117;
        QTest::newRow("Input1 right, below range") << 6 << 2 << -300 << false << 0;
    }
    // Sets one side of one channel, leaves the others silent, and checks that the bar consists of
    // the top of the unlit bitmap above the bottom of the lit one.
    void mixerBarIsLitFromTheBottom()
    {
        QFETCH(int, strip);
        QFETCH(int, side);
        QFETCH(int, value);
        QFETCH(bool, peakMeter2);
        QFETCH(int, lit);
        const bool master = strip == 11;
        // Strips lie 53 pixels apart with the right bar 5 pixels after the left, so strip 5 right
        // is at 115 + 265 = 380. The master's two bars have fixed places and are twice as wide.
        const int x = master ? (side == 1 ? 30 : 65) : (side == 1 ? 110 : 115) + 53 * strip;
        const int width = master ? 10 : 5;
        const QImage unlit = controls::LoadBitmapResource(master ? 266 : side == 1 ? 333 : 332);
        const QImage litBitmap = controls::LoadBitmapResource(master ? 264 : side == 1 ? 295 : 296);
        // The sizes are checked before any pixel is compared, since Shows reads the bitmaps at
        // coordinates worked out from width and kMeterLength and a smaller picture would be read
        // outside its bounds.
        QCOMPARE(unlit.size(), QSize(width, kMeterLength));
        QCOMPARE(litBitmap.size(), QSize(width, kMeterLength));

        LevelMeters meters;
        // Silence depends on the scale: 0 with peakMeter2, -48 without it. Using -48 on the wrong
        // scale would hide whether the quiet value itself is handled.
        LevelMeters::Values values = Filled(peakMeter2 ? 0 : -48);
        // For S/PDIF In right, strip 5 maps to channel 9 and the index is 9 * 2 + 2 - 1 = 19.
        values[static_cast<std::size_t>(ChannelOfStrip(strip) * 2 + side - 1)] = value;
        meters.SetValues(values, peakMeter2);
        QImage page = Page();
        {
            QPainter painter(&page);
            meters.PaintMixerMeters(painter, 0);
        }
        // Each bitmap keeps its own rows: with 58 rows lit, rows 0 to 58 come from the unlit
        // picture and rows 59 to 116 from the lit one, which start on the page at 310 - 58 = 252.
        // A lit part copied from the top of its bitmap would fail here.
        const int unlitRows = kMeterLength - lit;
        if (unlitRows > 0) {
            const QRect part(0, 0, width, unlitRows);
            QVERIFY(Differ(unlit, litBitmap, part));
            QVERIFY(Shows(page, {x, kMeterTop}, unlit, part));
        }
        if (lit > 0) {
            const QRect part(0, unlitRows, width, lit);
            QVERIFY(Differ(unlit, litBitmap, part));
            QVERIFY(Shows(page, {x, kMeterBottom - lit}, litBitmap, part));
        }
        QVERIFY(Untouched(page, QRect(x, kMeterTop - 1, width, 1)));
        QVERIFY(Untouched(page, QRect(x, kMeterBottom, width, 1)));
    }

    void mixerStripsByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("strips");
        QTest::newRow("full") << 0 << 10;
        QTest::newRow("ADAT") << 3 << 10;
        QTest::newRow("kind 2") << 2 << 7;
        QTest::newRow("kind 4") << 4 << 7;
        QTest::newRow("kind 6") << 6 << 8;
    }
    void mixerStripsByEdition()
    {
        QFETCH(int, kind);
        QFETCH(int, strips);
        std::vector<QRect> rects;
        for (int bar = 0; bar < LevelMeters::BarCount(LevelMeters::Page::Mixer, kind); ++bar)
            rects.push_back(LevelMeters::BarRect(LevelMeters::Page::Mixer, kind, bar));
        // Two master bars come first, then a left and a right bar for each strip. Seven strips
        // make 16 bars, and the last one starts at x 115 + 53 * 6 = 433.
        QCOMPARE(rects.size(), std::size_t(2 + 2 * strips));
        QCOMPARE(rects.front(), QRect(30, kMeterTop, 10, kMeterLength));
        QCOMPARE(rects.back(), QRect(115 + 53 * (strips - 1), kMeterTop, 5, kMeterLength));

        LevelMeters meters;
        meters.SetValues(Filled(-20), false);
        QImage page = Page();
        {
            QPainter painter(&page);
            meters.PaintMixerMeters(painter, kind);
        }
        for (const QRect& rect : rects)
            QVERIFY(!Untouched(page, rect));
        // The area is 10 pixels wide so that it covers both bars of the first strip the edition
        // does not have; with 7 strips it starts at x 481.
        if (strips < 10)
            QVERIFY(Untouched(page, QRect(110 + 53 * strips, kMeterTop, 10, kMeterLength)));
    }

    void routingBarIsLitFromTheLeft_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("value");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("length");
        // A bar lit over its whole length has a picture of its own, so three bitmaps are needed
        // here where the mixer bars need two.
        QTest::addColumn<QList<int>>("bitmaps"); // unlit, lit, full
        QTest::addColumn<int>("lit");
        // clang-format off
        QTest::newRow("master left, 0 dB") << 0 << 10 << 1 << 0 << QPoint(244, 118) << 60 << QList<int>{196, 197, 423} << 60;
        QTest::newRow("Wave1 right, -24 dB") << 0 << 0 << 2 << -24 << QPoint(244, 197) << 60 << QList<int>{242, 241, 416} << 30;
        QTest::newRow("Input4 left, -47 dB") << 0 << 8 << 1 << -47 << QPoint(244, 278) << 60 << QList<int>{218, 217, 410} << 1;
        QTest::newRow("S/PDIF Out left, above range") << 0 << 4 << 1 << 12 << QPoint(244, 157) << 60 << QList<int>{208, 209, 420} << 60;
        QTest::newRow("ADAT, Input1 right") << 3 << 5 << 2 << -36 << QPoint(244, 182) << 60 << QList<int>{228, 227, 399} << 15;
        QTest::newRow("kind 4, Wave1 left moved") << 4 << 0 << 1 << -12 << QPoint(244, 183) << 60 << QList<int>{244, 243, 417} << 45;
        QTest::newRow("kind 4, Wave4 right, silence") << 4 << 3 << 2 << -48 << QPoint(244, 291) << 60 << QList<int>{230, 229, 414} << 0;
        // Bars of kind 6 differ in length from row to row. Here 42 * 112 / 48 gives 98 exactly,
        // while -30 on the bar of 84 gives 31.5 and is cut to 31.
        QTest::newRow("kind 6, master right") << 6 << 10 << 2 << -6 << QPoint(558, 153) << 112 << QList<int>{469, 471, 473} << 98;
        QTest::newRow("kind 6, Input1 left") << 6 << 5 << 1 << -30 << QPoint(202, 337) << 84 << QList<int>{486, 488, 490} << 31;
        QTest::newRow("kind 6, S/PDIF In right, full") << 6 << 9 << 2 << 0 << QPoint(313, 343) << 57 << QList<int>{475, 477, 479} << 57;
        QTest::newRow("kind 6, Input2 left, below range") << 6 << 6 << 1 << -60 << QPoint(558, 293) << 112 << QList<int>{492, 494, 496} << 0;
        // clang-format on
    }
    void routingBarIsLitFromTheLeft()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        QFETCH(int, side);
        QFETCH(int, value);
        QFETCH(QPoint, at);
        QFETCH(int, length);
        QFETCH(QList<int>, bitmaps);
        QFETCH(int, lit);
        const QImage unlit = controls::LoadBitmapResource(bitmaps[0]);
        const QImage litBitmap = controls::LoadBitmapResource(bitmaps[1]);
        const QImage full = controls::LoadBitmapResource(bitmaps[2]);
        for (const QImage* bitmap : {&unlit, &litBitmap, &full})
            QCOMPARE(bitmap->size(), QSize(length, 6));

        LevelMeters meters;
        LevelMeters::Values values = Filled(-48);
        // The channel column holds the channel itself, not a strip, so it goes into the index
        // without ChannelOfStrip.
        values[static_cast<std::size_t>(channel * 2 + side - 1)] = value;
        meters.SetValues(values, false);
        QImage page = Page();
        {
            QPainter painter(&page);
            meters.PaintRoutingMeters(painter, kind);
        }
        // At full length the third bitmap has to appear instead of the lit one. Differ proves
        // first that the two pictures can be told apart, otherwise painting the wrong one would
        // pass.
        if (lit == length) {
            QVERIFY(Differ(full, litBitmap, full.rect()));
            QVERIFY(Shows(page, at, full, full.rect()));
        } else {
            if (lit > 0) {
                const QRect part(0, 0, lit, 6);
                QVERIFY(Differ(unlit, litBitmap, part));
                QVERIFY(Shows(page, at, litBitmap, part));
            }
            const QRect part(lit, 0, length - lit, 6);
            QVERIFY(Differ(unlit, litBitmap, part));
            QVERIFY(Shows(page, at + QPoint(lit, 0), unlit, part));
        }
        // The column just right of the bar must keep the marker, which catches a bar painted one
        // pixel too long.
        QVERIFY(Untouched(page, QRect(at.x() + length, at.y(), 1, 6)));
    }

    void routingRowsByLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rects");
        QTest::addColumn<int>("spdifInRow"); // y of the general layout's S/PDIF In row
        QTest::addColumn<bool>("drawn");
        QTest::newRow("general") << 0 << 22 << 142 << true;
        QTest::newRow("ADAT") << 3 << 22 << 142 << true;
        QTest::newRow("kind 4 leaves the row out") << 4 << 12 << 142 << false;
        // The 20 rectangles are 18 bars and the two lamps; BarCount does not include the lamps, so
        // the test adds them itself.
        QTest::newRow("kind 6, with the lamps") << 6 << 20 << 142 << false;
    }
    void routingRowsByLayout()
    {
        QFETCH(int, kind);
        QFETCH(int, rects);
        QFETCH(int, spdifInRow);
        QFETCH(bool, drawn);
        LevelMeters meters;
        // A tick's first values ask for every bar and for the lamps that light.
        const QRegion asked = meters.Update(Filled(-20), false, LevelMeters::Page::Routing, kind);
        std::vector<QRect> shown;
        for (int bar = 0; bar < LevelMeters::BarCount(LevelMeters::Page::Routing, kind); ++bar)
            shown.push_back(LevelMeters::BarRect(LevelMeters::Page::Routing, kind, bar));
        if (kind == 6)
            shown.insert(shown.end(), {LevelMeters::LampRect(0), LevelMeters::LampRect(1)});
        QCOMPARE(shown.size(), std::size_t(rects));
        QRegion all;
        for (const QRect& rect : shown)
            all += rect;
        // The regions are compared as areas, so the order in which the rectangles were joined does
        // not matter. A bar missing from the request, or a stray pixel in it, makes them unequal.
        QCOMPARE(asked, all);
        QImage page = Page();
        {
            QPainter painter(&page);
            meters.PaintRoutingMeters(painter, kind);
        }
        QCOMPARE(!Untouched(page, QRect(244, spdifInRow, 60, 6)), drawn);
        for (const QRect& rect : shown)
            QVERIFY(!Untouched(page, rect));
    }

    // Walks one LevelMeters object through a series of ticks. Each step relies on the lamp state
    // the step before it left, so the steps cannot be reordered.
    void activityLampsChangeOnlyWithTheirValue()
    {
        const QImage dark = controls::LoadBitmapResource(559);
        const QImage lit = controls::LoadBitmapResource(560);
        QVERIFY(Differ(dark, lit, dark.rect()));
        const QRect leftLamp(84, 138, 10, 10);
        const QRect rightLamp(40, 138, 10, 10);
        LevelMeters meters;
        LevelMeters::Values values = Filled(-48);
        const auto paint = [&meters](int kind) {
            QImage page = Page();
            QPainter painter(&page);
            meters.PaintRoutingMeters(painter, kind);
            painter.end();
            return page;
        };
        // Captures values by reference, so each call sends whatever the test has last written to
        // entries 22 and 23, the left and the right lamp.
        const auto tick = [&] {
            return meters.Update(values, false, LevelMeters::Page::Routing, 6);
        };

        // Both lamps last showed 0: a 0 on the right shows nothing there yet.
        values[22] = -48;
        values[23] = 0;
        QVERIFY(tick().contains(leftLamp));
        QImage page = paint(6);
        QVERIFY(Shows(page, leftLamp.topLeft(), dark, dark.rect()));
        QVERIFY(Untouched(page, rightLamp));

        values[23] = -30;
        QRegion asked = tick();
        QVERIFY(!asked.intersects(leftLamp));
        QVERIFY(asked.contains(rightLamp));
        // Every paint shows each lamp's picture whole, changed or not.
        page = paint(6);
        QVERIFY(Shows(page, leftLamp.topLeft(), dark, dark.rect()));
        QVERIFY(Shows(page, rightLamp.topLeft(), lit, lit.rect()));
        // The same values a second time: the right lamp was already reported as changed, so it is
        // not asked for again.
        QVERIFY(!tick().intersects(rightLamp));

        // Any value but silence lights the lamp: -29 shows the same picture.
        values[22] = -10;
        values[23] = -29;
        asked = tick();
        QVERIFY(asked.contains(leftLamp));
        QVERIFY(!asked.intersects(rightLamp));
        page = paint(6);
        QVERIFY(Shows(page, leftLamp.topLeft(), lit, lit.rect()));
        QVERIFY(Shows(page, rightLamp.topLeft(), lit, lit.rect()));

        // Only card kind 6 has the lamps.
        QVERIFY(Untouched(paint(0), leftLamp));
        QVERIFY(!meters.Update(values, false, LevelMeters::Page::Routing, 0).intersects(leftLamp));
    }

    // A tick asks for exactly the bars whose lit length changed, each whole.
    void aTickAsksForTheBarsThatChanged_data()
    {
        QTest::addColumn<bool>("routing");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("peakMeter2");
        QTest::newRow("mixer master, rising") << false << 0 << 0 << -40 << -3 << false;
        QTest::newRow("mixer strip, falling") << false << 0 << 7 << -2 << -30 << false;
        QTest::newRow("mixer, from silence") << false << 0 << 3 << -48 << -20 << false;
        QTest::newRow("mixer, range 144") << false << 0 << 5 << 40 << 200 << true;
        // One step of 1 dB is enough to move a mixer bar: 23 * 117 / 48 gives 56 rows and 22 * 117
        // / 48 gives 53.
        QTest::newRow("mixer, kind 6") << false << 6 << 9 << -25 << -26 << false;
        QTest::newRow("routing, to full") << true << 0 << 1 << -20 << 0 << false;
        QTest::newRow("routing, from full") << true << 0 << 1 << 0 << -20 << false;
        QTest::newRow("routing, kind 6") << true << 6 << 14 << -30 << -8 << false;
        QTest::newRow("routing, kind 4") << true << 4 << 2 << -9 << -40 << false;
    }
    void aTickAsksForTheBarsThatChanged()
    {
        QFETCH(bool, routing);
        QFETCH(int, kind);
        QFETCH(int, bar);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, peakMeter2);
        const LevelMeters::Page page =
            routing ? LevelMeters::Page::Routing : LevelMeters::Page::Mixer;
        // Every value quiet but the ones of the bar's channel and side.
        LevelMeters probe;
        LevelMeters::Values before = Filled(peakMeter2 ? 0 : -48);
        // Finds which entry drives the bar by raising one entry at a time to the top of the scale
        // until the bar lights. The test thus needs no copy of the mapping from bars to values;
        // index stays -1 if no entry lights it.
        int index = -1;
        for (std::size_t i = 0; i < before.size() && index < 0; ++i) {
            LevelMeters::Values one = before;
            one[i] = peakMeter2 ? 255 : 0;
            probe.SetValues(one, peakMeter2);
            if (probe.BarLit(page, kind, bar) > 0)
                index = static_cast<int>(i);
        }
        QVERIFY(index >= 0);
        before[static_cast<std::size_t>(index)] = from;
        LevelMeters::Values after = before;
        after[static_cast<std::size_t>(index)] = to;

        LevelMeters meters;
        // The first Update only sets the state to compare with. The second, with equal values,
        // must ask for nothing, and the third must ask for the one bar.
        meters.Update(before, peakMeter2, page, kind);
        // Has to be read before the values change, because BarLit answers for the values stored
        // last.
        const int fromLit = meters.BarLit(page, kind, bar);
        QCOMPARE(meters.Update(before, peakMeter2, page, kind), QRegion());
        // The channel's side drives that bar alone.
        QCOMPARE(meters.Update(after, peakMeter2, page, kind),
                 QRegion(LevelMeters::BarRect(page, kind, bar)));
        QVERIFY(meters.BarLit(page, kind, bar) != fromLit);
    }

    // Clear has to drop the stored values, not set them to silence: silent bars would still paint
    // their unlit bitmaps and the page would not stay untouched.
    void nothingIsDrawnWithoutValues()
    {
        LevelMeters meters;
        QVERIFY(!meters.HasValues());
        meters.SetValues(Filled(-10), false);
        QVERIFY(meters.HasValues());
        meters.Clear();
        QVERIFY(!meters.HasValues());
        QImage page = Page();
        {
            QPainter painter(&page);
            meters.PaintMixerMeters(painter, 0);
            meters.PaintRoutingMeters(painter, 6);
        }
        QVERIFY(Untouched(page, page.rect()));
    }
};

QTEST_MAIN(TestLevelMeters)
#include "TestLevelMeters.moc"
