/*
 * These tests start the real panel program as a child process, send it requests through the qlnmsg
 * program, and judge the outcome by qlnmsg's exit code and output and by the call log that the
 * simulated card writes. Each test starts its own panel and waits until it accepts a connection
 * before sending anything. The log path, and the settings and card state that init resets, are
 * shared between tests, so the tests have to run one after another.
 */
#include "platform/LocalChannel.h"
#include "tests/e2e/QlnmsgRun.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <csignal>

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);
const QString kCompletion = QStringLiteral(QUILLON_COMPLETION_PATH);
constexpr int kWaitMs = 20000;

// The panel gets this path through QUILLON_SIM_LOG, and the tests read the same file to see which
// card calls were made.
QString LogFile()
{
    return testsupport::SandboxRoot() + "/sim.log";
}

// Does nothing for a process that has already ended, so a scope guard may call it after a normal
// shutdown too. The wait after the kill keeps the QProcess from being destroyed while its child
// still runs.
void End(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

using Run = e2e::QlnmsgRun;

// Blocks until qlnmsg ends. A run that crashes or exceeds kWaitMs yields exit code -1, which
// matches neither the 0 nor the 1 that the tests expect.
Run Qlnmsg(const QStringList& arguments)
{
    return e2e::RunQlnmsg(kQlnmsg, arguments, kWaitMs);
}

// One short attempt with a client that is dropped on return; callers repeat it until the panel's
// server is up.
bool PanelAnswers()
{
    platform::LocalClient client;
    return client.Connect("Qlnpan", 200);
}

// Returns without waiting for the panel to be ready. The environment and channel mode must be set
// before start, because the child takes them over at launch.
void StartPanel(QProcess& panel, const QStringList& arguments = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLON_SIM_LOG", LogFile());
    panel.setProcessEnvironment(environment);
    panel.setProcessChannelMode(QProcess::ForwardedChannels);
    panel.start(kPanel, arguments);
}

} // namespace

// The real panel on the simulated card, reached by qlnmsg as a user would.
class TestCompanion : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Two tests look for the same _SetMute line, so a log left by an earlier test could
        // satisfy a later one.
        testsupport::ClearProfile();
        QFile::remove(LogFile());
        QFile::remove(qEnvironmentVariable("QUILLON_SIM_STATE"));
    }

    void companionMessagesReachTheHiddenPanel()
    {
        // Hidden: forwarding must run the refresh timer all the same.
        testsupport::SetProfileValue("Setup/OpenState", 1);
        QProcess panel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLON_SIM_CARDS", "2");
        environment.insert("QUILLON_SIM_LOG", LogFile());
        panel.setProcessEnvironment(environment);
        panel.setProcessChannelMode(QProcess::ForwardedChannels);
        panel.start(kPanel);
        // Declared after the QProcess, so it runs before the QProcess is destroyed, also when a
        // failed check returns early.
        const auto endPanel = qScopeGuard([&] { End(panel); });
        QVERIFY(panel.waitForStarted(kWaitMs));
        const auto answers = [] {
            platform::LocalClient client;
            return client.Connect("Qlnpan", 200);
        };
        // A started process may not be listening yet, so poll until a connection succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(answers(), kWaitMs);

        const Run presence = Qlnmsg({"presence"});
        QCOMPARE(presence.exitCode, 0);
        QCOMPARE(presence.output, QByteArray("present\n"));

        QCOMPARE(Qlnmsg({"mute", "3", "1"}).exitCode, 0);
        // Read once, without polling: the card call has to be in the log by the time qlnmsg has
        // returned.
        QVERIFY(testsupport::ReadFile(LogFile()).contains("_SetMute 65538 1 -> 1"));

        QProcess meters;
        meters.start(kQlnmsg, {"meters"});
        const auto endMeters = qScopeGuard([&] { End(meters); });
        QByteArray output;
        // Each read drains the pipe, so the pieces are collected in output, and counting line ends
        // ignores a line that has only partly arrived.
        const auto lines = [&] {
            output += meters.readAllStandardOutput();
            return output.count('\n');
        };
        QTRY_VERIFY_WITH_TIMEOUT(lines() >= 3, kWaitMs);
        const QList<QByteArray> frames = output.split('\n');
        // Two cards: the steps send card 1, card 0, card 1, ...
        for (int n = 0; n < 3; ++n) {
            const QList<QByteArray> words = frames.at(n).split(' ');
            QCOMPARE(words.value(0), QByteArray("card"));
            QCOMPARE(words.value(1), n % 2 == 0 ? QByteArray("1:") : QByteArray("0:"));
            // The word "card", the card number with its colon, and 24 further words: 26 in all.
            QCOMPARE(words.size(), 2 + 24);
        }
        ::kill(static_cast<pid_t>(meters.processId()), SIGINT);
        QVERIFY(meters.waitForFinished(kWaitMs));
        // Interrupting the endless meters output counts as a normal end, hence status 0.
        QCOMPARE(meters.exitCode(), 0);

        ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
        QVERIFY(panel.waitForFinished(kWaitMs));
        QCOMPARE(panel.exitCode(), 0);
        // With the panel gone, presence reports its absence through exit code 1.
        QCOMPARE(Qlnmsg({"presence"}).exitCode, 1);
    }

    // File > Open on the Wirefield page opens the file dialog (offscreen it
    // stays open); the companion has its answer at once, and clients that
    // leave while the dialog is up take nothing with them that the panel
    // still uses: it ends through its save.
    void aCommandThatOpensADialogAnswersAtOnce()
    {
        QProcess panel;
        StartPanel(panel, {"/n"});
        const auto endPanel = qScopeGuard([&] { End(panel); });
        QVERIFY(panel.waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), kWaitMs);

        const Run open = Qlnmsg({"raw", "0x111", "32802", "0"});
        QCOMPARE(open.exitCode, 0);
        QCOMPARE(open.output, QByteArray("0\n"));
        for (int n = 0; n < 20; ++n) {
            // Scoped to the loop body, so each client is destroyed right after its post, without
            // waiting for a result.
            platform::LocalClient leaving;
            QVERIFY(leaving.Connect("Qlnpan"));
            QVERIFY(leaving.Post({0x111, 57664, 0, {}}));
        }
        QCOMPARE(Qlnmsg({"presence"}).exitCode, 0);

        ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
        QVERIFY(panel.waitForFinished(kWaitMs));
        // Tells a crash apart from an orderly exit, which the exit code alone would not do
        // reliably.
        QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(panel.exitCode(), 0);
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") +
                              "/Quillon/Panel/$LastSetting$.ns$"));
    }

    // The bash completion, sourced into bash as a shell would: the verbs,
    // the sides and the running panel's strip, port and source names, each
    // as one word with its spaces escaped.
    void completionOffersTheRunningPanelsNames_data()
    {
        // The last of the words is the one being completed; an empty one asks for whatever can
        // stand at that position. Backslashes are part of the word, as a user would have typed
        // them.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("replies");
        QTest::newRow("a verb") << QStringList{"qlnmsg", "vo"} << "volume";
        QTest::newRow("a strip") << QStringList{"qlnmsg", "mute", "1", "s/p"}
                                 << "S/PDIF\\ Out S/PDIF\\ In";
        QTest::newRow("a side") << QStringList{"qlnmsg", "volume", "1", "Wave\\ 1", "b"} << "both";
        QTest::newRow("a card") << QStringList{"qlnmsg", "solo", ""} << "1";
        QTest::newRow("an input port")
            << QStringList{"qlnmsg", "link", "1", "input\\ 5"} << "Input\\ 5/6";
        QTest::newRow("a source") << QStringList{"qlnmsg", "source", "1", "Output\\ 1/2",
                                                 "wave\\ out\\ 1"}
                                  << "Wave\\ Out\\ 1/2";
    }
    void completionOffersTheRunningPanelsNames()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, replies);
        QProcess panel;
        StartPanel(panel);
        const auto endPanel = qScopeGuard([&] { End(panel); });
        QVERIFY(panel.waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), kWaitMs);

        QProcess bash;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Put first, so that a qlnmsg looked up by name inside bash is the one under test and not
        // an installed one.
        environment.insert("PATH",
                           QFileInfo(kQlnmsg).absolutePath() + ':' + environment.value("PATH"));
        bash.setProcessEnvironment(environment);
        // Sets by hand the variables bash fills before it calls a completion function. For the
        // verb row the script ends up as COMP_WORDS=("qlnmsg" "vo" ); COMP_CWORD=1, the index
        // counting from 0. Inside the double quotes a backslash before a space stays in the word.
        QString script = ". '" + kCompletion + "'; COMP_WORDS=(";
        for (const QString& word : words)
            script += '"' + word + "\" ";
        script += QStringLiteral("); COMP_CWORD=%1; _qlnmsg; echo \"${COMPREPLY[*]}\"")
                      .arg(words.size() - 1);
        bash.start("bash", {"--norc", "-c", script});
        QVERIFY(bash.waitForFinished(kWaitMs));
        // An error while sourcing or running the completion shows up here, even if the replies
        // happen to match.
        QCOMPARE(bash.readAllStandardError(), QByteArray());
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).trimmed(), replies);
    }

    // A stopped panel takes the request into its socket and carries it out
    // when it runs again: qlnmsg says so rather than that nothing happened.
    void aStoppedPanelMayStillCarryOutTheRequest()
    {
        QProcess panel;
        StartPanel(panel);
        // A check that fails while the panel is stopped still resumes it before it is ended.
        const auto endPanel = qScopeGuard([&] {
            ::kill(static_cast<pid_t>(panel.processId()), SIGCONT);
            End(panel);
        });
        QVERIFY(panel.waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), kWaitMs);
        ::kill(static_cast<pid_t>(panel.processId()), SIGSTOP);

        // qlnmsg gives up by itself after 3 s, well within the 20 s allowed here, so the exit code
        // is its own and not the -1 of a timed-out run.
        const Run mute = Qlnmsg({"mute", "3", "1"});
        QCOMPARE(mute.exitCode, 1);
        QCOMPARE(
            mute.errors,
            QByteArray("qlnmsg: no answer within 3 s; the request may still be carried out\n"));
        // Shows that the request was still waiting when qlnmsg gave up, so the same line found
        // below must come from the resumed panel.
        QVERIFY(!testsupport::ReadFile(LogFile()).contains("_SetMute 65538 1 -> 1"));
        ::kill(static_cast<pid_t>(panel.processId()), SIGCONT);
        // No reply marks the moment the resumed panel handles the request, so the log is polled.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::ReadFile(LogFile()).contains("_SetMute 65538 1 -> 1"),
                                 kWaitMs);
    }
};

// The test itself needs no window system; only the panel it starts does.
QTEST_GUILESS_MAIN(TestCompanion)
#include "TestCompanion.moc"
