// The kept frame at a refresh tick: in a real window a tick asks for the
// bars whose lit length changed, the paint draws only them, and the window's
// own buffer then shows what a frame painted afresh shows, pixel for pixel.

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

// Checks a kept page frame that can repaint its level bars without the page beneath them. A small
// widget stands in for the page area and picks the bars-only paint or the whole paint for each
// event, counting the former. The first test sets starting levels, shows and paints the page once,
// then changes the levels and repaints just the region the meters report, comparing the window's
// buffer with a new frame's full paint. The second test asks the frame directly when the bars-only
// paint may be used. In both, the frame must have painted the bars before it may refresh them
// alone.
const QSize kPage(623, 396);
// Where the page lies in its window, as the page area lies below the menu bar.
const QPoint kPageInWindow(0, 27);

// Neighbouring pixels differ, so a paint shifted by one pixel or a spot left undrawn shows up in
// the comparison. Pixel (300, 250), for instance, becomes qRgb(49, 9, 193).
QImage Picture()
{
    QImage picture(kPage, QImage::Format_RGB32);
    for (int y = 0; y < kPage.height(); ++y)
        for (int x = 0; x < kPage.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 251, y % 241, (x * y) % 239));
    return picture;
}

// The levels fall by 7 in a cycle of five: Levels(-10) is -10, -17, -24, -31, -38, then -10 again.
// Two calls with different first values therefore differ in every channel.
LevelMeters::Values Levels(int32_t first)
{
    LevelMeters::Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = first - static_cast<int32_t>(i % 5) * 7;
    return values;
}

class FrameWidget : public QWidget
{
public:
    explicit FrameWidget(QWidget* parent) : QWidget(parent)
    {
        // With these two attributes Qt neither erases the region nor fills in a background before
        // paintEvent, so whatever that paint leaves alone keeps its earlier pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    PanelFrame frame;
    PanelFrame::Layers layers;
    int metersOnly = 0; // paints that drew the meters alone

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The null test must come first, as the meters are dereferenced in the same condition. A
        // frame that has shown nothing refuses here, so the first paint takes the whole path.
        if (layers.meters &&
            frame.MetersCover(event->region(), *layers.meters, layers.meterPage, layers.cardKind)) {
            ++metersOnly;
            frame.PaintMeters(painter, event->region(), *layers.meters);
        } else {
            frame.Paint(painter, event->region(), layers);
        }
    }
};

// The layers painted whole by a frame that has shown nothing.
QImage FreshPaint(const PanelFrame::Layers& layers)
{
    PanelFrame frame;
    QImage image(kPage, QImage::Format_RGB32);
    QPainter painter(&image);
    frame.Paint(painter, QRegion(QRect(QPoint(0, 0), kPage)), layers);
    return image;
}

} // namespace

// QTest carries the values from a data row to QFETCH as a QVariant, which needs this declaration,
// and the macro has to stand outside any namespace.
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
        LevelMeters::Values oneChannel = Levels(-10);
        // Levels(-10) holds -38 at index 4, so this one value drops by 2 and the others stay as
        // they start.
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
        const LevelMeters::Page page =
            routing ? LevelMeters::Page::Routing : LevelMeters::Page::Mixer;
        // The widget's layers keep plain pointers to the picture and the meters, so both are
        // declared before the window and outlive it.
        const QImage picture = Picture();
        LevelMeters meters;
        meters.Update(Levels(-10), false, page, kind);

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
        area->repaint();

        // The returned region is what the tick has to repaint; the meters already hold the new
        // levels from here on.
        const QRegion changes = meters.Update(after, false, page, kind);
        int changed = 0;
        for (int bar = 0; bar < LevelMeters::BarCount(page, kind); ++bar)
            if (changes.intersects(LevelMeters::BarRect(page, kind, bar)))
                ++changed;
        QCOMPARE(changed, changedBars);
        // The tick's paint needs nothing of the page below the bars.
        area->metersOnly = 0;
        // repaint() paints before it returns, where update() would only queue the paint, so the
        // counter can be read on the next line.
        area->repaint(changes);
        QCOMPARE(area->metersOnly, 1);

        // The child widget paints into its top-level window's buffer. The cast gives null, and the
        // test stops, on a platform whose buffer is not a QImage.
        const auto* buffer = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
        QVERIFY(buffer != nullptr);
        const QImage shown =
            buffer->copy(QRect(kPageInWindow, kPage)).convertToFormat(QImage::Format_RGB32);
        const QImage fresh = FreshPaint(area->layers);
        QVERIFY(shown == fresh);
        // The bars show on it.
        PanelFrame::Layers noMeters = area->layers;
        // Without this check the comparison above would also pass if neither paint drew any bars.
        noMeters.meters = nullptr;
        QVERIFY(fresh != FreshPaint(noMeters));
    }

    void aPaintBeyondTheMetersDrawsThePage()
    {
        const QImage picture = Picture();
        const LevelMeters::Page mixer = LevelMeters::Page::Mixer;
        LevelMeters meters;
        meters.Update(Levels(-10), false, mixer, 0);
        PanelFrame frame;
        const QRect bar = LevelMeters::BarRect(mixer, 0, 3);
        // Not before the frame shows those bars.
        QVERIFY(!frame.MetersCover(QRegion(bar), meters, mixer, 0));
        // The page and card kind keep their defaults, which the check after the paint needs to be
        // the mixer page and kind 0.
        PanelFrame::Layers layers;
        layers.picture = &picture;
        layers.meters = &meters;
        QImage window(kPage, QImage::Format_RGB32);
        {
            QPainter painter(&window);
            frame.Paint(painter, QRegion(QRect(QPoint(0, 0), kPage)), layers);
        }
        QVERIFY(frame.MetersCover(QRegion(bar), meters, mixer, 0));
        // The same region is refused for another card kind or page than the one painted, for one
        // column beyond the bar, and for the whole page.
        QVERIFY(!frame.MetersCover(QRegion(bar), meters, mixer, 6));
        QVERIFY(!frame.MetersCover(QRegion(bar), meters, LevelMeters::Page::Routing, 0));
        QVERIFY(!frame.MetersCover(QRegion(bar.adjusted(0, 0, 1, 0)), meters, mixer, 0));
        QVERIFY(!frame.MetersCover(QRegion(QRect(QPoint(0, 0), kPage)), meters, mixer, 0));
    }
};

QTEST_MAIN(TestPanelFrame)
#include "TestPanelFrame.moc"
