// The straight rubber line: two pixels wide without its end pixel, within
// two pixels of its ends, drawn in part as the whole line, the painter's pen
// put back.
#include "routing/ConnectionLines.h"
#include "tests/routing/LineFixture.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using linetest::kPaper;
using linetest::Paper;

// Each case paints on fresh paper and judges the line by its pixels. A painter is ended or
// destroyed before its image is read, so that the painting is finished by then.
class TestStraightLines : public QObject
{
    Q_OBJECT

private slots:
    // The line covers the row or column of its points and the one before it. From (10, 20) to (30,
    // 20) that is rows 19 and 20, columns 10 to 29; drawn the other way it is columns 11 to 30,
    // since the pixel left out is at the second point.
    void straightLineIsTwoPixelsWithoutItsEndPixel_data()
    {
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("rightwards") << QPoint(10, 20) << QPoint(30, 20) << QRect(10, 19, 20, 2);
        QTest::newRow("leftwards") << QPoint(30, 20) << QPoint(10, 20) << QRect(11, 19, 20, 2);
        QTest::newRow("downwards") << QPoint(20, 10) << QPoint(20, 30) << QRect(19, 10, 2, 20);
        QTest::newRow("upwards") << QPoint(20, 30) << QPoint(20, 10) << QRect(19, 11, 2, 20);
        // An empty rectangle contains no pixel, so a line of no length must leave the whole image
        // as paper.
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
            // The colour number holds red in its lowest byte: 2124031 is 255 + 104 * 256 + 32 *
            // 65536, the qRgb(255, 104, 32) expected below.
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

    // The rows are two slopes, each drawn in both directions, so the pixel left out must follow
    // the order of the points and not their position.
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
        // The coordinate sums are even in every row, so the middle lies exactly on the line: (5,
        // 20) and (15, 30) give (10, 25).
        const QPoint middle = (first + second) / 2;
        QCOMPARE(image.pixel(middle), qRgb(255, 0, 0));
    }

    // What a kept picture restores after a line rests on this.
    void straightLineStaysWithinTwoPixelsOfItsEnds()
    {
        // From the centre the ends reach 70 to 130 on each axis, so the image edge cannot hide a
        // stray pixel. The steps pass through 0, which covers level, upright and empty lines.
        const QPoint first(100, 100);
        for (int dx = -30; dx <= 30; dx += 3) {
            for (int dy = -30; dy <= 30; dy += 3) {
                const QPoint second = first + QPoint(dx, dy);
                QImage image = Paper(200, 200);
                {
                    QPainter painter(&image);
                    routing::DrawStraightLine(painter, first, second, 255);
                }
                // A second point left of or above the first gives a negative extent, which
                // normalized() turns round before the margin is added. To (130, 130) the bounds
                // run from 98 to 132.
                const QRect bounds = QRect(first, second).normalized().adjusted(-2, -2, 2, 2);
                QImage within = Paper(200, 200);
                {
                    QPainter painter(&within);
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
        // The fixed seed gives the same 300 lines on each run, so a failure can be repeated.
        QRandomGenerator random(11);
        for (int i = 0; i < 300; ++i) {
            const QPoint first(random.bounded(12, 188), random.bounded(12, 188));
            // Odd rounds draw short lines, at most 9 pixels off on each axis. With first between
            // 12 and 187, second stays between 3 and 196 and the line still fits.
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
            // The part may miss the line or run past the image edge; both pictures are then cut
            // alike.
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
        QVERIFY(!routing::LineItem(QPoint(1, 100), QPoint(100, 100)).FitsOn(QSize(200, 200)));
    }

    void straightLinePutsThePenBack()
    {
        QImage image = Paper(50, 50);
        QPainter painter(&image);
        // A pen and hint unlike the line's own: 5 pixels wide, this pen would also colour rows 8
        // and 11, which are checked below.
        const QPen pen(QColor(1, 2, 3), 5, Qt::DashLine);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, true);
        routing::DrawStraightLine(painter, QPoint(10, 10), QPoint(40, 10), 255);
        QCOMPARE(painter.pen(), pen);
        QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
        painter.end();
        // Drawn without antialiasing all the same: only the colour itself.
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(image.pixel(x, 8) == kPaper && image.pixel(x, 11) == kPaper);
    }
};

QTEST_MAIN(TestStraightLines)
#include "TestStraightLines.moc"
