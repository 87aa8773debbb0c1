// Rectangles of an image put straight on a window's pixels on an X server of
// the test's own (Xvfb), read back from the server: the image shows inside
// the rectangles, within the widget and under none of the widgets over it,
// and nothing else changes.

#include "app/DirectScreenCopy.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

using app::DirectScreenCopy;
using testsupport::ServerPixels;

namespace {

bool g_serverRuns = false;
bool g_overTcp = false; // QUILLON_TEST_X_OVER_TCP set

// A widget of one colour.
class Plain : public QWidget
{
public:
    Plain(QWidget* parent, QColor colour) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
    }
};

QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

// Shows the window and gives the server time to draw it.
bool ShowDrawn(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(200);
    return true;
}

bool Same(QRgb a, QRgb b)
{
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

// The first of the page's points (in its coordinates) where the window's
// pixels do not show the image, as "(x, y)"; empty when they all do.
QString FirstDifference(const QImage& window, const QWidget& page, const QImage& image,
                        std::initializer_list<QPoint> points)
{
    for (const QPoint at : points)
        if (!Same(window.pixel(at + page.pos()), image.pixel(at)))
            return QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y());
    return {};
}

// Every copy test runs both ways: through memory shared with the server
// (a local Xvfb shares it; one reached over TCP does not, and the copy
// falls back to requests) and with the pixels in the requests.
void AddTransports()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("shared memory") << true;
    QTest::newRow("requests") << false;
}

DirectScreenCopy::Transport TransportOf(bool shared)
{
    return shared ? DirectScreenCopy::Transport::SharedMemoryWhereAvailable
                  : DirectScreenCopy::Transport::Requests;
}

} // namespace

class TestDirectScreenCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_serverRuns)
            QSKIP("no X server could be started (Xvfb)");
    }

    void theImageShowsOnlyWhereTheWidgetShowsItself_data() { AddTransports(); }
    void theImageShowsOnlyWhereTheWidgetShowsItself()
    {
        QFETCH(bool, shared);
        // A page below a 27-pixel strip, as the page area lies below the menu
        // bar; a child over part of it and a sibling stacked above it.
        Plain window(nullptr, Qt::gray);
        window.resize(300, 200);
        Plain page(&window, Qt::blue);
        page.setGeometry(0, 27, 300, 173);
        Plain child(&page, Qt::red);
        child.setGeometry(40, 40, 30, 30);
        Plain above(&window, Qt::green);
        above.setGeometry(200, 60, 40, 40);
        QVERIFY(ShowDrawn(window));
        const QImage before = ServerPixels(window);
        QVERIFY(!before.isNull());

        DirectScreenCopy screen(TransportOf(shared));
        QVERIFY(screen.Available(page));
        const QImage image = Pattern(page.size());
        // Over the child, over the sibling above, and partly outside the page.
        const std::vector<QRect> rects{QRect(10, 10, 100, 60), QRect(180, 0, 60, 100),
                                       QRect(-10, -10, 30, 30), QRect(280, 150, 50, 50)};
        screen.Copy(page, image, rects);
        QCOMPARE(screen.SharedMemoryUsed(), shared && !g_overTcp);
        const QImage after = ServerPixels(window);
        QCOMPARE(after.size(), before.size());

        QRegion shown;
        for (const QRect& rect : rects)
            shown += rect.translated(0, 27);
        shown &= page.geometry();
        shown -= child.geometry().translated(page.pos());
        shown -= above.geometry();
        int imagePixels = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                const QPoint at(x, y);
                if (shown.contains(at)) {
                    QVERIFY2(Same(after.pixel(at), image.pixel(at - page.pos())),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                    ++imagePixels;
                } else {
                    QVERIFY2(Same(after.pixel(at), before.pixel(at)),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
            }
        QVERIFY(imagePixels > 100 * 60);
        // The covered places still show the widgets over the page.
        QVERIFY(Same(after.pixel(QPoint(50, 27 + 50)), qRgb(255, 0, 0)));
        QVERIFY(Same(after.pixel(QPoint(210, 70)), qRgb(0, 255, 0)));
    }

    // What lies over the page is kept between copies: a widget that moved,
    // showed or came after the first copy is still left out of the next.
    void widgetsThatChangeAfterACopyAreLeftOut_data() { AddTransports(); }
    void widgetsThatChangeAfterACopyAreLeftOut()
    {
        QFETCH(bool, shared);
        Plain window(nullptr, Qt::gray);
        window.resize(300, 200);
        Plain page(&window, Qt::blue);
        page.setGeometry(0, 20, 300, 180);
        Plain moving(&page, Qt::red);
        moving.setGeometry(10, 10, 20, 20);
        Plain hidden(&page, Qt::yellow);
        hidden.setGeometry(100, 10, 20, 20);
        hidden.hide();
        QVERIFY(ShowDrawn(window));

        DirectScreenCopy screen(TransportOf(shared));
        QVERIFY(screen.Available(page));
        const QImage image = Pattern(page.size());
        const std::vector<QRect> rects{QRect(0, 0, 300, 60)};
        screen.Copy(page, image, rects);

        moving.move(50, 10);
        hidden.show();
        Plain late(&window, Qt::green);
        late.setGeometry(200, 30, 20, 20);
        late.show();
        QTest::qWait(200);
        screen.Copy(page, image, rects);
        const QImage after = ServerPixels(window);
        QVERIFY(Same(after.pixel(QPoint(55, 35)), qRgb(255, 0, 0)));   // moved here
        QVERIFY(Same(after.pixel(QPoint(15, 35)), image.pixel(15, 15))); // moved away
        QVERIFY(Same(after.pixel(QPoint(105, 35)), qRgb(255, 255, 0))); // shown
        QVERIFY(Same(after.pixel(QPoint(205, 35)), qRgb(0, 255, 0)));   // came later
        QVERIFY(Same(after.pixel(QPoint(150, 35)), image.pixel(150, 15)));
    }

    // Where the page lies is kept too: after it moved, a copy lands where it is now.
    void aCopyFollowsThePageWhereItMoved_data() { AddTransports(); }
    void aCopyFollowsThePageWhereItMoved()
    {
        QFETCH(bool, shared);
        Plain window(nullptr, Qt::gray);
        window.resize(300, 200);
        Plain page(&window, Qt::blue);
        page.setGeometry(0, 20, 200, 100);
        QVERIFY(ShowDrawn(window));

        DirectScreenCopy screen(TransportOf(shared));
        QVERIFY(screen.Available(page));
        const QImage image = Pattern(page.size());
        const std::vector<QRect> rects{QRect(0, 0, 50, 30)};
        screen.Copy(page, image, rects);
        page.move(60, 70);
        QTest::qWait(200);
        QVERIFY(screen.Available(page));
        screen.Copy(page, image, rects);
        const QString differs =
            FirstDifference(ServerPixels(window), page, image, {{0, 0}, {49, 29}, {20, 10}});
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // A page that grew copies from a larger image (the shared one is made anew).
    void aCopyAfterThePageGrew_data() { AddTransports(); }
    void aCopyAfterThePageGrew()
    {
        QFETCH(bool, shared);
        Plain window(nullptr, Qt::gray);
        window.resize(300, 200);
        Plain page(&window, Qt::blue);
        page.setGeometry(0, 20, 100, 50);
        QVERIFY(ShowDrawn(window));
        DirectScreenCopy screen(TransportOf(shared));
        QVERIFY(screen.Available(page));
        const std::vector<QRect> rects{QRect(0, 0, 300, 200)};
        screen.Copy(page, Pattern(page.size()), rects);

        page.resize(250, 150);
        QTest::qWait(200);
        QImage image = Pattern(page.size());
        image.invertPixels();
        QVERIFY(screen.Available(page));
        screen.Copy(page, image, rects);
        QCOMPARE(screen.SharedMemoryUsed(), shared && !g_overTcp);
        const QString differs = FirstDifference(ServerPixels(window), page, image,
                                                {{0, 0}, {99, 49}, {249, 149}, {180, 20}});
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void nothingIsAvailableOnAHiddenWindow()
    {
        Plain window(nullptr, Qt::gray);
        window.resize(100, 100);
        Plain page(&window, Qt::blue);
        page.setGeometry(0, 20, 100, 80);
        DirectScreenCopy screen;
        QVERIFY(!screen.Available(page));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(screen.Available(page));
        page.hide();
        QVERIFY(!screen.Available(page));
        page.show();
        window.hide();
        QVERIFY(!screen.Available(page));
    }
};

int main(int argc, char** argv)
{
    testsupport::XServer server;
    g_overTcp = std::getenv("QUILLON_TEST_X_OVER_TCP") != nullptr;
    g_serverRuns = server.StartForThisProcess(g_overTcp);
    QApplication application(argc, argv);
    TestDirectScreenCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestDirectScreenCopy.moc"
