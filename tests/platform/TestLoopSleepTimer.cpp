#include "platform/LoopSleepTimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <thread>

using platform::LoopSleepTimer;

namespace {

// Runs the event loop for ms, counting its rounds (each wait for events).
int RunLoopFor(int ms)
{
    int rounds = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                             [&rounds] { ++rounds; });
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return rounds;
}

// The run without glib (QT_NO_GLIB set) ticks through a QTimer in the loop.
bool GlibLoop()
{
    return !qEnvironmentVariableIsSet("QT_NO_GLIB");
}

} // namespace

class TestLoopSleepTimer : public QObject
{
    Q_OBJECT

private slots:
    void ticksRunInTheSleepWithoutRoundsOfTheLoop();
    void aDeclinedTickRunsInTheLoop();
    void stopAndRestartDropATickHandedToTheLoop();
    void theLoopStillServesItsTimersAndEvents();
};

void TestLoopSleepTimer::ticksRunInTheSleepWithoutRoundsOfTheLoop()
{
    int inSleep = 0;
    int inLoop = 0;
    LoopSleepTimer timer([&] { return ++inSleep > 0; }, [&] { ++inLoop; });
    timer.Start(10);
    QCOMPARE(timer.TicksInSleep(), GlibLoop());
    const int rounds = RunLoopFor(400);

    QVERIFY2(inSleep >= 10, qPrintable(QStringLiteral("%1 ticks").arg(inSleep)));
    QCOMPARE(inLoop, 0);
    if (GlibLoop())
        QVERIFY2(rounds < inSleep / 4,
                 qPrintable(QStringLiteral("%1 rounds for %2 ticks").arg(rounds).arg(inSleep)));
    else
        QVERIFY(rounds >= inSleep);
}

void TestLoopSleepTimer::aDeclinedTickRunsInTheLoop()
{
    // glib's dispatch depth tells where a call runs: 0 in the loop's poll,
    // 1 in the dispatch of a posted call.
    int inSleep = 0;
    int inLoop = 0;
    int sleepDepth = -1;
    int loopDepth = -1;
    LoopSleepTimer timer(
        [&] {
            ++inSleep;
            sleepDepth = std::max(sleepDepth, g_main_depth());
            return false;
        },
        [&] {
            ++inLoop;
            loopDepth = loopDepth < 0 ? g_main_depth() : std::min(loopDepth, g_main_depth());
            // The loop's own work is allowed here.
            QCoreApplication::processEvents();
        });
    timer.Start(10);
    RunLoopFor(300);
    timer.Stop();
    QVERIFY2(inLoop >= 8, qPrintable(QStringLiteral("%1 ticks").arg(inLoop)));
    QCOMPARE(inLoop, inSleep);
    if (GlibLoop()) {
        QCOMPARE(sleepDepth, 0);
        QCOMPARE(loopDepth, 1);
    }

    // A tick asked for at once runs both in the caller.
    timer.TickNow();
    QCOMPARE(inSleep, inLoop);
}

void TestLoopSleepTimer::stopAndRestartDropATickHandedToTheLoop()
{
    int inSleep = 0;
    int inLoop = 0;
    LoopSleepTimer* self = nullptr;
    bool restart = false;
    LoopSleepTimer timer(
        [&] {
            // The first tick is declined, and the timer stopped (or started
            // again, far off) before the loop could run it.
            if (++inSleep == 1) {
                if (restart)
                    self->Start(10'000);
                else
                    self->Stop();
            }
            return false;
        },
        [&] { ++inLoop; });
    self = &timer;
    for (bool again : {false, true}) {
        restart = again;
        inSleep = 0;
        timer.Start(10);
        RunLoopFor(150);
        QCOMPARE(inSleep, 1);
        QCOMPARE(inLoop, 0);
        QCOMPARE(timer.IsActive(), again);
    }
    // Started again, it ticks again.
    timer.Start(10);
    RunLoopFor(150);
    QVERIFY(inLoop > 0);
}

void TestLoopSleepTimer::theLoopStillServesItsTimersAndEvents()
{
    // A fast timer that never hands a tick to the loop must neither starve
    // nor hurry the loop's own timers and the events posted from elsewhere.
    int ticks = 0;
    LoopSleepTimer timer([&] { return ++ticks > 0; }, [] {});
    timer.Start(3);

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 timerAt = -1;
    qint64 postedAt = -1;
    const auto quitWhenBoth = [&] {
        if (timerAt >= 0 && postedAt >= 0)
            loop.quit();
    };
    QTimer::singleShot(120, Qt::PreciseTimer, &loop, [&] {
        timerAt = clock.elapsed();
        quitWhenBoth();
    });
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        QMetaObject::invokeMethod(&loop, [&] {
            postedAt = clock.elapsed();
            quitWhenBoth();
        }, Qt::QueuedConnection);
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    poster.join();

    QVERIFY2(timerAt >= 120, qPrintable(QStringLiteral("timer at %1 ms").arg(timerAt)));
    QVERIFY(postedAt >= 40);
    // Both came long before the loop's safety stop, while the ticks ran.
    QVERIFY2(timerAt < 2000 && postedAt < 2000,
             qPrintable(QStringLiteral("timer at %1 ms, post at %2 ms").arg(timerAt).arg(postedAt)));
    QVERIFY(ticks >= 10);
}

QTEST_MAIN(TestLoopSleepTimer)
#include "TestLoopSleepTimer.moc"
