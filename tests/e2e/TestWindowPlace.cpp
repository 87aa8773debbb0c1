// Where the panel's window comes back at each start: exactly where the user
// left it, through the launcher or the panel's own command line, on every
// edition and first page, in hidden-menu mode, with and without a window
// manager. The place is the window's outer top-left, its frame's where a
// manager frames it.

#include "tests/support/TestSupport.h"
#include "tests/support/XServer.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kLauncher = QStringLiteral(QUILLON_WF_PATH);
constexpr int kWaitMs = 20000;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kCycles = 3;

// The server as the test reads it, on a connection of its own.
class Screen
{
public:
    explicit Screen(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr))
    {
        if (!xcb_connection_has_error(connection_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~Screen() { xcb_disconnect(connection_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool IsOpen() const { return root_ != 0; }

    // The panel's main window: shown, of this process, its title the panel's.
    std::optional<xcb_window_t> PanelWindow(pid_t pid)
    {
        const xcb_atom_t pidAtom = testsupport::InternAtom(connection_, "_NET_WM_PID");
        std::optional<xcb_window_t> found;
        ForEachWindow(root_, [&](xcb_window_t window) {
            if (found || !IsViewable(window) || Cardinal(window, pidAtom) != uint32_t(pid))
                return;
            if (Title(window).contains(QLatin1String("Fennix by Korvane")))
                found = window;
        });
        return found;
    }

    // The outer top-left: that of the root's child holding the window (the
    // manager's frame, or the window itself without a manager).
    std::optional<QPoint> OuterPosition(xcb_window_t window)
    {
        xcb_window_t top = window;
        for (;;) {
            testsupport::XReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, top), nullptr),
                &std::free);
            if (!tree)
                return std::nullopt;
            if (tree->parent == root_)
                break;
            top = tree->parent;
        }
        testsupport::XReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, top), nullptr),
            &std::free);
        if (!geometry)
            return std::nullopt;
        return QPoint(geometry->x, geometry->y);
    }

    // Asks for the window at this place, as a pager or a script does; the
    // manager decides where its frame then goes.
    void Move(xcb_window_t window, QPoint to)
    {
        const uint32_t values[] = {uint32_t(to.x()), uint32_t(to.y())};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             values);
        xcb_flush(connection_);
    }

private:
    void ForEachWindow(xcb_window_t parent, const std::function<void(xcb_window_t)>& visit)
    {
        testsupport::XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr),
            &std::free);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            visit(children[i]);
            ForEachWindow(children[i], visit);
        }
    }

    bool IsViewable(xcb_window_t window)
    {
        testsupport::XReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::optional<uint32_t> Cardinal(xcb_window_t window, xcb_atom_t property)
    {
        const auto reply =
            testsupport::GetProperty(connection_, window, property, XCB_ATOM_CARDINAL, 1);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    QString Title(xcb_window_t window)
    {
        const auto reply = testsupport::GetProperty(connection_, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 256);
        if (!reply)
            return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// Polls until the answer stays the same over a few looks: the window has
// been framed and sized for its first page.
std::optional<QPoint> SettledPosition(const std::function<std::optional<QPoint>()>& look)
{
    QElapsedTimer clock;
    clock.start();
    std::optional<QPoint> last;
    int same = 0;
    while (clock.elapsed() < kWaitMs) {
        const std::optional<QPoint> now = look();
        same = now && now == last ? same + 1 : 0;
        if (same == 4)
            return now;
        last = now;
        QTest::qWait(100);
    }
    return std::nullopt;
}

} // namespace

class TestWindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(),
                 "openbox is not installed (./run test installs it)");
    }

    void theWindowComesBackWhereItWasLeft_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("throughLauncher"); // else "quillonpanel /m"
        QTest::addColumn<bool>("hiddenMenu");
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("kind 0 through WF") << 0 << true << false << true;
        QTest::newRow("kind 0 /m") << 0 << false << false << true;
        QTest::newRow("kind 2 /m") << 2 << false << false << true;
        QTest::newRow("kind 4 through WF") << 4 << true << false << true;
        QTest::newRow("kind 6 through WF") << 6 << true << false << true;
        QTest::newRow("kind 0 through WF, hidden menu") << 0 << true << true << true;
        QTest::newRow("kind 6 /m, hidden menu") << 6 << false << true << true;
        QTest::newRow("kind 2 through WF, no manager") << 2 << true << false << false;
        QTest::newRow("kind 4 /m, no manager, hidden menu") << 4 << false << true << false;
    }
    void theWindowComesBackWhereItWasLeft()
    {
        QFETCH(int, kind);
        QFETCH(bool, throughLauncher);
        QFETCH(bool, hiddenMenu);
        QFETCH(bool, windowManager);

        testsupport::XServer server;
        const std::optional<std::string> display = server.Start(
            QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight).toLatin1().constData());
        QVERIFY2(display, "Xvfb starts");
        setenv("DISPLAY", display->c_str(), 1);
        if (windowManager)
            QVERIFY2(server.StartWindowManager(), "openbox manages the screen");
        Screen screen(*display);
        QVERIFY(screen.IsOpen());

        testsupport::ClearProfile();
        testsupport::WriteMachineKey(kind);
        if (hiddenMenu)
            testsupport::SetProfileValue(QStringLiteral("Setup/HideMenu"), 1);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(*display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("XAUTHORITY");

        // The first start has no place stored: the middle of the screen.
        QPoint expected(kScreenWidth / 2 - 209, kScreenHeight / 2 - 170);
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(throughLauncher ? kLauncher : kPanel,
                          throughLauncher ? QStringList{} : QStringList{"/m"});
            QVERIFY(program.waitForStarted(kWaitMs));
            if (throughLauncher)
                QVERIFY(program.waitForFinished(kWaitMs));
            pid_t pid = 0;
            QTRY_VERIFY_WITH_TIMEOUT((pid = testsupport::FindSandboxProcess(kPanel).pid) != 0,
                                     kWaitMs);
            std::optional<xcb_window_t> window;
            QTRY_VERIFY_WITH_TIMEOUT((window = screen.PanelWindow(pid)).has_value(), kWaitMs);
            const auto outer = [&] { return screen.OuterPosition(*window); };

            const std::optional<QPoint> cameAt = SettledPosition(outer);
            QVERIFY(cameAt);
            QCOMPARE(*cameAt, expected);

            // The user puts it somewhere else; wherever the manager puts the
            // frame for that is where the next start must show it.
            screen.Move(*window, QPoint(120 + 90 * cycle, 80 + 60 * cycle));
            QTRY_VERIFY_WITH_TIMEOUT(outer() != cameAt, kWaitMs);
            const std::optional<QPoint> leftAt = SettledPosition(outer);
            QVERIFY(leftAt);
            expected = *leftAt;

            // SIGTERM ends the panel as "E&xit" does.
            QCOMPARE(::kill(pid, SIGTERM), 0);
            QTRY_VERIFY_WITH_TIMEOUT(testsupport::FindSandboxProcess(kPanel).pid == 0, kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, kWaitMs);
        }
    }
};

QTEST_MAIN(TestWindowPlace)
#include "TestWindowPlace.moc"
