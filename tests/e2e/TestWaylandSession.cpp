// The real panel under a Wayland compositor of the test's own (weston's
// headless back end), as a user starts it: on each page the screen shows the
// page area whole, right below the menu bar, pixel for pixel as the same page
// drawn offscreen in this process on the same simulated card, with the window
// no larger than the menu bar and the page; a start in hidden-menu mode shows
// the page alone, and the next start brings the caption and the menu bar
// back; an exit writes no window place; without a tray, closing the window
// keeps the panel running and a second start brings it back. The back end
// has no seat: the panel is driven through its companion messages (qlnmsg).
// With QUILLON_WESTON_SCALE set (2), weston's output has that scale, as a
// HiDPI screen has, and this process draws its pages at the same scale.

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "card/CardLibrary.h"
#include "resources/Geometry.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Weston.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);
constexpr int kWaitMs = 60000;
// Below the desktop shell's own panel, whose clock changes with the minute.
constexpr int kDesktopTop = 40;

constexpr int kExitCommand = 57665;
constexpr int kCloseWindowCommand = 32840;

testsupport::Weston g_weston;
std::optional<std::string> g_socket;
int g_scale = 1; // the output's, in screen pixels to a logical one

// The page area and the menu bar as the panel draws them offscreen.
struct Drawn
{
    QImage page;
    QImage menuBar;
};

Drawn DrawnOffscreen(const QString& commandLine)
{
    card::CardLibrary library;
    QString error;
    if (!library.Load(&error))
        return {};
    app::PanelWindow window(library.Api(), {commandLine});
    if (!window.Initialise())
        return {};
    // The first refresh ticks fill the pages' readouts from the card.
    QTest::qWait(500);
    return {window.Page()->grab().toImage().convertToFormat(QImage::Format_RGB32),
            window.menuBar()->isVisible()
                ? window.menuBar()->grab().toImage().convertToFormat(QImage::Format_RGB32)
                : QImage()};
}

bool ShowsAt(const QImage& screen, const QImage& picture, QPoint at)
{
    if (picture.isNull() || !screen.rect().contains(QRect(at, picture.size())))
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* shown =
            reinterpret_cast<const QRgb*>(screen.constScanLine(at.y() + y)) + at.x();
        for (int x = 0; x < picture.width(); ++x)
            if ((want[x] & 0xFFFFFFu) != (shown[x] & 0xFFFFFFu))
                return false;
    }
    return true;
}

// Where the picture shows whole on the screen.
std::optional<QPoint> Find(const QImage& screen, const QImage& picture)
{
    for (int y = 0; y + picture.height() <= screen.height(); ++y)
        for (int x = 0; x + picture.width() <= screen.width(); ++x)
            if (ShowsAt(screen, picture, QPoint(x, y)))
                return QPoint(x, y);
    return std::nullopt;
}

// What the screen shows that the bare desktop does not: the panel's window
// with whatever frame the compositor or Qt gives it.
QRect Changed(const QImage& desktop, const QImage& screen)
{
    QRect changed;
    for (int y = kDesktopTop * g_scale; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((desktop.pixel(x, y) & 0xFFFFFFu) != (screen.pixel(x, y) & 0xFFFFFFu))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

QProcessEnvironment WaylandEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(*g_socket));
    // The panel takes its scale from the output, as on a desktop.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    return environment;
}

// A program of the build run to its end under the compositor.
int RunToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(WaylandEnvironment());
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QImage TakeScreen()
{
    return g_weston.Screen().convertToFormat(QImage::Format_RGB32);
}

// The desktop once the shell has drawn it and it holds still.
QImage BareDesktop()
{
    const QRect below(
        QPoint(0, kDesktopTop) * g_scale,
        QSize(testsupport::Weston::kScreenWidth, testsupport::Weston::kScreenHeight - kDesktopTop) *
            g_scale);
    QImage previous;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWaitMs) {
        const QImage screen = TakeScreen();
        const QImage part = screen.copy(below);
        const bool drawn =
            !part.isNull() && part.pixel(part.width() / 2, part.height() / 2) != qRgb(0, 0, 0);
        if (drawn && part == previous)
            return screen;
        previous = part;
        QTest::qWait(200);
    }
    return {};
}

// Takes the screen until the picture shows on it.
std::optional<QPoint> WaitForOnScreen(const QImage& picture, QImage* screen)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWaitMs) {
        *screen = TakeScreen();
        if (const std::optional<QPoint> at = Find(*screen, picture))
            return at;
        QTest::qWait(200);
    }
    return std::nullopt;
}

} // namespace

class TestWaylandSession : public QObject
{
    Q_OBJECT

    QImage desktop_;
    std::unique_ptr<QProcess> panel_;

    void StartPanel(const QString& commandLine)
    {
        panel_ = std::make_unique<QProcess>();
        panel_->setProcessEnvironment(WaylandEnvironment());
        panel_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        panel_->start(kPanel, commandLine.isEmpty() ? QStringList{} : QStringList{commandLine});
        QVERIFY(panel_->waitForStarted(kWaitMs));
    }

    // "E&xit" through a companion message, as the panel's own menu sends it.
    void ExitPanel()
    {
        QCOMPARE(RunToEnd(kQlnmsg, {"raw", "0x111", QString::number(kExitCommand), "0"}), 0);
        QVERIFY(panel_->waitForFinished(kWaitMs));
        QCOMPARE(panel_->exitCode(), 0);
    }

    // The page shows whole; with its menu bar, that lies right above it and
    // the frame hugs both; without, the window is the page alone.
    void CheckWindowOnScreen(const Drawn& drawn, bool menuShown)
    {
        QImage screen;
        const std::optional<QPoint> page = WaitForOnScreen(drawn.page, &screen);
        QVERIFY2(page, "the page area does not show whole on the screen");
        const QRect pageRect(*page, drawn.page.size());
        const QRect window = Changed(desktop_, screen);
        if (!menuShown) {
            QCOMPARE(window, pageRect);
            return;
        }
        QVERIFY(!drawn.menuBar.isNull());
        const QPoint menuAt = *page - QPoint(0, drawn.menuBar.height());
        QVERIFY2(ShowsAt(screen, drawn.menuBar, menuAt), "no menu bar right above the page area");
        // The frame is as wide at the bottom as at the sides, and the caption
        // lies above the menu bar.
        const int side = pageRect.left() - window.left();
        QVERIFY(side >= 0);
        QCOMPARE(window.right() - pageRect.right(), side);
        QCOMPARE(window.bottom() - pageRect.bottom(), side);
        QVERIFY(window.top() < menuAt.y());
    }

private slots:
    void initTestCase()
    {
        if (!g_socket)
            QSKIP("weston's headless back end cannot start here");
        desktop_ = BareDesktop();
        QVERIFY(!desktop_.isNull());
    }

    void init()
    {
        testsupport::ClearProfile();
        // A place saved in an X11 session; the meters off, so the pages hold still.
        testsupport::SetProfileValue(QStringLiteral("Settings/xPos"), 120);
        testsupport::SetProfileValue(QStringLiteral("Settings/yPos"), 80);
        testsupport::SetProfileValue(QStringLiteral("Show Level Meter"), 0);
    }

    void cleanup()
    {
        if (panel_ && panel_->state() != QProcess::NotRunning) {
            panel_->kill();
            panel_->waitForFinished();
        }
        panel_.reset();
    }

    void eachPageRightBelowTheMenuBar_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("width");
        QTest::newRow("kind 0 Mixer") << 0 << QStringLiteral("/m") << 623;
        QTest::newRow("kind 0 Wirefield") << 0 << QStringLiteral("/n") << 418;
        QTest::newRow("kind 0 Hardware Settings") << 0 << QString() << 623;
        QTest::newRow("kind 2 Mixer") << 2 << QStringLiteral("/m") << 463;
        QTest::newRow("kind 4 DVD Output") << 4 << QStringLiteral("/n") << 463;
        QTest::newRow("kind 6 Wirefield") << 6 << QStringLiteral("/n") << 708;
    }
    void eachPageRightBelowTheMenuBar()
    {
        QFETCH(int, kind);
        QFETCH(QString, commandLine);
        QFETCH(int, width);
        testsupport::WriteMachineKey(kind);
        const Drawn drawn = DrawnOffscreen(commandLine);
        QCOMPARE(drawn.page.size(), QSize(width, geometry::kPageHeight) * g_scale);
        StartPanel(commandLine);
        CheckWindowOnScreen(drawn, true);
        if (QTest::currentTestFailed())
            return;
        ExitPanel();
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/xPos"), -1), 120);
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/yPos"), -1), 80);
    }

    void hiddenMenuStartAndBack()
    {
        testsupport::WriteMachineKey(0);
        testsupport::SetProfileValue(QStringLiteral("Setup/HideMenu"), 1);
        const Drawn hidden = DrawnOffscreen(QStringLiteral("/m"));
        StartPanel(QStringLiteral("/m"));
        CheckWindowOnScreen(hidden, false);
        if (QTest::currentTestFailed())
            return;
        ExitPanel();
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Setup/HideMenu"), -1), 1);

        testsupport::SetProfileValue(QStringLiteral("Setup/HideMenu"), 0);
        const Drawn shown = DrawnOffscreen(QStringLiteral("/m"));
        StartPanel(QStringLiteral("/m"));
        CheckWindowOnScreen(shown, true);
        ExitPanel();
    }

    // weston hosts no notification area: a closed window leaves the panel
    // running, and a second start shows it on its Hardware Settings page.
    void withoutATraySecondStartBringsTheWindowBack()
    {
        testsupport::WriteMachineKey(0);
        const Drawn hardware = DrawnOffscreen(QString());
        const Drawn mixer = DrawnOffscreen(QStringLiteral("/m"));
        StartPanel(QStringLiteral("/m"));
        QImage screen;
        QVERIFY(WaitForOnScreen(mixer.page, &screen));
        QCOMPARE(RunToEnd(kQlnmsg, {"raw", "0x111", QString::number(kCloseWindowCommand), "0"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Changed(desktop_, TakeScreen()).isEmpty(), kWaitMs);
        QCOMPARE(panel_->state(), QProcess::Running);
        QCOMPARE(RunToEnd(kPanel, {}), 0);
        CheckWindowOnScreen(hardware, true);
        ExitPanel();
    }
};

int main(int argc, char** argv)
{
    g_scale = std::max(1, qEnvironmentVariableIntValue("QUILLON_WESTON_SCALE"));
    // This process draws offscreen at the output's scale.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(g_scale));
    g_socket = g_weston.Start(g_scale);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnwick Corp."));
    QApplication::setApplicationName(QStringLiteral("WF"));
    TestWaylandSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWaylandSession.moc"
