#include "controls/BitmapHelpers.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteTable.h"
#include "settings/ProfileKeys.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/prctl.h>

// A user's working session on the real programs under an X server of the
// test's own: the panel started through WF, a box added from the menu bar, a
// card port dragged onto the box with the pointer, a fader pulled and a
// channel muted on the Mixer page, "E&xit"; the next start shows all of it
// again, on the screen and on the card; a second start while the window is
// hidden brings it back on its Hardware Settings page.

namespace {

using geometry::Point;

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kLauncher = QStringLiteral(QUILLON_WF_PATH);
const QString kGrab = QStringLiteral(QUILLON_GRAB_PATH);

// Generous: a sanitized build on two busy cores takes seconds to start.
constexpr int kWaitMs = 60000;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Channel codes of the Wave1 strip's two sides.
constexpr int kWave1Left = 0 * 65536 + 1;
constexpr int kWave1Right = 0 * 65536 + 2;
constexpr int kWave1Strip = 0;
// How far the user pulls the Wave1 fader down, in pixels.
constexpr int kFaderPull = 40;
// The Veyra A is the third item of "Add Inputs".
constexpr int kVeyraA = 1;
constexpr int kVeyraAItem = 2;
// The box link of the first slot on the Input 1/2 pair: box 1, pair 1, on.
const QString kBoxLinkCall = QStringLiteral("_WFSetBoxCh 1 1 1 -> 1");

QString LogFile()
{
    return testsupport::SandboxRoot() + "/sim.log";
}

QString Log()
{
    return QString::fromUtf8(testsupport::ReadFile(LogFile()));
}

// The argument after `call` in its last line of the log ("_SetVolume 1 50 -> 1"
// gives 50 for "_SetVolume 1").
std::optional<int> LastArgument(const QString& log, const QString& call)
{
    const QStringList lines = log.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->startsWith(call + ' '))
            continue;
        bool isNumber = false;
        const int value = line->mid(call.size() + 1).section(' ', 0, 0).toInt(&isNumber);
        return isNumber ? std::optional<int>(value) : std::nullopt;
    }
    return std::nullopt;
}

// Polls the probe until it gives a value (or true), for up to kWaitMs.
template <typename Probe> auto WaitFor(Probe probe) -> decltype(probe())
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (auto value = probe())
            return value;
        if (clock.elapsed() > kWaitMs)
            return {};
        QTest::qWait(100);
    }
}

QPoint ToQt(Point p)
{
    return {p.x, p.y};
}

// How many of the picture's pixels the image does not show unchanged at `at`.
qsizetype Differing(const QImage& image, const QImage& picture, QPoint at)
{
    if (picture.isNull())
        return 1;
    qsizetype differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!image.rect().contains(p) ||
                (image.pixel(p) & 0xFFFFFFu) != (picture.pixel(x, y) & 0xFFFFFFu))
                ++differing;
        }
    return differing;
}

double ShareShown(const QImage& image, const QImage& picture, QPoint at)
{
    const qsizetype all = qsizetype(picture.width()) * picture.height();
    return all == 0 ? 0.0 : 1.0 - double(Differing(image, picture, at)) / double(all);
}

bool ShowsPicture(const QImage& image, int picture, Point at)
{
    return Differing(image, controls::LoadBitmapResource(picture), ToQt(at)) == 0;
}

// Where an area of a picture holds marks that stand out from its background
// (its commonest colour): along x the words of a menu bar, along y the items
// of a menu. Marks at most `gap` apart form one run, given as its first and
// last coordinate. Grey (disabled) text does not stand out.
QList<std::pair<int, int>> MarkedRuns(const QImage& image, const QRect& area, Qt::Orientation along,
                                      int gap)
{
    const QRect inside = area & image.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFFu];
    QRgb background = 0;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > most) {
            most = count.value();
            background = count.key();
        }
    const auto standsOut = [background](QRgb c) {
        return std::max({std::abs(qRed(c) - qRed(background)),
                         std::abs(qGreen(c) - qGreen(background)),
                         std::abs(qBlue(c) - qBlue(background))}) >= 96;
    };
    const bool horizontal = along == Qt::Horizontal;
    const int first = horizontal ? inside.left() : inside.top();
    const int last = horizontal ? inside.right() : inside.bottom();
    const int acrossFirst = horizontal ? inside.top() : inside.left();
    const int acrossLast = horizontal ? inside.bottom() : inside.right();
    QList<std::pair<int, int>> runs;
    for (int i = first; i <= last; ++i) {
        bool marked = false;
        for (int j = acrossFirst; j <= acrossLast && !marked; ++j)
            marked = standsOut(horizontal ? image.pixel(i, j) : image.pixel(j, i));
        if (!marked)
            continue;
        if (!runs.isEmpty() && i - runs.last().second <= gap)
            runs.last().second = i;
        else
            runs.append({i, i});
    }
    return runs;
}

int Middle(const std::pair<int, int>& run)
{
    return (run.first + run.second) / 2;
}

// The pixels the link curve between two jack centres covers on the page.
QList<QPoint> CurvePixels(QPoint from, QPoint to)
{
    QImage mask(geometry::kWidePageWidth, geometry::kPageHeight, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter painter(&mask);
        routing::CurveItem(0, from, to).Draw(painter, 0xFFFFFFu);
    }
    QList<QPoint> pixels;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if ((mask.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                pixels.append({x, y});
    return pixels;
}

double ShareInColour(const QImage& page, const QList<QPoint>& pixels, QColor colour)
{
    if (pixels.isEmpty())
        return 0.0;
    const auto inColour = std::count_if(pixels.begin(), pixels.end(), [&](QPoint p) {
        return page.rect().contains(p) && (page.pixel(p) & 0xFFFFFFu) == (colour.rgb() & 0xFFFFFFu);
    });
    return double(inColour) / double(pixels.size());
}

// Where the fader's thumb shows: the top of the thumb picture in its column,
// in page coordinates; nullopt when the column shows no thumb.
std::optional<int> ThumbTop(const QImage& page, Point fader)
{
    const QImage thumb = controls::LoadBitmapResource(res::kChannelFaderThumb);
    const int trackHeight = controls::BitmapResourceSize(res::kChannelFaderTrack).height();
    const QPoint column(fader.x + geometry::kFaderThumbX, fader.y);
    for (int y = 0; y + thumb.height() <= trackHeight; ++y)
        if (Differing(page, thumb, column + QPoint(0, y)) == 0)
            return column.y() + y;
    return std::nullopt;
}

Point Offset(Point origin, Point by)
{
    return {origin.x + by.x, origin.y + by.y};
}

Point LeftFader()
{
    return Offset(geometry::StripOrigin(kWave1Strip), geometry::kChannelVolumeFader.left);
}

Point RightFader()
{
    return Offset(geometry::StripOrigin(kWave1Strip), geometry::kChannelVolumeFader.right);
}

// A button of the Wave1 strip in page coordinates.
geometry::Rect InWave1Strip(const geometry::Rect& rect)
{
    const Point origin = geometry::StripOrigin(kWave1Strip);
    return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
            rect.bottom + origin.y};
}

Point LeftMute()
{
    const geometry::Rect rect = InWave1Strip(geometry::kLeftMuteButton);
    return {rect.left, rect.top};
}

Point RightMute()
{
    const geometry::Rect rect = InWave1Strip(geometry::kRightMuteButton);
    return {rect.left, rect.top};
}

// The panel's main window on the screen: the X window is the menu bar with
// the page area below it.
struct PanelOnScreen
{
    quint64 window = 0;
    QRect frame;

    int MenuHeight() const { return frame.height() - geometry::kPageHeight; }
    QPoint OnScreen(Point page) const
    {
        return frame.topLeft() + QPoint(page.x, MenuHeight() + page.y);
    }
};

// An open menu: its window and the rows of its enabled items.
struct OpenMenu
{
    quint64 window = 0;
    QRect frame;
    QList<std::pair<int, int>> items;
};

// The test's own X display, used as a user uses one: the pointer through
// xdotool, what the windows show through quillon_window_grab.
class Desktop
{
public:
    ~Desktop() { Stop(); }

    // Empty when the server runs, else why it could not start.
    QString Start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return QStringLiteral("Xvfb is not installed");
        // The server ends with the test, whatever way the test ends.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // The server takes the first free display and names it on its standard output.
        server_.start(program, {"-displayfd", "1", "-screen", "0",
                                QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                "-nolisten", "tcp", "-noreset"});
        if (!server_.waitForStarted(kWaitMs))
            return "Xvfb does not start: " + server_.errorString();
        QByteArray answer;
        QElapsedTimer clock;
        clock.start();
        while (!answer.contains('\n') && clock.elapsed() < kWaitMs &&
               server_.state() == QProcess::Running) {
            server_.waitForReadyRead(200);
            answer += server_.readAllStandardOutput();
        }
        bool isNumber = false;
        const int number = answer.trimmed().toInt(&isNumber);
        if (!answer.contains('\n') || !isNumber)
            return "Xvfb names no display: " +
                   QString::fromLocal8Bit(server_.readAllStandardError());
        name_ = ':' + QString::number(number);
        return {};
    }

    void Stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    // The environment of a program on this display: the panel's on the
    // simulated card with its call log.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", name_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("XAUTHORITY");
        environment.insert("QUILLON_SIM_LOG", LogFile());
        return environment;
    }

    // What xdotool printed; a search that finds nothing prints nothing.
    QString Xdo(const QStringList& arguments) const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(Environment());
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(kWaitMs)) {
            xdotool.kill();
            xdotool.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(xdotool.readAllStandardOutput());
    }

    QList<quint64> VisibleWindows(pid_t pid) const
    {
        QList<quint64> windows;
        const QStringList ids = Xdo({"search", "--onlyvisible", "--pid", QString::number(pid)})
                                    .split('\n', Qt::SkipEmptyParts);
        for (const QString& id : ids)
            windows << id.trimmed().toULongLong();
        return windows;
    }

    QRect Geometry(quint64 window) const
    {
        QHash<QString, int> values;
        for (const QString& line : Xdo({"getwindowgeometry", "--shell", QString::number(window)})
                                       .split('\n', Qt::SkipEmptyParts))
            values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                     values.value("HEIGHT"));
    }

    QImage Grab(quint64 window) const
    {
        const QString file = testsupport::SandboxRoot() + "/grab.png";
        QFile::remove(file);
        QProcess grab;
        grab.setProcessEnvironment(Environment());
        grab.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        grab.start(kGrab, {QString::number(window), file});
        if (!grab.waitForFinished(kWaitMs) || grab.exitStatus() != QProcess::NormalExit ||
            grab.exitCode() != 0)
            return {};
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    void Click(QPoint at) const { Xdo({"mousemove", X(at), Y(at), "click", "1"}); }

    // Press, move the pointer in steps as a hand does, release.
    void Drag(QPoint from, QPoint to) const
    {
        constexpr int kSteps = 8;
        QStringList arguments{"mousemove", X(from), Y(from), "mousedown", "1"};
        for (int step = 1; step <= kSteps; ++step) {
            const QPoint at = from + (to - from) * step / kSteps;
            arguments << "sleep"
                      << "0.05"
                      << "mousemove" << X(at) << Y(at);
        }
        arguments << "sleep"
                  << "0.05"
                  << "mouseup"
                  << "1";
        Xdo(arguments);
    }

    // Off every window, so that no tool tip covers what is read next.
    void PointerAway() const
    {
        Xdo({"mousemove", QString::number(kScreenWidth - 5), QString::number(kScreenHeight - 5)});
    }

private:
    static QString X(QPoint p) { return QString::number(p.x()); }
    static QString Y(QPoint p) { return QString::number(p.y()); }

    QProcess server_;
    QString name_;
};

} // namespace

class TestUserSession : public QObject
{
    Q_OBJECT

    Desktop display;
    pid_t panelPid = 0;
    PanelOnScreen panel;
    // What the first session left: the Wave1 volume on the card and where
    // the faders show it.
    std::optional<int> wave1Volume;
    int wave1ThumbTop = -1;
    // The window as last read, kept beside the test when a check fails.
    QImage lastWindow;

    // The panel's main window while it shows, with its current frame.
    std::optional<PanelOnScreen> FindPanelWindow() const
    {
        for (quint64 window : display.VisibleWindows(panelPid))
            if (display.Xdo({"getwindowname", QString::number(window)})
                    .contains("Fennix by Korvane"))
                return PanelOnScreen{window, display.Geometry(window)};
        return std::nullopt;
    }

    // The page area as the window shows it, once no menu or tool tip is open.
    QImage Page()
    {
        display.PointerAway();
        const auto quiet = WaitFor([this]() -> std::optional<PanelOnScreen> {
            const QList<quint64> windows = display.VisibleWindows(panelPid);
            if (windows.size() != 1)
                return std::nullopt;
            return FindPanelWindow();
        });
        if (!quiet)
            return {};
        panel = *quiet;
        const QImage window = display.Grab(panel.window);
        if (window.height() != panel.frame.height())
            return {};
        lastWindow = window;
        return window.copy(0, panel.MenuHeight(), window.width(), geometry::kPageHeight);
    }

    // Polls the page until the check holds on it.
    template <typename Check> bool PageShows(Check check)
    {
        return WaitFor([&] {
            const QImage page = Page();
            return !page.isNull() && check(page);
        });
    }

    // The menu window that opens after a click: one not open before, showing items.
    std::optional<OpenMenu> WaitForMenu(const QList<quint64>& before, int minimumItems)
    {
        return WaitFor([&]() -> std::optional<OpenMenu> {
            for (quint64 window : display.VisibleWindows(panelPid)) {
                if (before.contains(window))
                    continue;
                const QImage image = display.Grab(window);
                if (image.isNull())
                    continue;
                const QRect inside = image.rect().adjusted(3, 3, -3, -3);
                const auto items = MarkedRuns(image, inside, Qt::Vertical, 3);
                if (items.size() >= minimumItems)
                    return OpenMenu{window, display.Geometry(window), items};
            }
            return std::nullopt;
        });
    }

    // Clicks the menu bar's word `index` (0 "&File", 1 "&Inputs") and waits for its menu.
    std::optional<OpenMenu> OpenMenuBar(int index, int minimumItems)
    {
        if (Page().isNull())
            return std::nullopt;
        const QImage& window = lastWindow;
        const QRect bar(0, 0, window.width(), panel.MenuHeight());
        const auto words = MarkedRuns(window, bar.adjusted(3, 3, -3, -3), Qt::Horizontal, 6);
        if (words.size() <= index)
            return std::nullopt;
        const QList<quint64> before = display.VisibleWindows(panelPid);
        display.Click(panel.frame.topLeft() + QPoint(Middle(words[index]), panel.MenuHeight() / 2));
        return WaitForMenu(before, minimumItems);
    }

    // Clicks item `index` of an open menu; a negative index counts from the end.
    void ChooseItem(const OpenMenu& menu, int index)
    {
        const auto item = menu.items[index < 0 ? menu.items.size() + index : index];
        display.Click(menu.frame.topLeft() + QPoint(menu.frame.width() / 2, Middle(item)));
    }

    // "&File" > "E&xit", and the panel ends.
    bool ExitFromMenu()
    {
        const std::optional<OpenMenu> file = OpenMenuBar(0, 4);
        if (!file)
            return false;
        ChooseItem(*file, -1);
        return WaitFor([] { return testsupport::FindSandboxProcess(kPanel).pid == 0; });
    }

    // WF starts the panel and ends; the panel's window shows.
    bool StartThroughLauncher()
    {
        QProcess launcher;
        launcher.setProcessEnvironment(display.Environment());
        launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher.start(kLauncher, QStringList());
        if (!launcher.waitForFinished(kWaitMs) || launcher.exitStatus() != QProcess::NormalExit ||
            launcher.exitCode() != 0)
            return false;
        panelPid = WaitFor([] { return testsupport::FindSandboxProcess(kPanel).pid; });
        if (panelPid == 0)
            return false;
        const auto shown = WaitFor([this] { return FindPanelWindow(); });
        if (shown)
            panel = *shown;
        return shown.has_value();
    }

    // The link's ends: the card's Input 1/2 port and the first jack of the box in row 1.
    static Point LinkPort()
    {
        return geometry::CardJackCentre(geometry::JackLayout::General, routing::jack::Input12Port);
    }
    static Point LinkJack() { return geometry::BoxJackRects(kVeyraA, 1).audio[0].Centre(); }
    static QList<QPoint> LinkPixels() { return CurvePixels(ToQt(LinkPort()), ToQt(LinkJack())); }

    static QColor LinkColour()
    {
        // The Input 1/2 line's colour in a fresh profile.
        return routing::ColourFromProfile(
            static_cast<uint32_t>(settings::profile::kLineColors[1].defaultValue));
    }

    static bool ShowsBox(const QImage& page)
    {
        return ShareShown(page,
                          controls::LoadBitmapResource(geometry::FindBoxKind(kVeyraA)->picture),
                          ToQt(geometry::BoxOrigin(1))) >= 0.9;
    }

    static bool ShowsMutesOn(const QImage& page)
    {
        return ShowsPicture(page, res::kMuteOn, LeftMute()) &&
               ShowsPicture(page, res::kMuteOn, RightMute());
    }

    void ShowMixerPage()
    {
        display.Click(panel.OnScreen(geometry::PageButtonRects(0)[1].Centre()));
    }

private slots:
    void initTestCase()
    {
        testsupport::ClearProfile();
        QFile::remove(LogFile());
        QFile::remove(qEnvironmentVariable("QUILLON_SIM_STATE"));
        if (const QString why = display.Start(); !why.isEmpty())
            QSKIP(qPrintable("No X server for the session (" + why + ")"));
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                 "xdotool is not installed (./run test installs it)");
    }

    void cleanup()
    {
        if (!QTest::currentTestFailed() || lastWindow.isNull())
            return;
        const QString file = QDir::currentPath() + '/' + QTest::currentTestFunction() + ".png";
        if (lastWindow.save(file))
            qWarning("The window as last read: %s", qPrintable(file));
    }

    void cleanupTestCase()
    {
        // A failed check leaves no panel behind.
        if (const pid_t left = testsupport::FindSandboxProcess(kPanel).pid; left != 0) {
            ::kill(left, SIGKILL);
            WaitFor([] { return testsupport::FindSandboxProcess(kPanel).pid == 0; });
        }
        display.Stop();
    }

    void aUserAddsABoxLinksItAndMixes()
    {
        QVERIFY2(StartThroughLauncher(), "WF starts the panel and its window shows");
        const auto& pageButtons = geometry::PageButtonRects(0);
        QVERIFY2(PageShows([&](const QImage& page) {
                     return ShowsPicture(page, res::kWirefieldButtonLit,
                                         {pageButtons[0].left, pageButtons[0].top});
                 }),
                 "the panel opens on its Wirefield page");
        QCOMPARE(panel.frame.width(), geometry::kNarrowPageWidth);

        // "&Inputs" > "Add Inputs" > "Veyra A".
        const std::optional<OpenMenu> inputs = OpenMenuBar(1, 1);
        QVERIFY2(inputs, "the Inputs menu opens");
        const QList<quint64> before = display.VisibleWindows(panelPid);
        ChooseItem(*inputs, 0);
        const std::optional<OpenMenu> addInputs = WaitForMenu(before, 9);
        QVERIFY2(addInputs, "the Add Inputs menu opens");
        ChooseItem(*addInputs, kVeyraAItem);
        QVERIFY2(PageShows([](const QImage& page) { return ShowsBox(page); }),
                 "the box shows in row 1");
        QCOMPARE(panel.frame.width(), geometry::kWidePageWidth);

        // The card's Input 1/2 port dragged onto the box's first jack.
        const QList<QPoint> link = LinkPixels();
        QVERIFY(link.size() > 100);
        const QImage unlinked = Page();
        QVERIFY(!unlinked.isNull());
        QVERIFY(ShareInColour(unlinked, link, LinkColour()) < 0.1);
        QVERIFY(!Log().contains(kBoxLinkCall));
        display.Drag(panel.OnScreen(LinkPort()), panel.OnScreen(LinkJack()));
        QTRY_VERIFY_WITH_TIMEOUT(Log().contains(kBoxLinkCall), kWaitMs);
        QVERIFY2(PageShows([&](const QImage& page) {
                     return ShareInColour(page, link, LinkColour()) >= 0.95;
                 }),
                 "the link's curve shows in its colour");

        // The Mixer page: the Wave1 fader pulled down by its thumb.
        ShowMixerPage();
        std::optional<int> leftTop;
        std::optional<int> rightTop;
        QVERIFY2(PageShows([&](const QImage& page) {
                     leftTop = ThumbTop(page, LeftFader());
                     rightTop = ThumbTop(page, RightFader());
                     return leftTop && rightTop;
                 }),
                 "the Mixer page shows the Wave1 faders");
        const QSize thumb = controls::BitmapResourceSize(res::kChannelFaderThumb);
        const Point grip{LeftFader().x + geometry::kFaderThumbX + thumb.width() / 2,
                         *leftTop + thumb.height() / 2};
        display.Drag(panel.OnScreen(grip), panel.OnScreen({grip.x, grip.y + kFaderPull}));
        const int pulledTop = *leftTop + kFaderPull;
        const int rightBefore = *rightTop;
        // The thumb follows the pointer; the right side follows the card's new value.
        QVERIFY2(PageShows([&](const QImage& page) {
                     rightTop = ThumbTop(page, RightFader());
                     return ThumbTop(page, LeftFader()) == pulledTop && rightTop &&
                            *rightTop > rightBefore;
                 }),
                 "both Wave1 faders show the pulled volume");
        wave1Volume = LastArgument(Log(), "_SetVolume " + QString::number(kWave1Left));
        QVERIFY(wave1Volume && *wave1Volume > 0);
        QCOMPARE(LastArgument(Log(), "_SetVolume " + QString::number(kWave1Right)), wave1Volume);
        wave1ThumbTop = *rightTop;

        // A click on Wave1's left mute mutes both sides.
        const QImage unmuted = Page();
        QVERIFY(!unmuted.isNull());
        QVERIFY(!ShowsMutesOn(unmuted));
        display.Click(panel.OnScreen(InWave1Strip(geometry::kLeftMuteButton).Centre()));
        QVERIFY2(PageShows([](const QImage& page) { return ShowsMutesOn(page); }),
                 "both Wave1 mute lamps are lit");
        QVERIFY(Log().contains(QStringLiteral("_SetMute %1 1 -> 1").arg(kWave1Left)));
        QVERIFY(Log().contains(QStringLiteral("_SetMute %1 1 -> 1").arg(kWave1Right)));

        QVERIFY2(ExitFromMenu(), "\"E&xit\" ends the panel");
        QCOMPARE(Log().count("_IRP_MJ_CLOSE -> "), 1);
    }

    void theNextStartShowsTheSessionAgain()
    {
        QVERIFY2(wave1Volume, "the first session ran");
        QFile::remove(LogFile());
        QVERIFY2(StartThroughLauncher(), "WF starts the panel again");
        const QList<QPoint> link = LinkPixels();
        QVERIFY2(PageShows([&](const QImage& page) {
                     return ShowsBox(page) && ShareInColour(page, link, LinkColour()) >= 0.95;
                 }),
                 "the box and its link show on the Wirefield page");

        // Loading sent the link to the card and read the mixer back from it
        // (the Mixer page, not shown yet, reads the card again when it shows).
        const QString log = Log();
        QVERIFY(log.contains(kBoxLinkCall));
        QVERIFY(
            log.contains(QStringLiteral("_GetVolume %1 -> %2").arg(kWave1Left).arg(*wave1Volume)));
        QVERIFY(
            log.contains(QStringLiteral("_GetVolume %1 -> %2").arg(kWave1Right).arg(*wave1Volume)));
        QVERIFY(log.contains(QStringLiteral("_GetMuteState %1 -> 1").arg(kWave1Left)));
        QVERIFY(log.contains(QStringLiteral("_GetMuteState %1 -> 1").arg(kWave1Right)));

        ShowMixerPage();
        QVERIFY2(PageShows([this](const QImage& page) {
                     return ThumbTop(page, LeftFader()) == wave1ThumbTop &&
                            ThumbTop(page, RightFader()) == wave1ThumbTop && ShowsMutesOn(page);
                 }),
                 "the Wave1 faders and mutes show as they were left");
    }

    void aSecondStartShowsTheHiddenPanelOnItsHardwarePage()
    {
        QVERIFY2(testsupport::FindSandboxProcess(kPanel).pid == panelPid && panelPid != 0,
                 "the panel runs");
        // "&File" > "Close &Window" hides the window in the notification area.
        const std::optional<OpenMenu> file = OpenMenuBar(0, 4);
        QVERIFY2(file, "the File menu opens");
        ChooseItem(*file, -2);
        QVERIFY2(WaitFor([this] { return !FindPanelWindow(); }), "the window hides");
        QCOMPARE(testsupport::FindSandboxProcess(kPanel).pid, panelPid);

        QProcess second;
        second.setProcessEnvironment(display.Environment());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(kPanel, QStringList());
        QVERIFY(second.waitForFinished(kWaitMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QVERIFY2(WaitFor([this] { return FindPanelWindow(); }),
                 "the running panel's window shows again");
        const auto& pageButtons = geometry::PageButtonRects(0);
        QVERIFY2(PageShows([&](const QImage& page) {
                     return ShowsPicture(page, res::kHardwareButtonLit,
                                         {pageButtons[2].left, pageButtons[2].top}) &&
                            ShowsPicture(page, res::kMixerButton,
                                         {pageButtons[1].left, pageButtons[1].top});
                 }),
                 "it shows its Hardware Settings page");
        QCOMPARE(testsupport::FindSandboxProcess(kPanel).pid, panelPid);
        QVERIFY2(ExitFromMenu(), "\"E&xit\" ends the panel");
    }
};

QTEST_MAIN(TestUserSession)
#include "TestUserSession.moc"
