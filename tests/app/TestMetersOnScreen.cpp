// The real panel on an X server of the test's own (Xvfb), on the Mixer page
// with its meters running: the ticks draw the bars while the event loop
// sleeps, the bars reach the server, and a mute or solo the card changed
// meanwhile still shows on its button.

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "controls/CToggleButton.h"
#include "mixer/LevelMeters.h"
#include "mixer/MixerButtonTable.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XServer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

using app::PanelWindow;

namespace {

bool g_serverRuns = false;

struct LoopRun
{
    int rounds = 0; // waits of the event loop for events
    int meterReads = 0;
};

// Runs the event loop for ms, counting its rounds and the card's meter reads.
LoopRun RunLoopFor(int ms, testsupport::RecordingCard& card)
{
    card.Clear();
    LoopRun run;
    const auto connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                             &QAbstractEventDispatcher::aboutToBlock,
                                             [&run] { ++run.rounds; });
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    run.meterReads = static_cast<int>(card.CallsNamed({QStringLiteral("_GetPeakMeter")}).size());
    return run;
}

// Whether the server's pixels differ anywhere within the rectangles (in the
// page's coordinates).
bool DifferWithin(const QImage& before, const QImage& after, const std::vector<QRect>& rects,
                  QPoint pageAt)
{
    for (const QRect& rect : rects)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (before.pixel(pageAt + QPoint(x, y)) != after.pixel(pageAt + QPoint(x, y)))
                    return true;
    return false;
}

} // namespace

class TestMetersOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_serverRuns)
            QSKIP("no X server could be started (Xvfb)");
    }

    void ticksDrawTheBarsInTheSleepAndButtonsFollowTheCard()
    {
        testsupport::ClearProfile();
        testsupport::WriteMachineKey(0);
        testsupport::RecordingCard card;
        PanelWindow window(card.Api(), {QStringLiteral("/m")});
        QVERIFY(window.Initialise());
        window.ShowPanel();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget& page = *window.Page();
        const QPoint pageAt = page.mapTo(&window, QPoint());
        // The first ticks run in the loop: they draw the bars whole and find
        // the window on the server.
        RunLoopFor(400, card);

        const QImage before = testsupport::ServerPixels(window);
        const LoopRun run = RunLoopFor(600, card);
        QVERIFY2(run.meterReads >= 4, qPrintable(QStringLiteral("%1 reads").arg(run.meterReads)));
        QVERIFY2(run.rounds < run.meterReads / 2,
                 qPrintable(QStringLiteral("%1 rounds for %2 ticks").arg(run.rounds).arg(run.meterReads)));
        QVERIFY(DifferWithin(before, testsupport::ServerPixels(window),
                             mixer::LevelMeters::MixerMeterRects(0), pageAt));

        // A mute and a solo changed on the card, not through the page: the
        // next ticks go through the loop and the buttons show the change.
        for (int entry : {0, 1}) {
            const mixer::MixerButtonEntry& button = mixer::MixerButtonTable()[std::size_t(entry)];
            auto* shown = qobject_cast<controls::CToggleButton*>(
                window.MixerControlsPage()->ButtonWindow(entry));
            QVERIFY(shown != nullptr);
            const int state = shown->State() != 0 ? 0 : 1;
            if (button.IsMute())
                card.Api().SetMute(button.channelCode, state);
            else
                card.Api().SetSoloState(button.channelCode, state);
            RunLoopFor(300, card);
            QCOMPARE(shown->State(), state);
        }
        // And the sleep's ticks go on.
        const LoopRun after = RunLoopFor(600, card);
        QVERIFY2(after.rounds < after.meterReads / 2,
                 qPrintable(QStringLiteral("%1 rounds for %2 ticks").arg(after.rounds).arg(after.meterReads)));
    }
};

int main(int argc, char** argv)
{
    testsupport::XServer server;
    g_serverRuns = server.StartForThisProcess(false);
    QApplication application(argc, argv);
    TestMetersOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestMetersOnScreen.moc"
