// The kept frame at a refresh tick: in a real window a tick asks for the
// bars whose lit length changed, and the window's own buffer then shows what
// a frame painted afresh shows, pixel for pixel; between paints the frame
// draws the same change in its own image, only where the bars changed.

#include "app/PanelFrame.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <algorithm>

using app::PanelFrame;
using mixer::LevelMeters;

namespace {

// Every image here has this size, so two of them can be compared with == and a pixel position
// means the same place in each.
const QSize kPage(623, 396);
// Where the page lies in its window, as the page area lies below the menu bar.
const QPoint kPageInWindow(0, 27);

// The three channels repeat with different periods, all below 256, so a piece of the picture drawn
// at a wrong offset gives other pixels. At (300, 250) red is 300 % 251 = 49, green 250 % 241 = 9
// and blue 75000 % 239 = 193.
QImage Picture()
{
    QImage picture(kPage, QImage::Format_RGB32);
    for (int y = 0; y < kPage.height(); ++y)
        for (int x = 0; x < kPage.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 251, y % 241, (x * y) % 239));
    return picture;
}

// The values fall by 7 and start over after five: Levels(-10) is -10, -17, -24, -31, -38, -10 and
// so on. Neighbouring channels thus differ, and a bar drawn from the wrong channel shows.
LevelMeters::Values Levels(int32_t first)
{
    LevelMeters::Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = first - static_cast<int32_t>(i % 5) * 7;
    return values;
}

// Hands the frame exactly the region Qt asks for, so a partial repaint stays partial. The layers
// hold only the addresses of the picture and the meters, which the test must keep alive as long as
// the widget can paint.
class FrameWidget : public QWidget
{
public:
    explicit FrameWidget(QWidget* parent) : QWidget(parent)
    {
        // With these two attributes Qt clears nothing before a paint, so the frame has to cover
        // the asked region itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    PanelFrame frame;
    PanelFrame::Layers layers;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        frame.Paint(painter, event->region(), layers);
    }
};

// The layers painted whole by a frame that has shown nothing.
QImage FreshPaint(const PanelFrame::Layers& layers)
{
    // Both tests take this as the reference; a new frame per call means no earlier drawing can
    // reach the result.
    PanelFrame frame;
    QImage image(kPage, QImage::Format_RGB32);
    QPainter painter(&image);
    frame.Paint(painter, QRegion(QRect(QPoint(0, 0), kPage)), layers);
    return image;
}

} // namespace

// addColumn and QFETCH pass the values through Qt's meta-type system; the macro has to stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(LevelMeters::Values)

class TestPanelFrame : public QObject
{
    Q_OBJECT

private slots:
    void aTickBringsTheWindowUpToDate_data()
    {
        QTest::addColumn<bool>("routing");
        QTest::addColumn<int>("kind");
        QTest::addColumn<LevelMeters::Values>("after");
        QTest::addColumn<int>("changedBars");
        // Levels(-10) puts -38 at index 4, so the new -40 is a step of only two, and the row still
        // expects one changed bar.
        LevelMeters::Values oneChannel = Levels(-10);
        oneChannel[4] = -40; // Wave3 left
        QTest::newRow("mixer, one bar") << false << 0 << oneChannel << 1;
        QTest::newRow("mixer, every bar") << false << 0 << Levels(-30) << 22;
        QTest::newRow("mixer, kind 6") << false << 6 << Levels(-2) << 18;
        QTest::newRow("routing, every bar") << true << 0 << Levels(-25) << 22;
        QTest::newRow("routing, one bar") << true << 0 << oneChannel << 1;
        QTest::newRow("routing, kind 6 with its lamps") << true << 6 << Levels(-47) << 18;
    }
    void aTickBringsTheWindowUpToDate()
    {
        QFETCH(bool, routing);
        QFETCH(int, kind);
        QFETCH(LevelMeters::Values, after);
        QFETCH(int, changedBars);
        const LevelMeters::Page page = routing ? LevelMeters::Page::Routing : LevelMeters::Page::Mixer;
        // The picture and the meters are declared before the window, so they are destroyed after
        // the widget that points at them.
        const QImage picture = Picture();
        LevelMeters meters;
        meters.SetValues(Levels(-10), false);

        QWidget window;
        window.resize(kPage.width(), kPage.height() + kPageInWindow.y());
        auto* area = new FrameWidget(&window);
        area->setGeometry(QRect(kPageInWindow, kPage));
        area->layers.picture = &picture;
        area->layers.meters = &meters;
        area->layers.meterPage = page;
        area->layers.cardKind = kind;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Puts the first levels into the frame; the changes asked for below are measured against
        // this paint.
        area->repaint();

        meters.SetValues(after, false);
        const QRegion changes = area->frame.MeterChanges(meters, page, kind);
        // A bar counts as soon as the region touches its rectangle. When all levels move, that is
        // 22 bars on kind 0 and 18 on kind 6.
        int changed = 0;
        for (int bar = 0; bar < LevelMeters::BarCount(page, kind); ++bar)
            if (changes.intersects(LevelMeters::BarRect(page, kind, bar)))
                ++changed;
        QCOMPARE(changed, changedBars);
        if (routing && kind == 6)
            for (int lamp = 0; lamp < 2; ++lamp)
                QVERIFY(changes.contains(LevelMeters::LampRect(lamp)));
        // Taken after the new values are set and before the repaint, so the window and the fresh
        // paint use the same lamp pictures.
        if (routing)
            area->layers.lamps = meters.TakeLampPictures(kind);
        // repaint() paints before it returns, so the buffer can be read at once; update() would
        // leave the paint to the event loop.
        area->repaint(changes);

        // The buffer can be read this way only where the platform's backing store is a QImage;
        // elsewhere the cast gives null and the check fails.
        const auto* buffer = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
        QVERIFY(buffer != nullptr);
        // The buffer may have another pixel format than the reference, so it is converted before
        // the comparison.
        const QImage shown =
            buffer->copy(QRect(kPageInWindow, kPage)).convertToFormat(QImage::Format_RGB32);
        const QImage fresh = FreshPaint(area->layers);
        QVERIFY(shown == fresh);
        // The bars show on it.
        PanelFrame::Layers noMeters = area->layers;
        // Guards the comparison above, which would also pass if neither paint had drawn a single
        // bar.
        noMeters.meters = nullptr;
        QVERIFY(fresh != FreshPaint(noMeters));
    }
    // Qt Test finds a test's rows by its name with _data added, so sharing the rows takes a
    // function of its own.
    void aTickBetweenPaintsDrawsWhatAFreshPaintShows_data() { aTickBringsTheWindowUpToDate_data(); }
    void aTickBetweenPaintsDrawsWhatAFreshPaintShows()
    {
        QFETCH(bool, routing);
        QFETCH(int, kind);
        QFETCH(LevelMeters::Values, after);
        QFETCH(int, changedBars);
        const LevelMeters::Page page = routing ? LevelMeters::Page::Routing : LevelMeters::Page::Mixer;
        const LevelMeters::Page otherPage =
            routing ? LevelMeters::Page::Mixer : LevelMeters::Page::Routing;
        const QImage picture = Picture();
        LevelMeters meters;
        meters.SetValues(Levels(-10), false);
        PanelFrame::Layers layers;
        layers.picture = &picture;
        layers.meters = &meters;
        layers.meterPage = page;
        layers.cardKind = kind;
        if (routing)
            layers.lamps = meters.TakeLampPictures(kind);

        PanelFrame frame;
        // False until the first paint, then true only for the painted page and kind together.
        QVERIFY(!frame.ShowsMeters(page, kind));
        QImage window(kPage, QImage::Format_RGB32);
        {
            QPainter painter(&window);
            frame.Paint(painter, QRegion(QRect(QPoint(0, 0), kPage)), layers);
        }
        QVERIFY(frame.ShowsMeters(page, kind));
        QVERIFY(!frame.ShowsMeters(otherPage, kind));
        QVERIFY(!frame.ShowsMeters(page, kind == 6 ? 0 : 6));
        // copy() takes the pixels themselves, so drawing into the frame's image later cannot
        // change this one.
        const QImage before = frame.Image().copy();

        meters.SetValues(after, false);
        layers.lamps = routing ? meters.TakeLampPictures(kind) : std::array<int, 2>{};
        const std::vector<QRect> drawn =
            frame.DrawMeterChanges(meters, page, kind, layers.lamps);
        QVERIFY(frame.Image() == FreshPaint(layers));
        int changed = 0;
        for (int bar = 0; bar < LevelMeters::BarCount(page, kind); ++bar)
            if (std::any_of(drawn.begin(), drawn.end(), [&](const QRect& rect) {
                    return rect.intersects(LevelMeters::BarRect(page, kind, bar));
                }))
                ++changed;
        QCOMPARE(changed, changedBars);
        QRegion where;
        // Each rectangle is tested against those before it, so the returned list must not cover
        // any pixel twice.
        for (const QRect& rect : drawn) {
            QVERIFY(!where.intersects(rect));
            where += rect;
        }
        // The other direction of the check: a pixel that changed outside the returned rectangles
        // fails with its position.
        for (int y = 0; y < kPage.height(); ++y)
            for (int x = 0; x < kPage.width(); ++x)
                if (frame.Image().pixel(x, y) != before.pixel(x, y))
                    QVERIFY2(where.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        // A tick with nothing new draws nothing.
        QVERIFY(frame.DrawMeterChanges(meters, page, kind, {}).empty());
    }
};

QTEST_MAIN(TestPanelFrame)
#include "TestPanelFrame.moc"
