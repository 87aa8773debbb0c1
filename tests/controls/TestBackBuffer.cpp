/*
 * Checks that drawing through CBackBufferDC ends up exactly like drawing straight onto the target,
 * but arrives only when the buffer is destroyed. The same scene is painted once directly with a
 * clip and once through the buffer, and the two images are compared. A fake printer device with a
 * recording engine covers the other path, where the buffer hands back the target's own painter.
 * Each buffer sits in an inner block because its destructor does the copying, which must happen
 * before the painter ends.
 */
#include "controls/BackBuffer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <functional>

using controls::CBackBufferDC;

namespace {

const QColor kTargetColour(200, 30, 30);

// What a page does during one paint: cover everything, then a few details.
void PaintScene(QPainter& p, const QRect& rect)
{
    // Far larger than the rectangle on purpose: the scene spills over all sides, so a missing clip
    // would show as paint outside it.
    p.fillRect(QRect(-1000, -1000, 3000, 3000), QColor(230, 210, 40));
    p.fillRect(QRect(rect.topLeft() + QPoint(1, 1), QSize(1, 1)), QColor(20, 200, 60));
    // Starts on the rectangle's last pixel and runs beyond it. For (7, 4, 12, 9) that is pixel
    // (18, 12), the only one of the 25 that may survive.
    p.fillRect(QRect(rect.right(), rect.bottom(), 5, 5), QColor(30, 60, 220));
}

QImage Target(qreal ratio)
{
    // The logical size stays 40 x 30 whatever the ratio; at ratio 2 the image has 80 x 60 pixels.
    QImage target(QSize(40, 30) * ratio, QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    target.fill(kTargetColour);
    return target;
}

// Records what reaches it, standing in for a printer's engine.
class RecordingEngine final : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // The painter may pass rectangles as integers or as floating point numbers, so both overloads
    // record them in the same form.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            calls.append(QStringLiteral("rect %1,%2").arg(rects[i].x()).arg(rects[i].y()));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            calls.append(QStringLiteral("rect %1,%2").arg(rects[i].x()).arg(rects[i].y()));
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override
    {
        calls.append(QStringLiteral("pixmap"));
    }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        calls.append(QStringLiteral("image"));
    }
    Type type() const override { return User; }

    QStringList calls;
};

class FakePrinter final : public QPaintDevice
{
public:
    int devType() const override { return QInternal::Printer; }
    QPaintEngine* paintEngine() const override { return &engine; }

    // Mutable because paintEngine() is const but has to return a pointer to a non-const engine.
    mutable RecordingEngine engine;

protected:
    // The numbers fit together: 600 pixels at 300 dots per inch are 2 inches, or about 50 mm.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 600;
        case PdmWidthMM:
        case PdmHeightMM:
            return 50;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is a fixed-point number, so the bare scale factor means a ratio of
            // 1.
            return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        }
        return 0;
    }
};

} // namespace

class TestBackBuffer : public QObject
{
    Q_OBJECT

private slots:
    void landsOnTargetWhenItEnds_data();
    void landsOnTargetWhenItEnds();
    void copyIsPlain();
    void printerIsDrawnStraight();
};

void TestBackBuffer::landsOnTargetWhenItEnds_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("targetOrigin"); // the target painter's translation
    QTest::addColumn<qreal>("ratio");         // the target's device pixel ratio

    QTest::newRow("whole target") << QRect(0, 0, 40, 30) << QPoint() << 1.0;
    QTest::newRow("inner rectangle") << QRect(7, 4, 12, 9) << QPoint() << 1.0;
    // The translation shifts the rectangle's corner from (5, 6) to pixel (2, 8); a buffer that
    // forgot it would copy to the wrong place.
    QTest::newRow("translated target") << QRect(5, 6, 10, 8) << QPoint(-3, 2) << 1.0;
    QTest::newRow("rectangle past the edge") << QRect(30, 20, 20, 20) << QPoint() << 1.0;
    QTest::newRow("high density target") << QRect(4, 3, 6, 5) << QPoint() << 2.0;
    QTest::newRow("empty rectangle") << QRect(8, 8, 0, 0) << QPoint() << 1.0;
}

// Drawing through the buffer gives what drawing straight onto the target,
// clipped to the rectangle, gives; but only once the buffer ends.
void TestBackBuffer::landsOnTargetWhenItEnds()
{
    QFETCH(QRect, rect);
    QFETCH(QPoint, targetOrigin);
    QFETCH(qreal, ratio);

    QImage expected = Target(ratio);
    {
        QPainter p(&expected);
        p.translate(targetOrigin);
        // Set after the translation, so the clip is in the same logical coordinates as the
        // rectangle given to the buffer.
        p.setClipRect(rect);
        PaintScene(p, rect);
    }

    const QImage untouched = Target(ratio);
    QImage target = Target(ratio);
    QPainter p(&target);
    p.translate(targetOrigin);
    {
        CBackBufferDC buffer(p, rect);
        QVERIFY(buffer.IsBuffered());
        QCOMPARE(buffer.PaintRect(), rect);
        QVERIFY(&buffer.Painter() != &p);
        PaintScene(buffer.Painter(), rect);
        // Checked while the buffer is alive: nothing may have reached the target yet.
        QCOMPARE(target, untouched);
    }
    p.end();
    QCOMPARE(target, expected);
}

// The buffer replaces the target's pixels: a half-transparent colour drawn
// into it is mixed with the buffer's black, never with the target.
void TestBackBuffer::copyIsPlain()
{
    const QColor halfBlue(0, 0, 255, 128);
    QImage overBlack(1, 1, QImage::Format_RGB32);
    overBlack.fill(Qt::black);
    {
        QPainter p(&overBlack);
        // The painter itself works out the expected mix, so the test does not depend on how it
        // rounds alpha 128.
        p.fillRect(0, 0, 1, 1, halfBlue);
    }

    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(kTargetColour);
    QPainter p(&target);
    // With this mode in force a careless copy would multiply the buffer with the target. The copy
    // must ignore the mode and leave it set afterwards.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    {
        CBackBufferDC buffer(p, QRect(5, 5, 10, 10));
        buffer.Painter().fillRect(QRect(5, 5, 10, 10), halfBlue);
    }
    QCOMPARE(p.compositionMode(), QPainter::CompositionMode_Multiply);
    p.end();
    // The rectangle covers pixels 5 to 14 both ways. Its two opposite corners must be replaced,
    // and their neighbours at 4 and 15 must not.
    QCOMPARE(target.pixel(5, 5), overBlack.pixel(0, 0));
    QCOMPARE(target.pixel(14, 14), overBlack.pixel(0, 0));
    QCOMPARE(target.pixel(4, 5), kTargetColour.rgb());
    QCOMPARE(target.pixel(15, 14), kTargetColour.rgb());
}

void TestBackBuffer::printerIsDrawnStraight()
{
    FakePrinter printer;
    QPainter p(&printer);
    QVERIFY(p.isActive());
    {
        CBackBufferDC buffer(p, QRect(10, 20, 100, 50));
        QVERIFY(!buffer.IsBuffered());
        QCOMPARE(&buffer.Painter(), &p);
        buffer.Painter().fillRect(QRect(12, 22, 5, 5), Qt::black);
        // The call is recorded before the buffer ends, so the drawing went straight through.
        QCOMPARE(printer.engine.calls, QStringList{QStringLiteral("rect 12,22")});
    }
    // Nothing is copied when it ends.
    QCOMPARE(printer.engine.calls, QStringList{QStringLiteral("rect 12,22")});
}

QTEST_GUILESS_MAIN(TestBackBuffer)
#include "TestBackBuffer.moc"
