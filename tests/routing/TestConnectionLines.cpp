/*
 * Tests the connection lines of the routing page: their colours, the geometry of the curves, the
 * pixels they fill, the straight lines and the list that keeps the curves. A curve goes through
 * stages that are tested in turn: ShapeOfCurve picks the left end and two control points,
 * CurvePoints gives 17 points on the cubic, CurveStrips turns neighbouring points into 16 narrow
 * quadrilaterals, and Draw fills these. The drawing tests take their expected pixels from the
 * earlier stages, so when several tests fail, start with the first. They paint on white images and
 * compare exact colours, so antialiasing would make them fail.
 */
#include "routing/ConnectionLines.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QTest>
#include <cmath>

using routing::CurveItem;
using routing::CurveList;

namespace {

const QRgb kPaper = qRgb(255, 255, 255);

QImage Paper(int width = 400, int height = 400)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

QImage DrawnCurve(QPoint start, QPoint end, uint32_t colour, QSize size = QSize(400, 400))
{
    QImage image = Paper(size.width(), size.height());
    QPainter painter(&image);
    CurveItem(1, start, end).Draw(painter, colour);
    return image;
}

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
    // The sign of the cross product tells on which side of an edge the point lies. Inside a convex
    // polygon the signs agree, whichever way round the corners run, so mixed signs mean outside.
    // For the strip (161, 214), (168, 215), (170, 213), (163, 212) and the point (165, 213) the
    // products are -11, -10, -5 and -6, so it is inside. The corner (168, 215) gives two zeros and
    // no mixed signs, so it is on the edge.
    int positive = 0;
    int negative = 0;
    int zero = 0;
    for (int i = 0; i < strip.size(); ++i) {
        const QPoint a = strip[i];
        const QPoint b = strip[(i + 1) % strip.size()];
        const long long cross = static_cast<long long>(b.x() - a.x()) * (p.y() - a.y()) -
                                static_cast<long long>(b.y() - a.y()) * (p.x() - a.x());
        if (cross > 0)
            ++positive;
        else if (cross < 0)
            ++negative;
        else
            ++zero;
    }
    // Checked before the zeros: a point on the line through an edge but beyond its ends gives a
    // zero and also mixed signs, and it lies outside.
    if (positive > 0 && negative > 0)
        return Place::Outside;
    return zero > 0 ? Place::Edge : Place::Inside;
}

Place PlaceInStrips(const std::array<QPolygon, 16>& strips, QPoint p)
{
    Place place = Place::Outside;
    // Neighbouring strips meet at a segment end and can overlap, so an edge result is only
    // remembered while a later strip may still hold the point inside.
    for (const QPolygon& strip : strips) {
        const Place here = PlaceIn(strip, p);
        if (here == Place::Inside)
            return here;
        if (here == Place::Edge)
            place = here;
    }
    return place;
}

QPoint Truncated(const QPointF& p)
{
    // The cast drops the fraction toward zero, so 161.97 becomes 161; QPointF::toPoint() would
    // round it to 162 and give other corners.
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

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

class TestConnectionLines : public QObject
{
    Q_OBJECT

private slots:
    void profileColoursAreBlueGreenRed_data()
    {
        QTest::addColumn<uint>("profile");
        QTest::addColumn<QColor>("colour");
        // The lowest byte is red, the next green and the third blue. 12614523 is 0xC07B7B, so blue
        // is 192 and green and red are both 123.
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

    void theTopByteIsNotPartOfTheColour()
    {
        // The value is the S/PDIF In colour, 55295 or 0xD7FF, with its top byte set.
        QCOMPARE(routing::ColourFromProfile(0xFF00D7FFu), QColor(255, 215, 0));
    }

    void shapeOfTheCurve_data()
    {
        // The expected numbers follow from h and v, the distances across and down, in whole-number
        // division: l = v / 2 + h / 7, m = h / 2 + l / 10 and n = h / 2 - l / 4. When b is lower
        // than a, p1 and p2 lie at x = b.x - m and b.x - n; otherwise they lie at a.x + n and a.x
        // + m.
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("n");
        QTest::addColumn<QPoint>("p1");
        QTest::addColumn<QPoint>("p2");
        // Same height, 140 apart: the sag is a seventh of the distance.
        QTest::newRow("level") << QPoint(100, 200) << QPoint(240, 200) << QPoint(100, 200) << 20
                               << 72 << 65 << QPoint(165, 220) << QPoint(172, 220);
        QTest::newRow("level, drawn leftwards")
            << QPoint(240, 200) << QPoint(100, 200) << QPoint(100, 200) << 20 << 72 << 65
            << QPoint(165, 220) << QPoint(172, 220);
        // h = 0: l = v / 2, m = l / 10, n = -(l / 4); the end counts as the left point.
        QTest::newRow("one above the other, end below")
            << QPoint(100, 50) << QPoint(100, 150) << QPoint(100, 150) << 50 << 5 << -12
            << QPoint(88, 200) << QPoint(105, 200);
        QTest::newRow("one above the other, end above")
            << QPoint(100, 150) << QPoint(100, 50) << QPoint(100, 50) << 50 << 5 << -12
            << QPoint(95, 200) << QPoint(112, 200);
        // h and v are both 70: l = 35 + 10 = 45, m = 35 + 4 = 39 and n = 35 - 11 = 24. The right
        // end is the lower one, so p1.x = 80 - 39 = 41 and p2.x = 80 - 24 = 56.
        QTest::newRow("right end lower") << QPoint(10, 20) << QPoint(80, 90) << QPoint(10, 20) << 45
                                         << 39 << 24 << QPoint(41, 135) << QPoint(56, 135);
        QTest::newRow("right end higher") << QPoint(10, 90) << QPoint(80, 20) << QPoint(10, 90)
                                          << 45 << 39 << 24 << QPoint(34, 135) << QPoint(49, 135);
        // Each division truncates by itself: 7 / 2 + 13 / 7 is 3 + 1 = 4, while 3.5 + 1.86
        // truncated at the end would give 5.
        QTest::newRow("divisions truncate") << QPoint(0, 0) << QPoint(13, 7) << QPoint(0, 0) << 4
                                            << 6 << 5 << QPoint(7, 11) << QPoint(8, 11);
        QTest::newRow("from left of the window")
            << QPoint(-20, 0) << QPoint(300, 250) << QPoint(-20, 0) << 170 << 177 << 118
            << QPoint(123, 420) << QPoint(182, 420);
    }
    void shapeOfTheCurve()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QPoint, a);
        QFETCH(int, l);
        QFETCH(int, m);
        QFETCH(int, n);
        QFETCH(QPoint, p1);
        QFETCH(QPoint, p2);
        const routing::CurveShape shape = routing::ShapeOfCurve(start, end);
        QCOMPARE(shape.a, a);
        QCOMPARE(shape.b, a == start ? end : start);
        QCOMPARE(shape.l, l);
        QCOMPARE(shape.m, m);
        QCOMPARE(shape.n, n);
        QCOMPARE(shape.p1, p1);
        QCOMPARE(shape.p2, p2);
        // Both control points hang l below the lower end.
        QCOMPARE(p1.y(), std::max(start.y(), end.y()) + l);
        QCOMPARE(p2.y(), p1.y());
    }

    void curvePointsAtSixteenths_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QPointF>("point");
        // (100, 200) to (240, 200), control points (165, 220) and (172, 220);
        // the weights at t = k / 16 are multiples of 1/4096.
        QTest::newRow("Q0 is the left end") << 0 << QPointF(100, 200);
        // At t = 1/16 the four weights are 3375, 675, 45 and 1 over 4096, so x is (3375 * 100 +
        // 675 * 165 + 45 * 172 + 240) / 4096 = 456855 / 4096.
        QTest::newRow("Q1") << 1 << QPointF(456855.0 / 4096, 833600.0 / 4096);
        QTest::newRow("Q7") << 7 << QPointF(663441.0 / 4096, 879680.0 / 4096);
        QTest::newRow("Q8, half way") << 8 << QPointF(1351.0 / 8, 215);
        QTest::newRow("Q15") << 15 << QPointF(933625.0 / 4096, 833600.0 / 4096);
        QTest::newRow("Q16 is the right end") << 16 << QPointF(240, 200);
    }
    void curvePointsAtSixteenths()
    {
        QFETCH(int, k);
        QFETCH(QPointF, point);
        // The ends are given right to left, yet Q0 must be the left one.
        const auto points = routing::CurvePoints(QPoint(240, 200), QPoint(100, 200));
        QCOMPARE(points.size(), std::size_t{17});
        QCOMPARE(points[static_cast<std::size_t>(k)].x(), point.x());
        QCOMPARE(points[static_cast<std::size_t>(k)].y(), point.y());
    }

    void curvePointsAreSinglePrecisionValues()
    {
        for (const QPointF& p : routing::CurvePoints(QPoint(-20, 0), QPoint(613, 371))) {
            // A value survives the trip through float only if it already was one. QCOMPARE on
            // doubles allows a difference of about one part in 10^12, far finer than the rounding
            // of a float, so points kept in double precision would show up here.
            QCOMPARE(static_cast<double>(static_cast<float>(p.x())), p.x());
            QCOMPARE(static_cast<double>(static_cast<float>(p.y())), p.y());
        }
    }

    void swappingEndsKeepsTheCurve_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("level") << QPoint(100, 200) << QPoint(240, 200);
        QTest::newRow("falling") << QPoint(10, 20) << QPoint(80, 90);
        QTest::newRow("rising") << QPoint(10, 90) << QPoint(80, 20);
        QTest::newRow("one pixel apart") << QPoint(50, 50) << QPoint(51, 300);
    }
    void swappingEndsKeepsTheCurve()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QCOMPARE(routing::CurvePoints(end, start), routing::CurvePoints(start, end));
        QCOMPARE(routing::CurveStrips(end, start), routing::CurveStrips(start, end));
        QCOMPARE(DrawnCurve(end, start, 255), DrawnCurve(start, end, 255));
    }

    void swappingEndsAboveEachOtherMirrorsTheCurve_data()
    {
        QTest::addColumn<QPoint>("upper");
        QTest::addColumn<QPoint>("lower");
        QTest::newRow("100 apart") << QPoint(100, 50) << QPoint(100, 150);
        // l = 7 / 2 = 3, and m and n both come to 0, so this curve has no sideways bend and the
        // two directions differ only in the order of their points.
        QTest::newRow("7 apart") << QPoint(30, 10) << QPoint(30, 17);
    }
    // With equal x neither end is the left one and the second argument counts as a, so swapping
    // the ends reverses the run of the points and flips a sideways bend to the other side.
    void swappingEndsAboveEachOtherMirrorsTheCurve()
    {
        QFETCH(QPoint, upper);
        QFETCH(QPoint, lower);
        const auto down = routing::CurvePoints(upper, lower);
        const auto up = routing::CurvePoints(lower, upper);
        QVERIFY(down != up);
        const double axis = upper.x();
        for (std::size_t k = 0; k < down.size(); ++k) {
            // up runs from the upper end to the lower and down runs the other way, so up is read
            // backwards. For 100 apart the control points have x 88 and 105 in down, 95 and 112 in
            // up, and 2 * 100 - 112 = 88.
            const QPointF& mirrored = up[down.size() - 1 - k];
            QCOMPARE(2 * axis - mirrored.x(), down[k].x());
            QCOMPARE(mirrored.y(), down[k].y());
        }
    }

    void stripsOfKnownSegments_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("k");
        // A strip is the two truncated segment ends, then the same two ends moved by the lean in
        // reverse order, so that the corners run round the outline.
        QTest::addColumn<QPolygon>("strip");
        // Q0 (100, 150), Q1 (98.08, 158.76): falling, leans right.
        QTest::newRow("falling leans right")
            << QPoint(100, 50) << QPoint(100, 150) << 0
            << QPolygon({QPoint(100, 150), QPoint(98, 158), QPoint(100, 156), QPoint(102, 148)});
        // Q15 (100.69, 76.39), Q16 (100, 50): rising, leans left.
        QTest::newRow("rising leans left")
            << QPoint(100, 50) << QPoint(100, 150) << 15
            << QPolygon({QPoint(100, 76), QPoint(100, 50), QPoint(98, 48), QPoint(98, 74)});
        // Q7 (161.97, 214.77), Q8 (168.875, 215).
        QTest::newRow("down to the lowest point")
            << QPoint(100, 200) << QPoint(240, 200) << 7
            << QPolygon({QPoint(161, 214), QPoint(168, 215), QPoint(170, 213), QPoint(163, 212)});
        QTest::newRow("up from the lowest point")
            << QPoint(100, 200) << QPoint(240, 200) << 8
            << QPolygon({QPoint(168, 215), QPoint(175, 214), QPoint(173, 212), QPoint(166, 213)});
        // All points at y 0: level segments lean right.
        QTest::newRow("level leans right")
            << QPoint(0, 0) << QPoint(6, 0) << 15
            << QPolygon({QPoint(5, 0), QPoint(6, 0), QPoint(8, -2), QPoint(7, -2)});
        // Q1 (-47.52, -9.30) truncates toward zero, not down.
        QTest::newRow("negative coordinates truncate toward zero")
            << QPoint(-50, -10) << QPoint(-20, -10) << 0
            << QPolygon({QPoint(-50, -10), QPoint(-47, -9), QPoint(-45, -11), QPoint(-48, -12)});
    }
    void stripsOfKnownSegments()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(int, k);
        QFETCH(QPolygon, strip);
        QCOMPARE(routing::CurveStrips(start, end)[static_cast<std::size_t>(k)], strip);
    }

    void everyStripLiesOnTheUpperSideOfItsSegment()
    {
        const QPoint start(-20, 0);
        const QPoint end(300, 250);
        const auto points = routing::CurvePoints(start, end);
        const auto strips = routing::CurveStrips(start, end);
        QCOMPARE(strips.size(), std::size_t{16});
        for (std::size_t k = 0; k < strips.size(); ++k) {
            const QPoint q0 = Truncated(points[k]);
            const QPoint q1 = Truncated(points[k + 1]);
            const QPolygon& strip = strips[k];
            QCOMPARE(strip.size(), 4);
            QCOMPARE(strip[0], q0);
            QCOMPARE(strip[1], q1);
            const QPoint lean = strip[2] - q1;
            QCOMPARE(strip[3] - q0, lean);
            QCOMPARE(lean.y(), -2);
            // The lean is judged from the truncated points, so a segment that climbs by less than
            // a pixel can count as level and lean right.
            QCOMPARE(lean.x(), q1.y() < q0.y() ? -2 : 2);
        }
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
        // The control points lie at y 437 and the middle of the curve at y 419, below the last row
        // 399, so only the parts towards the ends can show.
        QTest::newRow("curve below the window") << QPoint(50, 350) << QPoint(350, 380) << 255u;
    }
    void drawFillsExactlyTheStrips()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(uint, colour);
        const QImage image = DrawnCurve(start, end, colour);
        const QRgb ink = routing::ColourFromProfile(colour).rgb();
        const auto strips = routing::CurveStrips(start, end);
        // The union of the strips' surroundings spares the slow point test for pixels far away. It
        // starts as a null rectangle, which uniting ignores.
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
                    // Outline pixels depend on the fill rule, so either colour passes, but a
                    // blended one does not.
                    QVERIFY(pixel == ink || pixel == kPaper);
                }
            }
        }
        // Guards against a pass that only means no pixel lay inside a strip.
        QVERIFY(inside > 0);
    }

    // The pixels found row by row are those the region of the polygon holds:
    // every strip a segment of up to 40 pixels either way can give, the
    // strips of curves across the page, and polygons of any shape.
    void polygonPixelsAreTheRegionsPixels_data()
    {
        QTest::addColumn<QList<QPolygon>>("polygons");
        QList<QPolygon> strips;
        // This gives 81 * 81 * 2 = 13122 strips. The offsets include (0, 0) and others in line
        // with the lean, which give strips without area, and starting at y -3 puts rows on both
        // sides of zero.
        for (int dx = -40; dx <= 40; ++dx)
            for (int dy = -40; dy <= 40; ++dy)
                for (const int lean : {-2, 2}) {
                    const QPoint q0(7, -3);
                    const QPoint q1 = q0 + QPoint(dx, dy);
                    strips << QPolygon({q0, q1, q1 + QPoint(lean, -2), q0 + QPoint(lean, -2)});
                }
        QTest::newRow("every short strip") << strips;
        QList<QPolygon> curves;
        for (int x = -30; x <= 700; x += 73)
            for (int y = -20; y <= 420; y += 61)
                for (const QPolygon& strip : routing::CurveStrips(QPoint(129, 305), QPoint(x, y)))
                    curves << strip;
        QTest::newRow("strips of curves") << curves;
        QList<QPolygon> shapes;
        // The fixed seed yields the same polygons on every run. They have 3 to 8 corners with
        // coordinates from -60 to 60, as the upper limit of bounded() is excluded, and they may
        // cross themselves, so the fill rule matters in the comparison.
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
    void polygonPixelsAreTheRegionsPixels()
    {
        QFETCH(QList<QPolygon>, polygons);
        for (const QPolygon& polygon : polygons) {
            std::vector<QRect> rows;
            routing::AddPolygonPixels(polygon, rows);
            QRegion pixels;
            for (const QRect& row : rows)
                pixels += row;
            // The symmetric difference is empty only when both regions hold the same pixels, so
            // missing and surplus pixels both fail. Uniting the rows hides overlaps, so a pixel
            // listed twice is not noticed.
            QVERIFY2((pixels ^ QRegion(polygon, Qt::WindingFill)).isEmpty(),
                     qPrintable(QStringLiteral("%1 points from (%2, %3)")
                                    .arg(polygon.size())
                                    .arg(polygon.first().x())
                                    .arg(polygon.first().y())));
        }
    }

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
        // The rising strip spans x 98 to 100 at y 60, and the pixel on its right border is left
        // out, which gives 98 and 99. The falling segment runs from (100, 50) to (99, 76), so its
        // strip spans about 99.6 to 101.5 and takes in 100 and 101.
        QCOMPARE(ColouredInRow(image, 60, 90, 110, qRgb(255, 0, 0)), coloured);
    }

    void theLowestPointHasNothingBelowIt()
    {
        // Q8 = (168.875, 215) is the lowest point of the level curve.
        const QImage image = DrawnCurve(QPoint(100, 200), QPoint(240, 200), 255);
        // Strips reach two rows up from their segments. At x 168 the lower border is at y 215,
        // which is not filled, and the upper one is near y 212.7, so the ink lies in rows 213 and
        // 214.
        QCOMPARE(image.pixel(168, 214), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(168, 215), kPaper);
        QCOMPARE(image.pixel(168, 216), kPaper);
        QCOMPARE(image.pixel(168, 211), kPaper);
    }

    void aCurveOffTheSurfaceDrawsNothing()
    {
        // Both ends are above and left of the surface, and a sag of 50 + 57 = 107 puts the control
        // points at y -193, so the whole curve stays off it.
        const QImage image = DrawnCurve(QPoint(-500, -400), QPoint(-100, -300), 255);
        QCOMPARE(image, Paper());
    }

    void straightLineIsTwoPixelsWithoutItsEndPixel_data()
    {
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QRect>("pixels");
        // The two rows are y 19 and 20, the line's own and the one above. QRect(10, 19, 20, 2)
        // covers x 10 to 29, so the end pixel at 30 is left out.
        QTest::newRow("rightwards") << QPoint(10, 20) << QPoint(30, 20) << QRect(10, 19, 20, 2);
        QTest::newRow("leftwards") << QPoint(30, 20) << QPoint(10, 20) << QRect(11, 19, 20, 2);
        QTest::newRow("downwards") << QPoint(20, 10) << QPoint(20, 30) << QRect(19, 10, 2, 20);
        QTest::newRow("upwards") << QPoint(20, 30) << QPoint(20, 10) << QRect(19, 11, 2, 20);
        QTest::newRow("to its own start") << QPoint(20, 20) << QPoint(20, 20) << QRect();
    }
    void straightLineIsTwoPixelsWithoutItsEndPixel()
    {
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(QRect, pixels);
        QImage image = Paper(50, 50);
        {
            QPainter painter(&image);
            routing::DrawStraightLine(painter, first, second, 2124031u);
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb expected = pixels.contains(x, y) ? qRgb(255, 104, 32) : kPaper;
                QVERIFY2(image.pixel(x, y) == expected,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void slantedLineKeepsItsFirstPixelOnly_data()
    {
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::newRow("down right") << QPoint(5, 20) << QPoint(15, 30);
        QTest::newRow("up left") << QPoint(15, 30) << QPoint(5, 20);
        QTest::newRow("down left") << QPoint(30, 5) << QPoint(20, 25);
        QTest::newRow("up right") << QPoint(20, 25) << QPoint(30, 5);
    }
    void slantedLineKeepsItsFirstPixelOnly()
    {
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QImage image = Paper(50, 50);
        {
            QPainter painter(&image);
            routing::DrawStraightLine(painter, first, second, 255);
        }
        QCOMPARE(image.pixel(first), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(second), kPaper);
        const QPoint middle = (first + second) / 2;
        QCOMPARE(image.pixel(middle), qRgb(255, 0, 0));
    }

    // What a kept picture restores after a line rests on this.
    void straightLineStaysWithinTwoPixelsOfItsEnds()
    {
        const QPoint first(100, 100);
        for (int dx = -30; dx <= 30; dx += 3) {
            for (int dy = -30; dy <= 30; dy += 3) {
                const QPoint second = first + QPoint(dx, dy);
                QImage image = Paper(200, 200);
                {
                    QPainter painter(&image);
                    routing::DrawStraightLine(painter, first, second, 255);
                }
                // normalized() is needed when second lies left of or above first, where the
                // rectangle would otherwise have a negative size.
                const QRect bounds = QRect(first, second).normalized().adjusted(-2, -2, 2, 2);
                QImage within = Paper(200, 200);
                {
                    QPainter painter(&within);
                    // Copies just the part inside bounds onto a clean sheet, so the two images
                    // match only when the line left no ink outside.
                    painter.drawImage(bounds.topLeft(), image, bounds);
                }
                QVERIFY2(image == within,
                         qPrintable(QStringLiteral("to (%1, %2)").arg(second.x()).arg(second.y())));
            }
        }
    }

    // A kept line draws any part of itself as the whole line draws it there.
    void partOfALineIsTheWholeLineThere()
    {
        QRandomGenerator random(11);
        for (int i = 0; i < 300; ++i) {
            const QPoint first(random.bounded(12, 188), random.bounded(12, 188));
            // Odd rounds draw lines of at most 9 pixels each way, where the two ends are close
            // together. first lies within 12 to 187, so second stays within 3 to 196 and FitsOn()
            // holds.
            const QPoint second =
                i % 2 == 0 ? QPoint(random.bounded(12, 188), random.bounded(12, 188))
                           : first + QPoint(random.bounded(-9, 10), random.bounded(-9, 10));
            const routing::LineItem line(first, second);
            QVERIFY(line.FitsOn(QSize(200, 200)));
            QImage whole = Paper(200, 200);
            {
                QPainter painter(&whole);
                line.Draw(painter, 255);
            }
            // The rectangle may miss the line or reach past the sheet; the copy from the whole
            // picture is then blank or cut off in the same way.
            const QRect within(random.bounded(0, 200), random.bounded(0, 200),
                               random.bounded(1, 90), random.bounded(1, 90));
            QImage part = Paper(200, 200);
            {
                QPainter painter(&part);
                line.Draw(painter, 255, within);
            }
            QImage expected = Paper(200, 200);
            {
                QPainter painter(&expected);
                painter.drawImage(within.topLeft(), whole, within);
            }
            QVERIFY2(part == expected, qPrintable(QStringLiteral("(%1, %2)-(%3, %4)")
                                                      .arg(first.x())
                                                      .arg(first.y())
                                                      .arg(second.x())
                                                      .arg(second.y())));
        }
        // FitsOn() wants room between the ends and the border: an end at x 1 is refused, while the
        // rounds above can come as near as 3.
        QVERIFY(!routing::LineItem(QPoint(1, 100), QPoint(100, 100)).FitsOn(QSize(200, 200)));
    }

    void straightLinePutsThePenBack()
    {
        QImage image = Paper(50, 50);
        QPainter painter(&image);
        const QPen pen(QColor(1, 2, 3), 5, Qt::DashLine);
        painter.setPen(pen);
        // The wide dashed pen and the antialiasing differ from what a line is drawn with, so a
        // setting that leaked into the drawing or was not put back would show.
        painter.setRenderHint(QPainter::Antialiasing, true);
        routing::DrawStraightLine(painter, QPoint(10, 10), QPoint(40, 10), 255);
        QCOMPARE(painter.pen(), pen);
        QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
        painter.end();
        // Drawn without antialiasing all the same: only the colour itself.
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixel(x, 8) == kPaper && image.pixel(x, 11) == kPaper);
    }

    void equalPointsAddNothing()
    {
        QImage image = Paper();
        QPainter painter(&image);
        CurveList list;
        QCOMPARE(list.Add(QPoint(40, 40), QPoint(40, 40), &painter), 0);
        QVERIFY(list.Items().empty());
        QCOMPARE(list.Remove(0), 0);
        painter.end();
        QCOMPARE(image, Paper());
        // The id that was not used is still the next one.
        QCOMPARE(list.Add(QPoint(40, 40), QPoint(90, 40), nullptr), 1);
    }

    void idsCountFromOneAndAreNotReused()
    {
        CurveList list;
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(10, 0), nullptr), 1);
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(20, 0), nullptr), 2);
        QCOMPARE(list.Add(QPoint(0, 0), QPoint(30, 0), nullptr), 3);
        // Remove() returns how many curves are left. An id that was already removed, or never
        // given out, leaves the list as it is.
        QCOMPARE(list.Remove(2), 2);
        QCOMPARE(list.Remove(2), 2);
        QCOMPARE(list.Remove(0), 2);
        QCOMPARE(list.Remove(99), 2);
        // The list holds two curves here, yet the next id is 4, so ids cannot be taken from the
        // size of the list.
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
        // Find() points into the list itself, so this changes the stored curve. The hidden curve
        // lies in another area than the shown one, so a trace of it would break the comparison
        // below.
        list.Find(hidden)->visible = false;
        QImage image = Paper();
        {
            QPainter painter(&image);
            list.DrawAll(painter);
        }
        QCOMPARE(image, DrawnCurve(shownStart, shownEnd, 255));
        // The comparison above would also hold if both pictures were blank; this rules that out.
        QVERIFY(image != Paper());
    }
};

QTEST_MAIN(TestConnectionLines)
#include "TestConnectionLines.moc"
