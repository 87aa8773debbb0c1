// The bitmap helpers drawing the skin's test pictures (resources/README.md
// lists their pixels) and device bitmaps: which pixels land where, what is
// left untouched, and the same copy on every image format and pixel ratio.
#include "SkinTestPictures.h"
#include "controls/BitmapHelpers.h"

#include <QPainter>
#include <QTest>
#include <climits>

using controls::LogicalPalette;
using skintest::AddTestPictureRows;
using skintest::ExpectedTestPicture;
using skintest::FullTableColour;
using skintest::kBlack;
using skintest::kFullTableRows;
using skintest::kUnusedNumber;
using skintest::Rows;

namespace {

// The marker must differ from the colours being drawn, or a pixel that was missed would pass for a
// drawn one. Table entry 255, qRgb(255, 0, 219), comes close but is distinct.
const QRgb kUntouched = qRgb(255, 0, 255);

// The fill is needed because a new QImage has undefined pixels, and the tests compare the parts
// nobody drew on.
QImage Canvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(kUntouched);
    return canvas;
}

} // namespace

// The tests draw on small in-memory canvases and then read the pixels back. Slots ending in _data
// supply rows for the test of the same name; the two tests without one run once.
class TestBitmapHelpersDrawing : public QObject
{
    Q_OBJECT

private slots:
    void drawBitmapResource_data();
    void drawBitmapResource();
    void drawWholeTestPicture_data();
    void drawWholeTestPicture();
    void drawNothing_data();
    void drawNothing();
    void drawIsPlainCopyWhateverTheMode();
    void paletteChangesNothingOnTrueColour();
    void drawDeviceBitmap_data();
    void drawDeviceBitmap();
    void copyIsTheSameOnEveryImageFormat_data();
    void copyIsTheSameOnEveryImageFormat();
    void drawAtEveryPixelRatioLandsWhereItDoesAtOne_data();
    void drawAtEveryPixelRatioLandsWhereItDoesAtOne();
};

// All cases draw test picture 60001 (5 x 3, rows listed in kFullTableRows)
// on an 8 x 4 canvas at its top-left corner unless they say otherwise.
void TestBitmapHelpersDrawing::drawBitmapResource_data()
{
    QTest::addColumn<QString>("form"); // "resource", "at" or "sized"
    QTest::addColumn<QRect>("dest");
    QTest::addColumn<QRect>("source");
    // Numbers are colour table indices, rows listed from the top. A -1 means untouched, and so
    // does any pixel beyond the listed rows or columns.
    QTest::addColumn<Rows>("expected");

    const QRect none;
    // With both sizes 0 the picture's own 5 x 3 is used, so at (1, 1) it covers columns 1 to 5 and
    // rows 1 to 3.
    QTest::newRow("all sizes 0: own size") << "resource" << QRect(1, 1, 0, 0) << QRect(0, 0, 0, 0)
                                           << Rows{{-1, -1, -1, -1, -1, -1},
                                                   {-1, 1, 2, 3, 4, 5},
                                                   {-1, 11, 12, 13, 14, 15},
                                                   {-1, 21, 22, 23, 24, 255}};
    QTest::newRow("source sizes 0 only")
        << "resource" << QRect(0, 0, 5, 3) << QRect(0, 0, 0, 0) << kFullTableRows;
    QTest::newRow("destination sizes 0 only")
        << "resource" << QRect(0, 0, 0, 0) << QRect(0, 0, 5, 3) << kFullTableRows;
    // Source y counts up from the bottom of the picture while destination y counts down from the
    // top of the canvas.
    QTest::newRow("source y 0 is the bottom row")
        << "resource" << QRect(0, 0, 5, 1) << QRect(0, 0, 5, 1) << Rows{{21, 22, 23, 24, 255}};
    QTest::newRow("source y 2 is the top row")
        << "resource" << QRect(0, 0, 5, 1) << QRect(0, 2, 5, 1) << Rows{{1, 2, 3, 4, 5}};
    // Source rows 1 and 2 counted from the bottom are the top two picture rows, so columns 1 and 2
    // give 2, 3 over 12, 13. The block itself is not turned upside down.
    QTest::newRow("inner block") << "resource" << QRect(2, 1, 2, 2) << QRect(1, 1, 2, 2)
                                 << Rows{{-1, -1, -1, -1},
                                         {-1, -1, 2, 3},
                                         {-1, -1, 12, 13},
                                         {-1, -1, -1, -1}};
    QTest::newRow("stretching doubles pixels")
        << "resource" << QRect(0, 0, 4, 2) << QRect(0, 0, 2, 1)
        << Rows{{21, 21, 22, 22, -1}, {21, 21, 22, 22, -1}, {-1, -1, -1, -1, -1}};
    // The block is 11 to 14 over 21 to 24. Halving keeps the first column and row of each pair, 11
    // and 13, and mixes no colours.
    QTest::newRow("shrinking deletes columns and rows")
        << "resource" << QRect(0, 0, 2, 1) << QRect(0, 0, 4, 2) << Rows{{11, 13, -1}};
    // Columns 2 to 4 exist and columns 5 and 6 do not. The missing part leaves the canvas alone,
    // and the rest is not stretched to fill it.
    QTest::newRow("source past the right edge")
        << "resource" << QRect(0, 0, 5, 1) << QRect(2, 0, 5, 1) << Rows{{23, 24, 255, -1, -1, -1}};
    // The block spans rows -1 and 0 from the bottom. Row 0 is its upper half and lands on canvas
    // row 0; the half below the picture draws nothing.
    QTest::newRow("source below the bottom")
        << "resource" << QRect(0, 0, 5, 2) << QRect(0, -1, 5, 2)
        << Rows{{21, 22, 23, 24, 255}, {-1, -1, -1, -1, -1}};
    // The two columns left of the canvas are cut off, so column 0 shows the third source pixel,
    // 23.
    QTest::newRow("destination off the left")
        << "resource" << QRect(-2, 0, 5, 1) << QRect(0, 0, 5, 1) << Rows{{23, 24, 255, -1}};
    // The -1 sizes are placeholders, as this form passes only the point.
    QTest::newRow("whole bitmap at a point") << "at" << QRect(3, 1, -1, -1) << none
                                             << Rows{{-1, -1, -1, -1, -1, -1, -1, -1},
                                                     {-1, -1, -1, 1, 2, 3, 4, 5},
                                                     {-1, -1, -1, 11, 12, 13, 14, 15},
                                                     {-1, -1, -1, 21, 22, 23, 24, 255}};
    // The size limits how much is copied and does not scale: 2 x 2 takes the left two pixels of
    // the bottom two rows.
    QTest::newRow("sized copy takes the lower-left corner")
        << "sized" << QRect(0, 0, 2, 2) << none << Rows{{11, 12, -1}, {21, 22, -1}};
    QTest::newRow("sized copy of one full row")
        << "sized" << QRect(1, 0, 5, 1) << none << Rows{{-1, 21, 22, 23, 24, 255, -1}};
}

void TestBitmapHelpersDrawing::drawBitmapResource()
{
    QFETCH(QString, form);
    QFETCH(QRect, dest);
    QFETCH(QRect, source);
    QFETCH(Rows, expected);

    QImage canvas = Canvas(8, 4);
    bool drawn = false;
    {
        // The inner block ends the painter before the pixels of the canvas are read.
        QPainter p(&canvas);
        const int n = res::kTestPicture8BitFullTable;
        if (form == u"resource")
            drawn = controls::DrawBitmapResource(p, n, dest.x(), dest.y(), dest.width(),
                                                 dest.height(), source.x(), source.y(),
                                                 source.width(), source.height());
        else if (form == u"at")
            drawn = controls::DrawBitmapAt(p, n, dest.x(), dest.y());
        else
            drawn =
                controls::DrawBitmapSized(p, n, dest.x(), dest.y(), dest.width(), dest.height());
    }
    QVERIFY(drawn);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // The bounds are tested before indexing because the expected rows may be shorter than
            // the canvas; whatever they leave out counts as untouched.
            const int index = y < expected.size() && x < expected[y].size() ? expected[y][x] : -1;
            const QRgb want = index < 0 ? kUntouched : FullTableColour(index);
            // The check is made pixel by pixel so that a failure names the position.
            QVERIFY2(canvas.pixel(x, y) == want,
                     qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
}

void TestBitmapHelpersDrawing::drawWholeTestPicture_data()
{
    AddTestPictureRows();
}

void TestBitmapHelpersDrawing::drawWholeTestPicture()
{
    QFETCH(int, number);
    // The picture goes to (2, 1) and the pixels just past it are read below, so a test picture may
    // be at most 7 wide and 4 high to fit this canvas.
    QImage canvas = Canvas(10, 6);
    {
        QPainter p(&canvas);
        QVERIFY(controls::DrawBitmapAt(p, number, 2, 1));
    }
    const QImage expected = ExpectedTestPicture(number);
    QCOMPARE(canvas.copy(QRect(QPoint(2, 1), expected.size())), expected);
    // One neighbour on each side, left, above, right and below, shows that the copy did not spill
    // over.
    QCOMPARE(canvas.pixel(1, 1), kUntouched);
    QCOMPARE(canvas.pixel(2, 0), kUntouched);
    QCOMPARE(canvas.pixel(2 + expected.width(), 1), kUntouched);
    QCOMPARE(canvas.pixel(2, 1 + expected.height()), kUntouched);
}

void TestBitmapHelpersDrawing::drawNothing_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<int>>("args"); // dx, dy, dw, dh, sx, sy, sw, sh
    const int n = res::kTestPicture8BitFullTable;
    QTest::newRow("missing number") << kUnusedNumber << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    // Negative sizes are refused rather than taken as a request for a mirrored copy.
    QTest::newRow("negative width") << n << QList<int>{0, 0, -5, 3, 0, 0, 5, 3};
    QTest::newRow("negative source height") << n << QList<int>{0, 0, 5, 3, 0, 0, 5, -3};
    // Column 8 is the first one beyond the canvas, which is 8 wide; in the next row, source column
    // 5 is the first beyond the picture.
    QTest::newRow("destination off the canvas") << n << QList<int>{8, 0, 5, 3, 0, 0, 5, 3};
    QTest::newRow("source off the bitmap") << n << QList<int>{0, 0, 5, 3, 5, 0, 5, 3};
    // The picture has rows 0 to 2 counted from the bottom, so a block starting at row 3 lies
    // wholly above it.
    QTest::newRow("source above the top") << n << QList<int>{0, 0, 5, 3, 0, 3, 5, 3};
    // Adding position and size, as in INT_MAX - 2 + INT_MAX, does not fit an int, so edges
    // computed that way would overflow.
    QTest::newRow("far coordinates") << n << QList<int>{INT_MAX - 2, INT_MIN + 2, INT_MAX, INT_MAX,
                                                        INT_MIN + 1, INT_MAX - 1, INT_MAX, INT_MAX};
}

void TestBitmapHelpersDrawing::drawNothing()
{
    QFETCH(int, number);
    QFETCH(QList<int>, args);
    QImage canvas = Canvas(8, 4);
    {
        QPainter p(&canvas);
        QVERIFY(!controls::DrawBitmapResource(p, number, args[0], args[1], args[2], args[3],
                                              args[4], args[5], args[6], args[7]));
    }
    // A false result is not enough: the canvas must also be exactly as it was filled.
    QCOMPARE(canvas, Canvas(8, 4));
}

// A painter left in another mode still gets a plain copy, and keeps its mode.
void TestBitmapHelpersDrawing::drawIsPlainCopyWhateverTheMode()
{
    QImage canvas = Canvas(6, 4);
    QPainter p(&canvas);
    // Plus adds colours to what is there. On the marker, red and blue would stay at 255, so a copy
    // made in this mode would not match the picture.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setOpacity(1.0);
    QVERIFY(controls::DrawBitmapAt(p, res::kTestPicture8BitFullTable, 0, 0));
    // The mode has to be read while the painter is still active, hence before end().
    QCOMPARE(p.compositionMode(), QPainter::CompositionMode_Plus);
    p.end();
    QCOMPARE(canvas.copy(0, 0, 5, 3), ExpectedTestPicture(res::kTestPicture8BitFullTable));
}

void TestBitmapHelpersDrawing::paletteChangesNothingOnTrueColour()
{
    LogicalPalette black;
    // An all-black palette makes any use of it visible, as the picture would turn black.
    black.entries = QList<QRgb>(256, kBlack);
    QImage withPalette = Canvas(5, 3), without = Canvas(5, 3);
    {
        QPainter p(&withPalette);
        QVERIFY(controls::DrawBitmapAt(p, &black, res::kTestPicture8BitFullTable, 0, 0));
    }
    {
        QPainter p(&without);
        QVERIFY(controls::DrawBitmapAt(p, res::kTestPicture8BitFullTable, 0, 0));
    }
    QCOMPARE(withPalette, without);
    // Comparing the two canvases alone would also pass if both were wrong in the same way.
    QCOMPARE(withPalette, ExpectedTestPicture(res::kTestPicture8BitFullTable));
}

void TestBitmapHelpersDrawing::drawDeviceBitmap_data()
{
    QTest::addColumn<QRect>("copy"); // destination x, y and size
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QRect>("expectedSource"); // what lands at the destination point

    QTest::newRow("sizes 0: the whole bitmap")
        << QRect(1, 1, 0, 0) << QPoint(0, 0) << QRect(0, 0, 4, 3);
    // Source y counts from the top here, unlike in the resource drawing: y 0 is the top row of the
    // bitmap.
    QTest::newRow("a part, top-left origin")
        << QRect(0, 2, 2, 1) << QPoint(2, 0) << QRect(2, 0, 2, 1);
    // Each size falls back on its own: width 0 becomes the bitmap's 4, while the height stays 2.
    QTest::newRow("width 0 only") << QRect(2, 0, 0, 2) << QPoint(0, 1) << QRect(0, 1, 4, 2);
    // From (2, 1) only 2 x 2 pixels of the 4 x 3 bitmap remain, and they land unscaled at the
    // destination point.
    QTest::newRow("source running off the bitmap")
        << QRect(0, 0, 4, 3) << QPoint(2, 1) << QRect(2, 1, 2, 2);
}

void TestBitmapHelpersDrawing::drawDeviceBitmap()
{
    QFETCH(QRect, copy);
    QFETCH(QPoint, from);
    QFETCH(QRect, expectedSource);

    QImage bitmap(4, 3, QImage::Format_RGB32);
    // Red encodes the column and green the row, so every pixel is different and a shifted copy
    // cannot match: (2, 1) holds qRgb(20, 110, 7).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.setPixel(x, y, qRgb(10 * x, 100 + 10 * y, 7));
    QImage canvas = Canvas(8, 6);
    {
        QPainter p(&canvas);
        QVERIFY(controls::DrawDeviceBitmap(p, bitmap, copy.x(), copy.y(), copy.width(),
                                           copy.height(), from.x(), from.y()));
    }
    QImage expected = Canvas(8, 6);
    {
        QPainter p(&expected);
        // The expected picture is drawn by QPainter itself from a source rectangle already cut to
        // the bitmap.
        p.drawImage(copy.topLeft(), bitmap, expectedSource);
    }
    QCOMPARE(canvas, expected);
}

void TestBitmapHelpersDrawing::copyIsTheSameOnEveryImageFormat_data()
{
    QTest::addColumn<QPoint>("origin"); // the painter's translation
    QTest::addColumn<QRect>("dest");
    QTest::addColumn<QRect>("source");
    QTest::newRow("plain") << QPoint() << QRect(3, 2, 5, 3) << QRect(0, 0, 5, 3);
    // The destination starts at (3 - 4, 2 + 7) = (-1, 9) on the surface, so its first column is
    // cut off as well.
    QTest::newRow("translated") << QPoint(-4, 7) << QRect(3, 2, 5, 3) << QRect(0, 0, 5, 3);
    QTest::newRow("part") << QPoint() << QRect(1, 1, 3, 2) << QRect(1, 1, 3, 2);
    QTest::newRow("stretched") << QPoint(2, 2) << QRect(0, 0, 11, 7) << QRect(0, 0, 5, 3);
    QTest::newRow("shrunk") << QPoint() << QRect(4, 4, 2, 1) << QRect(0, 0, 5, 3);
    // After translation the destination starts at (-9, -7) and, at 40 x 30, reaches past all four
    // edges of the 20 x 16 surface.
    QTest::newRow("over every edge")
        << QPoint(-3, -2) << QRect(-6, -5, 40, 30) << QRect(0, 0, 5, 3);
    QTest::newRow("off the surface") << QPoint() << QRect(30, 30, 5, 3) << QRect(0, 0, 5, 3);
}

void TestBitmapHelpersDrawing::copyIsTheSameOnEveryImageFormat()
{
    QFETCH(QPoint, origin);
    QFETCH(QRect, dest);
    QFETCH(QRect, source);
    // The same drawing on an RGB32 and a premultiplied image must agree.
    const auto draw = [&](QImage::Format format) {
        QImage surface(20, 16, format);
        surface.fill(kUntouched);
        QPainter painter(&surface);
        painter.translate(origin);
        // The result is not checked, because the row that lies off the surface shares this code.
        controls::DrawBitmapResource(painter, res::kTestPicture8BitFullTable, dest.x(), dest.y(),
                                     dest.width(), dest.height(), source.x(), source.y(),
                                     source.width(), source.height());
        // The first rectangle covers the corner of the copy; the second starts one row above it
        // and can stick out on the right, so the fills are also tried outside the copied area.
        const QRect rects[] = {QRect(dest.topLeft(), QSize(2, 2)),
                               QRect(dest.x() + 3, dest.y() - 1, 4, 1)};
        controls::FillRects(painter, std::begin(rects), std::end(rects), QColor(10, 200, 30));
        painter.end();
        // Both results are brought to RGB32, since images of different formats never compare
        // equal.
        return surface.convertToFormat(QImage::Format_RGB32);
    };
    const QImage rgb = draw(QImage::Format_RGB32);
    QVERIFY(rgb == draw(QImage::Format_ARGB32_Premultiplied));
    // Something was drawn exactly when the destination reaches the surface.
    QImage untouched(rgb.size(), QImage::Format_RGB32);
    untouched.fill(kUntouched);
    // The fills can reach outside the destination, so a new row whose destination only just misses
    // the surface could fail here although the drawing is right.
    QCOMPARE(rgb != untouched, dest.translated(origin).intersects(rgb.rect()));
}

void TestBitmapHelpersDrawing::drawAtEveryPixelRatioLandsWhereItDoesAtOne_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("dest");
    QTest::newRow("2, whole surface") << 2.0 << QRect(0, 0, 20, 16);
    QTest::newRow("2, far corner") << 2.0 << QRect(14, 11, 6, 5);
    QTest::newRow("3, stretched") << 3.0 << QRect(2, 3, 15, 12);
    QTest::newRow("2, over the edge") << 2.0 << QRect(-3, 9, 10, 6);
}

void TestBitmapHelpersDrawing::drawAtEveryPixelRatioLandsWhereItDoesAtOne()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, dest);
    // A logical pixel of a surface at a higher ratio shows what the same
    // pixel shows at 1, all over the surface, not only in its first part.
    const auto draw = [&](qreal r) {
        // The surface is always 20 x 16 logical pixels; at ratio 3 that is 60 x 48 stored ones.
        QImage surface(qRound(20 * r), qRound(16 * r), QImage::Format_RGB32);
        // The ratio must be set before the painter is opened, as the painter takes its scale from
        // the image.
        surface.setDevicePixelRatio(r);
        surface.fill(kUntouched);
        QPainter painter(&surface);
        // The shift is one logical pixel, which at ratio 2 means two stored pixels, so translation
        // and ratio are tried together.
        painter.translate(1, 0);
        controls::DrawBitmapResource(painter, res::kTestPicture8BitFullTable, dest.x(), dest.y(),
                                     dest.width(), dest.height(), 0, 0, 0, 0);
        return surface;
    };
    const QImage one = draw(1.0);
    const QImage scaled = draw(ratio);
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            // The centre of the logical pixel is sampled to stay away from its borders: x 3 at
            // ratio 3 gives int(10.5) = 10, the middle of stored columns 9 to 11.
            const QPoint device(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
            QCOMPARE(QColor(scaled.pixel(device)), QColor(one.pixel(x, y)));
        }
}

QTEST_GUILESS_MAIN(TestBitmapHelpersDrawing)
#include "TestBitmapHelpersDrawing.moc"
