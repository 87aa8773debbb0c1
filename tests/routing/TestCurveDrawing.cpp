// Curves drawn: in the profile's colours, exactly the pixels of their
// strips, leaning by their direction; the curve list's ids and drawing.
#include "routing/ConnectionLines.h"
#include "tests/routing/LineFixture.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QTest>

using linetest::DrawnCurve;
using linetest::kPaper;
using linetest::Paper;
using routing::CurveItem;
using routing::CurveList;

namespace {

// Edge is kept apart so that drawFillsExactlyTheStrips can demand ink for Inside and paper for
// Outside, yet accept either on an outline.
enum class Place
{
    Outside,
    Edge,
    Inside
};

// Where a pixel's point lies against one strip: a pixel belongs to a filled
// polygon when its point lies inside; a point on the outline may go either way.
Place PlaceIn(const QPolygon& strip, QPoint p)
{
    // The signs of the point's cross products with the sides are counted. In a convex polygon such
    // as a strip, a point inside has the same sign for all sides, whichever way round the corners
    // run. For the strip (0, 0), (10, 0), (12, -2), (2, -2) the point (5, -1) gives -10, -12, -10
    // and -8, so it is Inside.
    int positive = 0;
    int negative = 0;
    int zero = 0;
    for (int i = 0; i < strip.size(); ++i) {
        const QPoint a = strip[i];
        const QPoint b = strip[(i + 1) % strip.size()];
        // The factor is widened before the multiplication, so the product is formed in 64 bits and
        // not in int.
        const long long cross = static_cast<long long>(b.x() - a.x()) * (p.y() - a.y()) -
                                static_cast<long long>(b.y() - a.y()) * (p.x() - a.x());
        if (cross > 0)
            ++positive;
        else if (cross < 0)
            ++negative;
        else
            ++zero;
    }
    // Mixed signs have to be tested before zeros: a point on the extension of a side, beyond its
    // ends, gives a zero too but lies outside.
    if (positive > 0 && negative > 0)
        return Place::Outside;
    return zero > 0 ? Place::Edge : Place::Inside;
}

// Inside one strip settles the matter at once. Edge is only remembered, because a point on the
// outline of one strip can still lie inside a later one.
Place PlaceInStrips(const std::array<QPolygon, 16>& strips, QPoint p)
{
    Place place = Place::Outside;
    for (const QPolygon& strip : strips) {
        const Place here = PlaceIn(strip, p);
        if (here == Place::Inside)
            return here;
        if (here == Place::Edge)
            place = here;
    }
    return place;
}

// Both ends of the range count. The comparison includes alpha, so the colour has to be opaque, as
// qRgb makes it.
QList<int> ColouredInRow(const QImage& image, int y, int fromX, int toX, QRgb colour)
{
    QList<int> xs;
    for (int x = fromX; x <= toX; ++x) {
        if (image.pixel(x, y) == colour)
            xs << x;
    }
    return xs;
}

} // namespace

// Each function ending in _data supplies the rows for the test of the same name, which runs once
// for each row. The drawing tests compare pixels with the geometry of CurveStrips or with fixed
// numbers; the list tests rely on DrawnCurve as the picture of one curve.
class TestCurveDrawing : public QObject
{
    Q_OBJECT

private slots:
    void profileColoursAreBlueGreenRed_data()
    {
        QTest::addColumn<uint>("profile");
        QTest::addColumn<QColor>("colour");
        // Red is in the lowest byte, then green, then blue: 2124031 = 32 * 65536 + 104 * 256 + 255
        // gives red 255, green 104, blue 32.
        QTest::newRow("red") << 255u << QColor(255, 0, 0);
        QTest::newRow("Output lines") << 35723u << QColor(139, 139, 0);
        QTest::newRow("S/PDIF In") << 55295u << QColor(255, 215, 0);
        QTest::newRow("Input 1/2") << 12614523u << QColor(123, 123, 192);
        QTest::newRow("S/PDIF Out") << 2124031u << QColor(255, 104, 32);
    }

    void profileColoursAreBlueGreenRed()
    {
        QFETCH(uint, profile);
        QFETCH(QColor, colour);
        QCOMPARE(routing::ColourFromProfile(profile), colour);
        QCOMPARE(routing::ProfileFromColour(colour), profile);
    }

    // The low three bytes are those of 55295 above. Only reading is checked, since the top byte is
    // lost and the number could not come back.
    void theTopByteIsNotPartOfTheColour()
    {
        QCOMPARE(routing::ColourFromProfile(0xFF00D7FFu), QColor(255, 215, 0));
    }

    void drawFillsExactlyTheStrips_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<uint>("colour");
        QTest::newRow("level") << QPoint(100, 200) << QPoint(240, 200) << 2124031u;
        QTest::newRow("one above the other") << QPoint(100, 50) << QPoint(100, 150) << 35723u;
        QTest::newRow("one below the other") << QPoint(100, 150) << QPoint(100, 50) << 139u;
        QTest::newRow("right end lower") << QPoint(10, 20) << QPoint(380, 90) << 3329330u;
        QTest::newRow("right end higher") << QPoint(10, 290) << QPoint(200, 20) << 13688896u;
        QTest::newRow("steep and short") << QPoint(200, 100) << QPoint(203, 160) << 10025880u;
        QTest::newRow("jack outside the window") << QPoint(-20, 0) << QPoint(300, 250) << 55295u;
        // A row must leave part of its curve on the paper, since the test fails when it meets no
        // inside pixel. Curves wholly off it belong in aCurveOffTheSurfaceDrawsNothing.
        QTest::newRow("curve below the window") << QPoint(50, 350) << QPoint(350, 380) << 255u;
    }

    // Every pixel of the paper is classified by geometry alone and then compared with the picture,
    // so ink that is missing and ink that is too much both fail.
    void drawFillsExactlyTheStrips()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(uint, colour);
        const QImage image = DrawnCurve(start, end, colour);
        const QRgb ink = routing::ColourFromProfile(colour).rgb();
        const auto strips = routing::CurveStrips(start, end);
        // A box around all strips, two pixels wider on each side. Pixels beyond it count as
        // Outside without testing sixteen strips each. It starts as a null rectangle, which a
        // union ignores.
        QRect near;
        for (const QPolygon& strip : strips)
            near |= strip.boundingRect().adjusted(-2, -2, 2, 2);
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const Place place =
                    near.contains(x, y) ? PlaceInStrips(strips, QPoint(x, y)) : Place::Outside;
                if (place == Place::Inside) {
                    ++inside;
                    QVERIFY2(pixel == ink, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                } else if (place == Place::Outside) {
                    QVERIFY2(pixel == kPaper, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                } else {
                    QVERIFY(pixel == ink || pixel == kPaper);
                }
            }
        }
        // Without this, a curve that missed the paper would pass on blank pixels alone.
        QVERIFY(inside > 0);
    }

    // The pixels found row by row are those the region of the polygon holds:
    // every strip a segment of up to 40 pixels either way can give, the
    // strips of curves across the page, and polygons of any shape.
    void polygonPixelsAreTheRegionsPixels_data()
    {
        QTest::addColumn<QList<QPolygon>>("polygons");
        QList<QPolygon> strips;
        // 81 by 81 segments with both leans make 13122 strips. The segment of length zero is among
        // them, so strips without area are covered as well.
        for (int dx = -40; dx <= 40; ++dx)
            for (int dy = -40; dy <= 40; ++dy)
                for (const int lean : {-2, 2}) {
                    const QPoint q0(7, -3);
                    const QPoint q1 = q0 + QPoint(dx, dy);
                    strips << QPolygon({q0, q1, q1 + QPoint(lean, -2), q0 + QPoint(lean, -2)});
                }
        QTest::newRow("every short strip") << strips;
        QList<QPolygon> curves;
        // 11 by 8 end points with 16 strips each give 1408 polygons.
        for (int x = -30; x <= 700; x += 73)
            for (int y = -20; y <= 420; y += 61)
                for (const QPolygon& strip : routing::CurveStrips(QPoint(129, 305), QPoint(x, y)))
                    curves << strip;
        QTest::newRow("strips of curves") << curves;
        QList<QPolygon> shapes;
        // The seed is fixed, so a failing polygon turns up again in the next run. Polygons get 3
        // to 8 corners with coordinates from -60 to 60, and their sides may cross.
        QRandomGenerator random(7);
        for (int i = 0; i < 3000; ++i) {
            QPolygon polygon;
            for (int k = 3 + random.bounded(6); k > 0; --k)
                polygon << QPoint(random.bounded(-60, 61), random.bounded(-60, 61));
            shapes << polygon;
        }
        shapes << QPolygon({QPoint(1, 1), QPoint(9, 1), QPoint(9, 1)}) // no area
               << QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)});
        QTest::newRow("any shape") << shapes;
    }

    // QRegion serves as the reference. The rows are united into a region of their own, so the test
    // is about which pixels are covered and does not notice a pixel that is listed twice.
    void polygonPixelsAreTheRegionsPixels()
    {
        QFETCH(QList<QPolygon>, polygons);
        for (const QPolygon& polygon : polygons) {
            std::vector<QRect> rows;
            routing::AddPolygonPixels(polygon, rows);
            QRegion pixels;
            for (const QRect& row : rows)
                pixels += row;
            // The exclusive or holds pixels found in only one of the two regions, so it is empty
            // only when they agree. Winding fill matters for crossing sides: the odd-even rule
            // would leave holes where a shape overlaps itself.
            QVERIFY2((pixels ^ QRegion(polygon, Qt::WindingFill)).isEmpty(),
                     qPrintable(QStringLiteral("%1 points from (%2, %3)")
                                    .arg(polygon.size())
                                    .arg(polygon.first().x())
                                    .arg(polygon.first().y())));
        }
    }

    // For the rising case the strip at y 60 has the corners (100, 76), (100, 50), (98, 48) and
    // (98, 74). It spans x 98 to 100, and the right outline is not filled, which leaves 98 and 99.
    void stripsLeanByTheirDirection_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QList<int>>("coloured");
        // Both curves pass x 100 at y 60, one on its way up, one on its way down.
        QTest::newRow("rising, left of the segment")
            << QPoint(100, 50) << QPoint(100, 150) << QList<int>{98, 99};
        QTest::newRow("falling, right of the segment")
            << QPoint(100, 150) << QPoint(100, 50) << QList<int>{100, 101};
    }

    void stripsLeanByTheirDirection()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QList<int>, coloured);
        const QImage image = DrawnCurve(start, end, 255);
        // The row is read ten pixels to either side of the curve, so stray ink beside the two
        // expected pixels would show up in the list.
        QCOMPARE(ColouredInRow(image, 60, 90, 110, qRgb(255, 0, 0)), coloured);
    }

    void theLowestPointHasNothingBelowIt()
    {
        // Q8 = (168.875, 215) is the lowest point of the level curve.
        const QImage image = DrawnCurve(QPoint(100, 200), QPoint(240, 200), 255);
        // The two strips that meet at (168, 215) cover rows 213 and 214 in this column. Row 215
        // holds just their common corner, and row 211 is already above both.
        QCOMPARE(image.pixel(168, 214), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(168, 215), kPaper);
        QCOMPARE(image.pixel(168, 216), kPaper);
        QCOMPARE(image.pixel(168, 211), kPaper);
    }

    void aCurveOffTheSurfaceDrawsNothing()
    {
        // The curve sags 400 / 7 + 100 / 2 = 107 below its lower end, to control points at y -193,
        // so all of it stays above the paper.
        const QImage image = DrawnCurve(QPoint(-500, -400), QPoint(-100, -300), 255);
        QCOMPARE(image, Paper());
    }

    void equalPointsAddNothing()
    {
        QImage image = Paper();
        QPainter painter(&image);
        CurveList list;
        // Add returns the new id. Ids start at 1, so 0 can stand for nothing added.
        QCOMPARE(list.Add(QPoint(40, 40), QPoint(40, 40), &painter), 0);
        QVERIFY(list.Items().empty());
        QCOMPARE(list.Remove(0), 0);
        painter.end();
        QCOMPARE(image, Paper());
        // The id that was not used is still the next one.
        QCOMPARE(list.Add(QPoint(40, 40), QPoint(90, 40), nullptr), 1);
    }

    // Add returns an id but Remove returns how many items are left. Removing 2 again, 0 or 99
    // therefore gives 2 each time and changes nothing.
    void idsCountFromOneAndAreNotReused()
    {
        CurveList list;
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(10, 0), nullptr), 1);
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(20, 0), nullptr), 2);
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(30, 0), nullptr), 3);
        QCOMPARE(list.Remove(2), 2);
        QCOMPARE(list.Remove(2), 2);
        QCOMPARE(list.Remove(0), 2);
        QCOMPARE(list.Remove(99), 2);
        // The next id is 4 although only two items are left, so ids do not follow the size of the
        // list.
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(40, 0), nullptr), 4);
        QList<int> ids;
        for (const CurveItem& item : list.Items()) {
            ids << item.id;
            QVERIFY(item.visible);
        }
        QCOMPARE(ids, (QList<int>{1, 3, 4}));
        QCOMPARE(list.Find(3)->end, QPoint(30, 0));
        QVERIFY(!list.Find(2));
        QCOMPARE(list.Remove(1), 2);
        QCOMPARE(list.Remove(3), 1);
        QCOMPARE(list.Remove(4), 0);
    }

    void addDrawsTheNewCurveAtOnceInRed()
    {
        const QPoint start(100, 200);
        const QPoint end(240, 200);
        QImage image = Paper();
        QPainter painter(&image);
        CurveList list;
        QCOMPARE(list.Add(start, end, &painter), 1);
        painter.end();
        QCOMPARE(image, DrawnCurve(start, end, 255));
        // If nothing were drawn at all, both pictures would be blank and equal; this rules that
        // out.
        QVERIFY(image != Paper());
    }

    void drawAllDrawsTheVisibleItemsInRed()
    {
        const QPoint shownStart(20, 60);
        const QPoint shownEnd(180, 60);
        const QPoint hiddenStart(220, 300);
        const QPoint hiddenEnd(380, 300);
        CurveList list;
        list.Add(shownStart, shownEnd, nullptr);
        const int hidden = list.Add(hiddenStart, hiddenEnd, nullptr);
        // Find gives access to the stored item itself, so clearing the flag here is what DrawAll
        // sees. The two curves lie side by side, so a hidden one that was drawn would not be
        // covered by the other.
        list.Find(hidden)->visible = false;
        QImage image = Paper();
        {
            // The inner scope ends the painter before the image is compared.
            QPainter painter(&image);
            list.DrawAll(painter);
        }
        QCOMPARE(image, DrawnCurve(shownStart, shownEnd, 255));
        QVERIFY(image != Paper());
    }
};

// The Q_OBJECT class is defined in a source file, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(TestCurveDrawing)
#include "TestCurveDrawing.moc"
