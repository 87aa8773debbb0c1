/*
 * Checks which events tray activations turn into, and how the presence of a StatusNotifier host is
 * read from a D-Bus bus. The first test emits the tray icon's own signal and collects what reaches
 * the callback, with the kind of notification area set by a predicate, so no real tray is
 * involved. The second asks about a dead connection, then about a private bus before, during and
 * after a service holds the watcher's name.
 */
#include "app/NotifyIcon.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QProcess>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTest>

using Reason = QSystemTrayIcon::ActivationReason;

class TestNotifyIcon : public QObject
{
    Q_OBJECT

private slots:
    // A tray that reports double clicks (XEmbed) opens the panel on one and
    // does nothing on a single click, which it also reports before each
    // double click; a StatusNotifier host reports a left click as one
    // activation only, which then opens the panel.
    void clicksByNotificationArea_data()
    {
        QTest::addColumn<bool>("singleClicksOnly");
        QTest::addColumn<int>("reason");
        // An empty list means the callback must not be called at all.
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("system tray, click")
            << false << int(QSystemTrayIcon::Trigger) << QList<int>{};
        QTest::newRow("system tray, double click")
            << false << int(QSystemTrayIcon::DoubleClick) << QList<int>{0x203};
        QTest::newRow("system tray, right button")
            << false << int(QSystemTrayIcon::Context) << QList<int>{0x204};
        QTest::newRow("system tray, middle button")
            << false << int(QSystemTrayIcon::MiddleClick) << QList<int>{};
        QTest::newRow("StatusNotifier, click")
            << true << int(QSystemTrayIcon::Trigger) << QList<int>{0x203};
        QTest::newRow("StatusNotifier, double click")
            << true << int(QSystemTrayIcon::DoubleClick) << QList<int>{0x203};
        QTest::newRow("StatusNotifier, right button")
            << true << int(QSystemTrayIcon::Context) << QList<int>{0x204};
    }
    void clicksByNotificationArea()
    {
        QFETCH(bool, singleClicksOnly);
        QFETCH(int, reason);
        QFETCH(QList<int>, events);
        // Declared before the icon, whose callback holds a reference to it, so it outlives the
        // icon.
        QList<int> seen;
        app::NotifyIcon icon([&seen](intptr_t event) { seen << int(event); });
        icon.singleClicksOnly = [singleClicksOnly] { return singleClicksOnly; };
        icon.Add(128, QStringLiteral("Quillon Wirefield"));
        auto* tray = icon.findChild<QSystemTrayIcon*>();
        QVERIFY(tray);
        emit tray->activated(static_cast<Reason>(reason));
        QCOMPARE(seen, events);
    }

    // A StatusNotifier host is there when its watcher's service is on the
    // bus; a bus without it, or no bus, is a system tray's.
    void aStatusNotifierHostIsItsWatcherOnTheBus()
    {
        // No bus listens at this path in the sandbox, so the connection fails and stays
        // disconnected.
        const QString nowhere =
            QStringLiteral("unix:path=%1/no-bus").arg(testsupport::SandboxRoot());
        const QDBusConnection none = QDBusConnection::connectToBus(nowhere, QStringLiteral("none"));
        QVERIFY(!none.isConnected());
        QVERIFY(!app::StatusNotifierWatcherOn(none));

        QProcess daemon;
        // --nofork keeps the daemon as this process's child, so it can be ended below;
        // --print-address writes the address to read back.
        const QStringList arguments{QStringLiteral("--session"), QStringLiteral("--nofork"),
                                    QStringLiteral("--print-address")};
        daemon.start(QStringLiteral("dbus-daemon"), arguments);
        if (!daemon.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        // A failing check returns from the test early, so the clean-up sits in a guard. It closes
        // both connections before it stops their bus.
        const auto stop = qScopeGuard([&daemon] {
            QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
            QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
            daemon.terminate();
            daemon.waitForFinished();
        });
        QTRY_VERIFY(daemon.canReadLine());
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        // One connection asks while another holds the name, as a separate host process would.
        const QDBusConnection asker =
            QDBusConnection::connectToBus(address, QStringLiteral("asker"));
        QVERIFY(asker.isConnected());
        QVERIFY(!app::StatusNotifierWatcherOn(asker));

        QDBusConnection watcher = QDBusConnection::connectToBus(address, QStringLiteral("watcher"));
        QVERIFY(watcher.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        QVERIFY(app::StatusNotifierWatcherOn(asker));
        // The answer must follow the bus each time and not stay at an earlier yes.
        QVERIFY(watcher.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        QVERIFY(!app::StatusNotifierWatcherOn(asker));
    }
};

QTEST_MAIN(TestNotifyIcon)
#include "TestNotifyIcon.moc"
