// The main window as a client of a Wayland compositor of the test's own
// (weston's headless back end): the page area right below the menu bar, a
// double click on the page taking the caption and the menu bar away and
// bringing them back, and no window place written where Wayland reports none.
// The back end has no seat, so the double click is QTest's, sent to the page.

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "resources/Geometry.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Weston.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

using app::PanelWindow;

namespace {

bool g_westonRuns = false;

// The window's parts as Qt lays them out and as the compositor is told.
void CheckLayout(PanelWindow& window, bool menuShown)
{
    const QWidget& page = *window.Page();
    const int menuHeight = menuShown ? window.menuBar()->height() : 0;
    QCOMPARE(window.menuBar()->isVisible(), menuShown);
    QCOMPARE(page.geometry(), QRect(0, menuHeight, window.width(), geometry::kPageHeight));
    QCOMPARE(window.height(), menuHeight + geometry::kPageHeight);
    // The caption is Qt's own decoration on weston, gone in hidden-menu mode.
    QCOMPARE(window.windowHandle()->frameMargins().top() > 0, menuShown);
}

} // namespace

class TestWaylandWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_westonRuns)
            QSKIP("weston's headless back end cannot start here");
        QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    }

    void init()
    {
        testsupport::ClearProfile();
        testsupport::WriteMachineKey(0);
    }

    void doubleClickHidesAndRestoresCaptionAndMenuBar_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("width");
        QTest::newRow("Mixer") << QStringLiteral("/m") << 623;
        QTest::newRow("Wirefield") << QStringLiteral("/n") << 418;
        QTest::newRow("Hardware Settings") << QString() << 623;
    }
    void doubleClickHidesAndRestoresCaptionAndMenuBar()
    {
        QFETCH(QString, commandLine);
        QFETCH(int, width);
        testsupport::RecordingCard card;
        PanelWindow window(card.Api(), {commandLine});
        QVERIFY(window.Initialise());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.width(), width);
        CheckLayout(window, true);
        if (QTest::currentTestFailed())
            return;

        // A spot of the page that no button holds, on every page.
        const QPoint blank(200, 385);
        for (const bool hidden : {true, false}) {
            QTest::mouseDClick(window.Page(), Qt::LeftButton, {}, blank);
            QCOMPARE(window.MenuHidden(), hidden);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.width(), width);
            CheckLayout(window, !hidden);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(testsupport::ProfileValue(QStringLiteral("Setup/HideMenu"), -1),
                     hidden ? 1 : 0);
        }
    }

    // Wayland neither places a window nor says where it is: a place saved in
    // an X11 session survives a Wayland session's exit.
    void exitKeepsTheSavedPlace()
    {
        testsupport::SetProfileValue(QStringLiteral("Settings/xPos"), 120);
        testsupport::SetProfileValue(QStringLiteral("Settings/yPos"), 80);
        testsupport::RecordingCard card;
        PanelWindow window(card.Api(), {QStringLiteral("/m")});
        QVERIFY(window.Initialise());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.RequestExit();
        // Closing the card library is the last step of the way out.
        QTRY_VERIFY(!card.CallsNamed({QStringLiteral("_IRP_MJ_CLOSE")}).empty());
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/xPos"), -1), 120);
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/yPos"), -1), 80);
    }
};

int main(int argc, char** argv)
{
    testsupport::Weston weston;
    g_westonRuns = weston.StartForThisProcess();
    QApplication application(argc, argv);
    TestWaylandWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWaylandWindow.moc"
