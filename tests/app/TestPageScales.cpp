// Every page at the screen's scale, on the real window. ctest runs this test
// once per scale (QT_SCALE_FACTOR 1, 1.25, 1.5, 2 and 3); the run at 1 keeps each
// page's grab, and every other run compares its own, brought back to the
// logical size, with that one: a page lands where it lands at 1, whole, at
// any scale. At 2 and 3 the pictures come from the skin's set of that scale,
// not from the 1x one enlarged, and a drag between jacks edits as at 1.
//
// With QUILLON_SCREEN_XFT_DPI set, the scale comes from the screen instead:
// an X server of the test's own with a window manager, whose resources ask
// for that Xft.dpi, as a desktop set to 200 % does. There each page is also
// shown, and what the server holds of it is the page's own paint.

#include "app/HeaderButtons.h"
#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "controls/BitmapHelpers.h"
#include "platform/Folders.h"
#include "routing/RouteTable.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

using app::PanelWindow;
using namespace routing;

namespace {

// Where the run at scale 1 leaves its grabs for the others.
QString ReferencePath(int kind, int page)
{
    return QStringLiteral(QUILLON_PAGE_SCALES_DIR "/kind%1-page%2.png").arg(kind).arg(page);
}

bool g_onScreen = false;

qreal Scale()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

QPoint JackCentre(const PanelWindow& window, int code)
{
    const geometry::Point centre =
        geometry::CardJackRect(geometry::LayoutForCardKind(window.Cards().cardKind), code).Centre();
    return {centre.x, centre.y};
}

// How far two pictures of one size lie apart: the share of pixels off by more
// than a faint shade in any colour.
double ShareOfDifferingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
                         std::abs(qBlue(p) - qBlue(q)) > 48;
        }
    return double(differing) / (a.width() * a.height());
}

} // namespace

class TestPageScales : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;

    std::unique_ptr<PanelWindow> Start(int kind, int command)
    {
        testsupport::WriteMachineKey(kind);
        auto window = std::make_unique<PanelWindow>(card->Api(), QStringList{"/n"});
        if (!window->Initialise())
            return nullptr;
        if (kind == 0) {
            // Two boxes with their links.
            for (const int add : {32783, 32785})
                window->OnCommand(platform::Command::Make(static_cast<uint16_t>(add)));
            RouteRows& rows = window->Routing().routeTable[0];
            rows[Outpu1] = jack::Input12Source;
            rows[Outpu2] = jack::Input56Source;
            rows[Inpu1] = LinkCode(1);
            rows[Inpu3] = LinkCode(2);
        }
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(command)));
        // The levels set below stay: no tick reads the card's moving ones.
        for (QTimer* timer : window->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            timer->stop();
        window->ShowLevelMeter() = 1;
        mixer::LevelMeters::Values levels;
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i] = -4 - static_cast<int32_t>(i % 7) * 6;
        window->Meters().SetValues(levels, false);
        window->Redraw();
        return window;
    }

    static QImage Grab(PanelWindow& window)
    {
        return window.Page()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void init()
    {
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        card = std::make_unique<testsupport::RecordingCard>(1);
    }

    void pagesLandWhereTheyDoAtOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("page");
        for (const int kind : {0, 2, 3, 4, 6}) {
            const auto row = [kind](const char* name, int command, int page) {
                QTest::addRow("kind %d, %s", kind, name) << kind << command << page;
            };
            if (kind != 2)
                row("Wirefield", cmd::WirefieldPage, page::Wirefield);
            row("Mixer", cmd::MixerPage, page::Mixer);
            row("Hardware Settings", cmd::HardwarePage, page::Hardware);
            if (kind == 4)
                row("DVD Output", cmd::DvdPage, page::Dvd);
        }
    }
    void pagesLandWhereTheyDoAtOne()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(int, page);
        const std::unique_ptr<PanelWindow> window = Start(kind, command);
        QVERIFY(window != nullptr);
        QCOMPARE(window->CurrentPage(), page);
        QCOMPARE(window->Page()->height(), geometry::kPageHeight);
        const QImage grab = Grab(*window);
        const QSize logical = window->Page()->size();
        QCOMPARE(grab.size(), (QSizeF(logical) * Scale()).toSize());
        if (g_onScreen) {
            // What the server holds of the shown window is the window's own
            // paint (taken once it shows, as active). At a fractional scale
            // the window's edges are rounded to whole pixels of the screen,
            // so it may be a column or row short of a grab, which rounds up.
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTest::qWait(100);
            const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage shown = testsupport::ServerPixels(*window);
            const QSizeF exact = QSizeF(window->size()) * Scale();
            QVERIFY(std::abs(shown.width() - exact.width()) < 1 &&
                    std::abs(shown.height() - exact.height()) < 1);
            shown.setDevicePixelRatio(painted.devicePixelRatio());
            QCOMPARE(shown, painted.copy(QRect(QPoint(), shown.size())));
        }

        if (Scale() == 1.0) {
            QVERIFY(QDir().mkpath(QStringLiteral(QUILLON_PAGE_SCALES_DIR)));
            QVERIFY(grab.save(ReferencePath(kind, page)));
            return;
        }
        const QImage reference(ReferencePath(kind, page));
        QVERIFY2(!reference.isNull(), "the run at scale 1 left no grab of this page");
        QCOMPARE(reference.size(), logical);
        const QImage back = grab.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double share =
            ShareOfDifferingPixels(back, reference.convertToFormat(QImage::Format_RGB32));
        QVERIFY2(share < 0.03, qPrintable(QStringLiteral("%1 % of the page differs from scale 1")
                                              .arg(100 * share, 0, 'f', 1)));
    }

    // At a whole scale the header's current page button shows its picture of
    // that scale's set pixel for pixel, and that picture is finer than the 1x
    // one enlarged.
    void picturesComeFromTheirScalesSet_data() { pagesLandWhereTheyDoAtOne_data(); }
    void picturesComeFromTheirScalesSet()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(int, page);
        const int scale = qRound(Scale());
        if (scale < 2 || Scale() != scale)
            QSKIP("only at a whole scale above 1");
        const std::unique_ptr<PanelWindow> window = Start(kind, command);
        QVERIFY(window != nullptr);
        const geometry::Rect& rect = window->Header().PageButtonRect()[std::size_t(page - 1)];
        QVERIFY(!rect.IsEmpty());
        const int picture =
            app::header::PageButtonPicture(page, true, kind, window->Cards().outputMixerEdition);
        const QImage fine = controls::LoadBitmapResource(picture, scale);
        const QImage coarse = controls::LoadBitmapResource(picture, 1);
        QCOMPARE(fine.size(), coarse.size() * scale);
        QVERIFY(fine.convertToFormat(QImage::Format_RGB32) !=
                coarse.scaled(fine.size()).convertToFormat(QImage::Format_RGB32));
        const QImage shown =
            Grab(*window).copy(QRect(QPoint(rect.left, rect.top) * scale, fine.size()));
        QCOMPARE(shown, fine.convertToFormat(QImage::Format_RGB32));
    }

    void aDragBetweenJacksEditsAtAnyScale()
    {
        const std::unique_ptr<PanelWindow> window = Start(0, cmd::WirefieldPage);
        QVERIFY(window != nullptr);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QPoint from = JackCentre(*window, jack::Output12);
        const QPoint to = JackCentre(*window, jack::WaveOut12);
        QTest::mousePress(window->Page(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window->Page(), (from + to) / 2);
        QTest::mouseMove(window->Page(), to);
        QTest::mouseRelease(window->Page(), Qt::LeftButton, {}, to);
        QCOMPARE(window->Routing().routeTable[0][Outpu1], int(jack::WaveOut12));
    }
};

int main(int argc, char** argv)
{
    testsupport::XServer server;
    if (const QByteArray dpi = qgetenv("QUILLON_SCREEN_XFT_DPI"); !dpi.isEmpty()) {
        g_onScreen = server.StartForThisProcess("2560x1600x24") && server.StartWindowManager() &&
                     server.SetResources("Xft.dpi:\t" + dpi.toStdString() + "\n");
        if (!g_onScreen) {
            std::fprintf(stderr, "no X server could be started (Xvfb)\n");
            return 77;
        }
    }
    QApplication application(argc, argv);
    TestPageScales test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestPageScales.moc"
