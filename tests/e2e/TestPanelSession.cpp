#include "platform/Command.h"
#include "platform/IniFile.h"
#include "platform/LocalChannel.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kLauncher = QStringLiteral(QUILLON_WF_PATH);

QString Root()
{
    return testsupport::SandboxRoot();
}

QString LastSettingFile()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Quillon/Panel/$LastSetting$.ns$";
}

QString LogFile()
{
    return Root() + "/sim.log";
}

// Generous: a sanitized panel among the suite's busiest tests takes seconds
// to start and to write its first state.
constexpr int kStartMs = 60000;

// Waits until the running panel answers on its local server.
bool WaitForPanel(QProcess& panel)
{
    if (!panel.waitForStarted(kStartMs))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartMs && panel.state() == QProcess::Running) {
        platform::LocalClient client;
        if (client.Connect("Qlnpan", 200))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Where a panel's session keeps its local server and its card's call log,
// and the machine lock it meets: the sandbox's own by default. Another user's
// session on the same machine (a second seat, a switched user) has a runtime
// folder of its own and the same machine lock.
struct Session
{
    QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString log = LogFile();
    QString machineLock = qEnvironmentVariable("QUILLON_MACHINE_LOCK");
};

Session AnotherUsersSession()
{
    Session other;
    other.runtimeDir = Root() + "/other-runtime";
    other.log = Root() + "/other-sim.log";
    const QByteArray folder = QFile::encodeName(other.runtimeDir);
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        qFatal("cannot make %s", folder.constData());
    QFile::remove(other.log);
    return other;
}

QString UserName()
{
    const passwd* user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
}

void StartPanel(QProcess& panel, int cards, const QStringList& arguments = {},
                QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels,
                const Session& session = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLON_SIM_CARDS", QString::number(cards));
    environment.insert("QUILLON_SIM_LOG", session.log);
    environment.insert("XDG_RUNTIME_DIR", session.runtimeDir);
    environment.insert("QUILLON_MACHINE_LOCK", session.machineLock);
    panel.setProcessEnvironment(environment);
    panel.setProcessChannelMode(channels);
    panel.start(kPanel, arguments);
}

// A second start that must not run: its status and what it said on stderr.
struct Refused
{
    int exitCode = -1;
    QByteArray errors;
};
Refused StartSecond(const Session& session = {})
{
    QProcess second;
    StartPanel(second, 1, {}, QProcess::SeparateChannels, session);
    if (!second.waitForFinished(20000)) {
        second.kill();
        second.waitForFinished();
        return {};
    }
    return {second.exitCode(), second.readAllStandardError()};
}

int LibraryLoads(const QString& log = LogFile())
{
    return QString::fromUtf8(testsupport::ReadFile(log)).count("DLLGetVer -> ");
}

// True only if the panel handles the signal and leaves with code 0. A panel killed by the signal's
// default action reports a crash exit and gives false.
bool Terminate(QProcess& panel, int signalNumber = SIGTERM)
{
    ::kill(static_cast<pid_t>(panel.processId()), signalNumber);
    return panel.waitForFinished(20000) && panel.exitStatus() == QProcess::NormalExit &&
           panel.exitCode() == 0;
}

// A configuration for every card present: its own routing, two boxes,
// solo states, hardware values, and the last card addressed.
void WriteConfiguration(int cards)
{
    platform::IniFile file(LastSettingFile());
    // Some values differ between cards, so that mixing cards up would show: card 0 gets rate 96000
    // and the others 44100, while Outpu1 alternates between 36 and 37.
    for (int n = 0; n < cards; ++n) {
        const QString c = QString::number(n);
        file.WriteInt("Inner", "Router" + c, 3);
        file.WriteInt("Inner", "SpdifOut_Card" + c, 35);
        file.WriteInt("Inner", "Outpu1_Card" + c, 36 + n % 2);
        file.WriteInt("Externel", "Inpu1_Card" + c, 145);
        file.WriteInt("Externel", "Midi1_Card" + c, 146);
        file.WriteInt("Hardware", "CodecSampleRate_Card" + c, n == 0 ? 96000 : 44100);
        file.WriteInt("Hardware", "AsioBufLatency_Card" + c, 512);
        file.WriteInt("Hardware", "RateLocked_Card" + c, 1);
        file.WriteInt("Hardware", "WaveDrvGang_Card" + c, 1);
        file.WriteInt("Solo", "m_nSolo" + c, 1);
        const QString box = "NewSignel BOX" + c;
        file.WriteInt(box, "Box01 Type", 1);
        file.WriteInt(box, "Box01 BoxNumber", 1);
        file.WriteInt(box, "Box01 BoxPosition", 1);
        file.WriteInt(box, "Box02 Type", 5);
        file.WriteInt(box, "Box02 BoxNumber", 2);
        file.WriteInt(box, "Box02 BoxPosition", 2);
    }
    // The first solo button of the last card.
    file.WriteInt("Solo", QString::asprintf("Solo%02d%d", 20 * (cards - 1), cards - 1), 1);
    // Cards count from 0, so with 3 cards the current one is card 2. From two cards up this
    // differs from 0, and a lost value cannot pass as card 0.
    file.WriteInt("MAIN Setting", "CurrentCardNumber", cards - 1);
    QVERIFY(file.Save());
}

// A running panel that this test's sandbox started; pid 0 when none runs.
testsupport::SandboxProcess FindRunningPanel()
{
    return testsupport::FindSandboxProcess(kPanel);
}

// Ends the panel that this test started and did not end, so a failed check
// leaves no panel behind.
struct EndsLeftoverPanel
{
    ~EndsLeftoverPanel()
    {
        // The check for 0 matters: kill with pid 0 would signal the test's own process group.
        if (const testsupport::SandboxProcess panel = FindRunningPanel(); panel.pid != 0)
            ::kill(panel.pid, SIGKILL);
    }
};

// A single try that needs no QProcess, for a panel started by the launcher. It serves both to wait
// for the panel and to confirm that it has gone.
bool PanelAnswers()
{
    platform::LocalClient client;
    return client.Connect("Qlnpan", 200);
}

} // namespace

class TestPanelSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row too, so the files of a run with one card never
    // reach the run with two.
    void init()
    {
        testsupport::ClearProfile();
        QFile::remove(LastSettingFile());
        QFile::remove(LogFile());
        QFile::remove(qEnvironmentVariable("QUILLON_SIM_STATE"));
    }

    void aSecondStartHandsOverAndEnds()
    {
        // Start hidden, so the hand-over is seen when the window shows.
        testsupport::SetProfileValue("Setup/OpenState", 1);
        QProcess first;
        StartPanel(first, 1);
        QVERIFY(WaitForPanel(first));
        // The server answers from the first moment; start-up writes the hidden state.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::ProfileValue("Setup/OpenWF", -1), 0, kStartMs);

        QProcess second;
        StartPanel(second, 1);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::ProfileValue("Setup/OpenWF", -1), 1, kStartMs);
        QVERIFY(Terminate(first));
    }

    // A stopped panel answers no one; it is alive all the same, so a second
    // start refuses to run beside it. With room in its socket's queue the
    // hand-over waits there and is carried out once the panel runs again.
    void aStoppedPanelIsNotTakenForDead_data()
    {
        QTest::addColumn<bool>("backlogFull");
        QTest::newRow("room in the backlog") << false;
        QTest::newRow("backlog full") << true;
    }
    void aStoppedPanelIsNotTakenForDead()
    {
        QFETCH(bool, backlogFull);
        const EndsLeftoverPanel guard;
        // Start hidden, so the hand-over is seen when the window shows.
        testsupport::SetProfileValue("Setup/OpenState", 1);
        QProcess first;
        StartPanel(first, 1);
        QVERIFY(WaitForPanel(first));
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::ProfileValue("Setup/OpenWF", -1), 0, kStartMs);
        const auto pid = static_cast<pid_t>(first.processId());
        ::kill(pid, SIGSTOP);
        const auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
        const QByteArray path = QFile::encodeName(platform::LocalServer::SocketPath("Qlnpan"));
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        QList<int> waiting;
        const auto closeWaiting = qScopeGuard([&] {
            for (int fd : std::as_const(waiting))
                ::close(fd);
        });
        for (int n = 0; backlogFull && n < 10000; ++n) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                break;
            }
            waiting.append(fd);
        }

        const Refused second = StartSecond();
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.errors.startsWith("quillonpanel: a panel already runs but does not answer"),
                 second.errors.constData());
        QVERIFY(second.errors.contains(QByteArray::number(pid)));
        QCOMPARE(LibraryLoads(), 1);
        if (backlogFull) {
            // A companion's request cannot reach it either, and is told so.
            QProcess mute;
            mute.start(QStringLiteral(QUILLON_QLNMSG_PATH),
                       {QStringLiteral("mute"), QStringLiteral("3"), QStringLiteral("1")});
            QVERIFY(mute.waitForFinished(20000));
            QCOMPARE(mute.exitCode(), 1);
            QCOMPARE(mute.readAllStandardError(),
                     QByteArray("qlnmsg: the panel (process ") + QByteArray::number(pid) +
                         ") takes no connection; the request was not sent\n");
        }

        ::kill(pid, SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), 20000);
        QCOMPARE(FindRunningPanel().pid, pid);
        if (!backlogFull)
            QTRY_COMPARE_WITH_TIMEOUT(testsupport::ProfileValue("Setup/OpenWF", -1), 1, kStartMs);
        QVERIFY(Terminate(first));
    }

    // Without its private folder no start can tell whether another panel
    // drives the card, so none runs; a panel that runs already goes on.
    void anUnusablePrivateFolderRunsNoSecondPanel_data()
    {
        QTest::addColumn<bool>("anotherUser");
        QTest::addColumn<bool>("firstRuns");
        QTest::newRow("mode 0755, a panel runs") << false << true;
        QTest::newRow("mode 0755, no panel runs") << false << false;
        QTest::newRow("another user's, a panel runs") << true << true;
    }
    void anUnusablePrivateFolderRunsNoSecondPanel()
    {
        QFETCH(bool, anotherUser);
        QFETCH(bool, firstRuns);
        if (anotherUser && geteuid() != 0)
            QSKIP("only root can give the folder to another user");
        const EndsLeftoverPanel guard;
        QProcess first;
        if (firstRuns) {
            StartPanel(first, 1);
            QVERIFY(WaitForPanel(first));
        }
        const QByteArray folder =
            QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/quillon");
        QVERIFY(mkdir(folder.constData(), 0700) == 0 || errno == EEXIST);
        const auto giveBack = [&] {
            [[maybe_unused]] const int owner = chown(folder.constData(), getuid(), getgid());
            chmod(folder.constData(), 0700);
        };
        const auto restore = qScopeGuard(giveBack);
        if (anotherUser)
            QCOMPARE(chown(folder.constData(), 65534, 65534), 0);
        else
            QCOMPARE(chmod(folder.constData(), 0755), 0);

        const Refused second = StartSecond();
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.errors.startsWith("quillonpanel: cannot make sure no other panel runs"),
                 second.errors.constData());
        QCOMPARE(LibraryLoads(), firstRuns ? 1 : 0);
        if (firstRuns) {
            giveBack();
            QVERIFY(PanelAnswers());
            QVERIFY(Terminate(first));
        }
    }

    // One panel drives the machine's cards: the panel of another user's
    // session finds them driven and ends before it loads the card library;
    // once the first has ended, that user's next start drives them.
    void anotherUsersPanelFindsTheCardsDriven()
    {
        const EndsLeftoverPanel guard;
        QProcess first;
        StartPanel(first, 1);
        QVERIFY(WaitForPanel(first));
        const Session other = AnotherUsersSession();

        const Refused second = StartSecond(other);
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(QString::fromLocal8Bit(second.errors),
                 QStringLiteral("quillonpanel: the cards of this machine are driven by the panel "
                                "of user %1 (process %2); one panel drives them at a time\n")
                     .arg(UserName())
                     .arg(first.processId()));
        QVERIFY(testsupport::ReadFile(other.log).isEmpty());
        QCOMPARE(LibraryLoads(), 1);
        QVERIFY(PanelAnswers());
        QVERIFY(Terminate(first));

        QProcess next;
        StartPanel(next, 1, {}, QProcess::ForwardedChannels, other);
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::ReadFile(other.log).contains("_WFRouter"), kStartMs);
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(Terminate(next));
        QCOMPARE(LibraryLoads(other.log), 1);
    }

    // Without the machine's lock no start can tell whether another user's
    // panel drives the cards, so none runs.
    void anUnusableMachineLockRunsNoPanel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no folder") << "no folder"
                                   << "cannot open %1: No such file or directory";
        QTest::newRow("a folder in its place") << "folder"
                                               << "%1 is not a regular file";
        QTest::newRow("a link in its place") << "link"
                                             << "%1 is a symbolic link";
    }
    void anUnusableMachineLockRunsNoPanel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Session session;
        session.machineLock = Root() + "/unusable/" + QString(kind).replace(u' ', u'-');
        QVERIFY(kind == u"no folder" || QDir().mkpath(Root() + "/unusable"));
        const QByteArray lock = QFile::encodeName(session.machineLock);
        if (kind == u"folder")
            QCOMPARE(mkdir(lock.constData(), 0755), 0);
        if (kind == u"link")
            QCOMPARE(
                symlink(QFile::encodeName(Root() + "/elsewhere").constData(), lock.constData()), 0);

        const Refused refused = StartSecond(session);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(QString::fromLocal8Bit(refused.errors),
                 QStringLiteral("quillonpanel: cannot make sure no other panel drives the cards of "
                                "this machine (%1); the panel does not start\n")
                     .arg(reason.arg(session.machineLock)));
        QCOMPARE(LibraryLoads(), 0);
        QVERIFY(!QFile::exists(Root() + "/elsewhere"));
    }

    void everyEndingSignalSavesLikeExit_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void everyEndingSignalSavesLikeExit()
    {
        QFETCH(int, signalNumber);
        // Hidden in the notification area, as the panel usually runs.
        testsupport::SetProfileValue("Setup/OpenState", 1);
        QProcess panel;
        StartPanel(panel, 1);
        QVERIFY(WaitForPanel(panel));
        // No settings file exists while the panel runs, so whatever is read below was written by
        // the ending itself.
        QVERIFY(!QFile::exists(LastSettingFile()));
        QVERIFY(Terminate(panel, signalNumber));
        platform::IniFile saved(LastSettingFile());
        QCOMPARE(saved.ReadInt("Inner", "SpdifOut_Card0", -1), 33);
        // -5 is the fallback for a missing key; any other value shows that the window position was
        // saved.
        QVERIFY(testsupport::ProfileValue("Settings/xPos", -5) != -5);
        const QString log = QString::fromUtf8(testsupport::ReadFile(LogFile()));
        // One close call, neither none nor two, shows that the ending ran its course once.
        QCOMPARE(log.count("_IRP_MJ_CLOSE -> "), 1);
    }

    void aSecondSignalDuringTheSaveChangesNothing()
    {
        QProcess panel;
        StartPanel(panel, 2);
        QVERIFY(WaitForPanel(panel));
        // Wait until start-up has reached the card, then end it twice at once.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::ReadFile(LogFile()).contains("_WFRouter"), kStartMs);
        const auto pid = static_cast<pid_t>(panel.processId());
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGINT);
        QVERIFY(panel.waitForFinished(20000));
        QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(panel.exitCode(), 0);
        platform::IniFile saved(LastSettingFile());
        QCOMPARE(saved.ReadInt("MAIN Setting", "CurrentCardNumber", -1), 0);
        QCOMPARE(saved.ReadInt("Externel", "Midi2_Card1", -1), 0);
        QCOMPARE(QString::fromUtf8(testsupport::ReadFile(LogFile())).count("_IRP_MJ_CLOSE -> "), 1);
    }

    void theConfigurationSurvivesARestart_data()
    {
        QTest::addColumn<int>("cards");
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("%d cards", n) << n;
    }
    void theConfigurationSurvivesARestart()
    {
        QFETCH(int, cards);
        WriteConfiguration(cards);

        QProcess first;
        StartPanel(first, cards, {"/WF.EXE"});
        QVERIFY(WaitForPanel(first));
        QVERIFY(Terminate(first));

        // The next start meets a freshly powered card.
        QFile::remove(qEnvironmentVariable("QUILLON_SIM_STATE"));
        QFile::remove(LogFile());
        const QByteArray afterFirstRun = testsupport::ReadFile(LastSettingFile());

        QProcess second;
        StartPanel(second, cards, {"/WF.EXE"});
        QVERIFY(WaitForPanel(second));
        QVERIFY(Terminate(second));
        QCOMPARE(testsupport::ReadFile(LastSettingFile()), afterFirstRun);

        platform::IniFile saved(LastSettingFile());
        QCOMPARE(saved.ReadInt("MAIN Setting", "CurrentCardNumber", -1), cards - 1);
        for (int n = 0; n < cards; ++n) {
            const QString c = QString::number(n);
            QCOMPARE(saved.ReadInt("Inner", "Router" + c, -1), 3);
            QCOMPARE(saved.ReadInt("Inner", "Outpu1_Card" + c, -1), 36 + n % 2);
            QCOMPARE(saved.ReadInt("Externel", "Inpu1_Card" + c, -1), 145);
            QCOMPARE(saved.ReadInt("Hardware", "AsioBufLatency_Card" + c, -1), 512);
            QCOMPARE(saved.ReadInt("Hardware", "CodecSampleRate_Card" + c, -1),
                     n == 0 ? 96000 : 44100);
            QCOMPARE(saved.ReadInt("Hardware", "RateLocked_Card" + c, -1), 1);
            QCOMPARE(saved.ReadInt("Hardware", "WaveDrvGang_Card" + c, -1), 1);
            QCOMPARE(saved.ReadInt("NewSignel BOX" + c, "Box02 Type", -1), 5);
            QCOMPARE(saved.ReadInt("NewSignel BOX" + c, "Box02 BoxPosition", -1), 2);
            QCOMPARE(saved.ReadInt("Solo", "m_nSolo" + c, -1), 1);
        }
        QCOMPARE(
            saved.ReadInt("Solo", QString::asprintf("Solo%02d%d", 20 * (cards - 1), cards - 1), -1),
            1);

        // What the second start sent, in order: the version probe first; each
        // card's hardware values and routing while loading; the current card's
        // routing again; then the mapper port.
        const QStringList log = QString::fromUtf8(testsupport::ReadFile(LogFile())).split('\n');
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.first(), QStringLiteral("DLLGetVer -> 2049"));
        QStringList milestones;
        for (const QString& line : log) {
            if (line.startsWith("_WFSetCardNumber") || line.startsWith("_SetAsioBufLatency") ||
                line.startsWith("_SetInternalClkSampleRate") ||
                line.startsWith("_WFSetOutPort12Src") || line.startsWith("_WFRouter"))
                milestones << line;
            if (line.startsWith("_WFRouter"))
                break;
        }
        QStringList expected;
        for (int n = 0; n < cards; ++n)
            expected
                << QStringLiteral("_WFSetCardNumber %1 -> 1").arg(n)
                << "_SetAsioBufLatency 512 -> 1"
                << QStringLiteral("_SetInternalClkSampleRate %1 -> 1").arg(n == 0 ? 96000 : 44100);
        for (int n = 0; n < cards; ++n)
            expected << QStringLiteral("_WFSetCardNumber %1 -> 1").arg(n)
                     << QStringLiteral("_WFSetOutPort12Src %1 -> 1").arg(n % 2 == 0 ? 5 : 6);
        // The Hardware Settings page takes the addressed card's buffer size before the mapper port.
        expected << QStringLiteral("_WFSetCardNumber %1 -> 1").arg(cards - 1)
                 << QStringLiteral("_WFSetOutPort12Src %1 -> 1").arg((cards - 1) % 2 == 0 ? 5 : 6)
                 << "_SetAsioBufLatency 512 -> 1"
                 << "_WFRouter 6 -> 1";
        QCOMPARE(milestones, expected);
    }

    // WF starts the panel beside it with "/WF.EXE" and ends at once; the
    // panel runs on, with the simulated card, until "E&xit".
    void theLauncherStartsThePanel()
    {
        testsupport::WriteMachineKey(0);
        const EndsLeftoverPanel guard;
        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLON_SIM_CARDS", "1");
        environment.insert("QUILLON_SIM_LOG", LogFile());
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher.start(kLauncher, QStringList());
        QVERIFY(launcher.waitForFinished(10000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), 20000);
        QCOMPARE(FindRunningPanel().commandLine.mid(1), QStringList{"/WF.EXE"});
        // The server answers from the first moment; the card is probed just after.
        QTRY_VERIFY_WITH_TIMEOUT(!testsupport::ReadFile(LogFile()).isEmpty(), kStartMs);
        const QStringList log = QString::fromUtf8(testsupport::ReadFile(LogFile())).split('\n');
        QCOMPARE(log.first(), QStringLiteral("DLLGetVer -> 2049"));
        // Only the Wirefield page reads the card's sources back on every tick.
        QTRY_VERIFY_WITH_TIMEOUT(
            QString::fromUtf8(testsupport::ReadFile(LogFile())).contains("_WFGetOutPort12Src"),
            10000);

        platform::LocalClient client;
        QVERIFY(client.Connect("Qlnpan"));
        platform::ChannelMessage exit;
        exit.msg = platform::message::Command;
        exit.wParam = 57665; // "E&xit"
        QVERIFY(client.Post(exit));
        QTRY_COMPARE_WITH_TIMEOUT(FindRunningPanel().pid, pid_t(0), 20000);
        QVERIFY(!PanelAnswers());
        QCOMPARE(QString::fromUtf8(testsupport::ReadFile(LogFile())).count("_IRP_MJ_CLOSE -> "), 1);
        platform::IniFile saved(LastSettingFile());
        QCOMPARE(saved.ReadInt("Inner", "SpdifOut_Card0", -1), 33);
    }
};

QTEST_GUILESS_MAIN(TestPanelSession)
#include "TestPanelSession.moc"
