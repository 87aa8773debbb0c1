#include "controls/BitmapHelpers.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteTable.h"
#include "settings/ProfileKeys.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/VeyraLink.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <optional>

// A user's working session on the real programs under an X server of the
// test's own: the panel started through WF, a box added from the menu bar, a
// card port dragged onto the box with the pointer, a fader pulled and a
// channel muted on the Mixer page, "E&xit"; the next start shows all of it
// again, on the screen and on the card; a second start while the window is
// hidden brings it back on its Hardware Settings page.

using namespace e2e;
using namespace e2e::veyralink;

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kLauncher = QStringLiteral(QUILLON_WF_PATH);

// Channel codes of the Wave1 strip's two sides.
constexpr int kWave1Left = 0 * 65536 + 1;
constexpr int kWave1Right = 0 * 65536 + 2;
constexpr int kWave1Strip = 0;
// How far the user pulls the Wave1 fader down, in pixels.
constexpr int kFaderPull = 40;
// The Veyra A is the third item of "Add Inputs".
constexpr int kVeyraAItem = 2;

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
