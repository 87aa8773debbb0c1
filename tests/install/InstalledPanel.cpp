/*
 * Runs an installed panel against the simulated card and judges it from outside: by its local
 * socket, by the card's log and by its memory map in /proc. The order of the waits matters: the
 * library is sure to be loaded once a card call is in the log, so the map is read after that.
 */
#include "tests/install/InstalledPanel.h"

#include "platform/LocalChannel.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace installtest {

QString SimLog()
{
    return testsupport::SandboxRoot() + "/sim.log";
}

QProcessEnvironment InstalledEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QUILLONCTL_LIBRARY");
    environment.remove("LD_LIBRARY_PATH");
    environment.insert("QUILLON_SIM_LOG", SimLog());
    environment.insert("PATH", "/usr/bin:/bin");
    return environment;
}

QString LoadedCardLibrary(pid_t pid)
{
    const QString maps =
        QString::fromUtf8(testsupport::ReadFile(QStringLiteral("/proc/%1/maps").arg(pid)));
    for (const QString& line : maps.split('\n')) {
        // The fields before the path in a maps line hold no slash, so the path starts at the first
        // one. Lines for anonymous memory have none and are passed over.
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && line.endsWith("/libQuillonCtl.so"))
            return line.mid(path);
    }
    return QString();
}

bool PanelAnswers()
{
    platform::LocalClient client;
    return client.Connect("Qlnpan", 200);
}

void RunOnItsLibraryUntilTerminated(const QString& panelPath, const QString& library)
{
    QProcess panel;
    panel.setProcessEnvironment(InstalledEnvironment());
    panel.setProcessChannelMode(QProcess::ForwardedChannels);
    panel.start(panelPath);
    QVERIFY(panel.waitForStarted(10000));
    // A panel that finds no card library ends at once with status 1.
    QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers() || panel.state() != QProcess::Running, 20000);
    // The wait above also ends when the panel has stopped, so this check tells the two cases
    // apart.
    QCOMPARE(panel.state(), QProcess::Running);
    // Start-up has reached the card once the routing is sent.
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::ReadFile(SimLog()).contains("_WFRouter"), 20000);
    const auto pid = static_cast<pid_t>(panel.processId());
    QCOMPARE(LoadedCardLibrary(pid), QFileInfo(library).canonicalFilePath());
    QCOMPARE(testsupport::ReadFile(SimLog()).split('\n').first(), QByteArray("DLLGetVer -> 2049"));

    ::kill(pid, SIGTERM);
    QVERIFY(panel.waitForFinished(20000));
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);
}

} // namespace installtest
