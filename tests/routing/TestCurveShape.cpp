// The hanging curve between two jacks: its shape, its seventeen points, the
// sixteen strips it is filled with, and that swapping its ends keeps it.
#include "routing/ConnectionLines.h"
#include "tests/routing/LineFixture.h"

#include <QImage>
#include <QTest>

using linetest::DrawnCurve;

namespace {

// The cast drops the fraction toward zero, so -47.52 becomes -47 where rounding down would give
// -48. Strip corners are predicted from curve points with it, and it has to cut in the same way as
// CurveStrips.
QPoint Truncated(const QPointF& p)
{
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

} // namespace

// The tests follow the steps of the calculation: whole-number control points from ShapeOfCurve,
// fractional points from CurvePoints, whole-number corners from CurveStrips. When several fail
// together, the earliest step is the one to look at first.
class TestCurveShape : public QObject
{
    Q_OBJECT

private slots:
    // With h and v the horizontal and vertical distances, the rows fit l = h / 7 + v / 2, m = h /
    // 2 + l / 10 and n = h / 2 - l / 4. The control points are placed from the lower end, so they
    // depend on which side is lower.
    void shapeOfTheCurve_data()
    {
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
        // The right end is the lower one, so the control points are measured back from it: 80 - 39
        // = 41 and 80 - 24 = 56.
        QTest::newRow("right end lower") << QPoint(10, 20) << QPoint(80, 90) << QPoint(10, 20) << 45
                                         << 39 << 24 << QPoint(41, 135) << QPoint(56, 135);
        // Here the left end is lower and they are measured forward from it: 10 + 24 = 34 and 10 +
        // 39 = 49. That mirrors the row above about x 45.
        QTest::newRow("right end higher") << QPoint(10, 90) << QPoint(80, 20) << QPoint(10, 90)
                                          << 45 << 39 << 24 << QPoint(34, 135) << QPoint(49, 135);
        // l = 13 / 7 + 7 / 2 = 1 + 3 = 4, m = 6 + 0 and n = 6 - 1. Each part is cut by itself;
        // adding the fractions first would give l = 5.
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
        // b has to be whichever end a is not. The two ends differ in every row, so comparing a
        // with start is enough to tell.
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
        // The weights for k = 1 are 15 * 15 * 15 = 3375, 3 * 225 = 675, 3 * 15 = 45 and 1. So x is
        // (3375 * 100 + 675 * 165 + 45 * 172 + 240) / 4096 = 456855 / 4096.
        QTest::newRow("Q1") << 1 << QPointF(456855.0 / 4096, 833600.0 / 4096);
        QTest::newRow("Q7") << 7 << QPointF(663441.0 / 4096, 879680.0 / 4096);
        // Half way the weights are 1, 3, 3 and 1 eighths: (100 + 495 + 516 + 240) / 8 = 1351 / 8,
        // and y is (200 + 660 + 660 + 200) / 8 = 215.
        QTest::newRow("Q8, half way") << 8 << QPointF(1351.0 / 8, 215);
        QTest::newRow("Q15") << 15 << QPointF(933625.0 / 4096, 833600.0 / 4096);
        QTest::newRow("Q16 is the right end") << 16 << QPointF(240, 200);
    }

    void curvePointsAtSixteenths()
    {
        QFETCH(int, k);
        QFETCH(QPointF, point);
        // The ends are passed right to left on purpose: the points still run from the left end to
        // the right one. The expected values need at most 20 significant bits, so single precision
        // holds them exactly.
        const auto points = routing::CurvePoints(QPoint(240, 200), QPoint(100, 200));
        QCOMPARE(points.size(), std::size_t{17});
        QCOMPARE(points[static_cast<std::size_t>(k)].x(), point.x());
        QCOMPARE(points[static_cast<std::size_t>(k)].y(), point.y());
    }

    // A value survives the way to float and back only if it already was a float. This matters
    // because corners are cut to whole numbers, where a tiny difference next to a whole number
    // moves a corner by a pixel.
    void curvePointsAreSinglePrecisionValues()
    {
        for (const QPointF& p : routing::CurvePoints(QPoint(-20, 0), QPoint(613, 371))) {
            QCOMPARE(static_cast<double>(static_cast<float>(p.x())), p.x());
            QCOMPARE(static_cast<double>(static_cast<float>(p.y())), p.y());
        }
    }

    // The ends have different x in each row, so the left one is found whatever the order of the
    // arguments. A single pixel of difference is enough, as the last row shows. Ends with equal x
    // behave differently and have a test of their own.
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
        // Here l = 7 / 2 = 3, so m = 3 / 10 and n = -(3 / 4) are both 0 and the curve is a
        // straight vertical line. The two results then differ only in the order of their points.
        QTest::newRow("7 apart") << QPoint(30, 10) << QPoint(30, 17);
    }

    void swappingEndsAboveEachOtherMirrorsTheCurve()
    {
        QFETCH(QPoint, upper);
        QFETCH(QPoint, lower);
        const auto down = routing::CurvePoints(upper, lower);
        const auto up = routing::CurvePoints(lower, upper);
        QVERIFY(down != up);
        const double axis = upper.x();
        for (std::size_t k = 0; k < down.size(); ++k) {
            // Each run starts at its own end argument, so point k of one belongs to point 16 - k
            // of the other. For the ends 100 apart, point 15 of down is (100.69, 76.39) and point
            // 1 of up is (99.31, 76.39), the same distance from x 100.
            const QPointF& mirrored = up[down.size() - 1 - k];
            QCOMPARE(2 * axis - mirrored.x(), down[k].x());
            QCOMPARE(mirrored.y(), down[k].y());
        }
    }

    // Strip k lies between the points k and k + 1. Its corners are both points cut to whole
    // numbers, then the same two moved by the lean, second point first. The flat row depends on
    // its short distance: 6 / 7 = 0 leaves no sag.
    void stripsOfKnownSegments_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("k");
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

    // The rules behind the known segments are checked here for all sixteen strips of one curve,
    // which starts at a negative x and contains falling and rising segments.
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
            // The lean is taken from the second point and must be the same at the first, which
            // makes the strip a parallelogram.
            const QPoint lean = strip[2] - q1;
            QCOMPARE(strip[3] - q0, lean);
            // y grows downwards, so -2 puts the strip above its segment.
            QCOMPARE(lean.y(), -2);
            // The comparison is strict: a segment between equal heights counts as falling and
            // leans right.
            QCOMPARE(lean.x(), q1.y() < q0.y() ? -2 : 2);
        }
    }
};

QTEST_MAIN(TestCurveShape)
#include "TestCurveShape.moc"
