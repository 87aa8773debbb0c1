// The companion handler behind the panel's socket: qlnmsg talking to it,
// frames that break the layout dropped, and another user refused.
#include "card/CompanionMessages.h"
#include "tests/card/CompanionFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using card::CompanionMessages;
using companiontest::Fixture;
using companiontest::MeterReads;
using platform::ChannelMessage;
using platform::Companion;

namespace {

// The path is fixed at build time through QUILLON_QLNMSG_PATH, so the tests run that exact program
// and not whichever qlnmsg the shell would find.
const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);
// Upper bound for a wait, in milliseconds. The waits end as soon as their condition holds, so a
// passing run never spends the 20 seconds.
constexpr int kWaitMs = 20000;

// Builds the line qlnmsg should print for one meter read: card 1 with values 5 and 7 gives "card
// 1: 5 7". The line break is left to the caller.
QString MeterLine(qint64 cardIndex, const QList<qint64>& values)
{
    QString line = QStringLiteral("card %1:").arg(cardIndex);
    for (const qint64 value : values)
        line += QStringLiteral(" %1").arg(value);
    return line;
}

} // namespace

// Most tests here claim the same name, Qlnpan, with a server local to the test function, and
// qlnmsgWithoutPanel needs the name unclaimed. A server kept beyond its test would therefore
// disturb the ones that follow.
class TestCompanionSocket : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each data row, not once per function. The kernel row below depends on
    // it, since it expects the all-zero answer whatever the machine has installed.
    void init() { companiontest::PointAtNoKernelDevice(); }

    // qlnmsg against a real server in this process answering with the handler.
    void qlnmsgThroughTheSocket_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("calls");
        const QStringList noCalls;
        QTest::newRow("presence") << QStringList{"presence"} << 0 << QByteArray("present\n")
                                  << noCalls;
        // Four reply bytes in hex, then the result of the query, 0 here.
        QTest::newRow("kernel") << QStringList{"kernel"} << 0 << QByteArray("00 00 00 00 0\n")
                                << noCalls;
        // Index 3 becomes channel 3 / 2 = 1 and side 3 % 2 + 1 = 2, and the card code is 1 * 65536
        // + 2 = 65538.
        QTest::newRow("mute") << QStringList{"mute", "3", "1"} << 0 << QByteArray()
                              << QStringList{"_SetMute 65538 1"};
        // 0x14 is index 20, so channel 10, side 1: 10 * 65536 + 1 = 655361. The row also shows
        // that numbers may be given in hex.
        QTest::newRow("mute master, hex") << QStringList{"mute", "0x14", "0"} << 0 << QByteArray()
                                          << QStringList{"_SetMute 655361 0"};
        // Index 21 passes the argument check and exits with 0, yet no card call may result from
        // it.
        QTest::newRow("mute 21") << QStringList{"mute", "21", "1"} << 0 << QByteArray() << noCalls;
        // One layout number turns into five card calls. The lists are compared in order, so
        // changing the sequence of calls fails this row too.
        QTest::newRow("layout 7") << QStringList{"layout", "7"} << 0 << QByteArray()
                                  << QStringList{"_WFSetSpdifOutSrc 1", "_WFSetOutPort12Src 0",
                                                 "_WFSetOutPort34Src 2", "_WFSetOutPort56Src 2",
                                                 "_WFSetOutPort78Src 0"};
        // The same message as the hand-made presence frames further down: 0x400 with 1 and 0. Here
        // the reply is printed as it came, where the presence command prints a word.
        QTest::newRow("raw presence")
            << QStringList{"raw", "0x400", "1", "0"} << 0 << QByteArray("1 99 99\n") << noCalls;
        // 1024 is 0x400 in decimal. The argument starting with a minus sign must be read as a
        // number and not as an option; in 32 bits -65535 is 0xFFFF0001.
        QTest::newRow("raw mute, negative lParam")
            << QStringList{"raw", "1024", "3", "-65535"} << 0 << QByteArray("1\n") << noCalls;
        // A reply of 0 is still a reply, so the exit code stays 0.
        QTest::newRow("raw unknown")
            << QStringList{"raw", "0x999", "0", "0"} << 0 << QByteArray("0\n") << noCalls;
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("qlnmsg 8.1\n")
                                 << noCalls;
        // Each of these must end with code 2, print nothing on standard output and reach no card
        // call. Several sit just past a limit: 65536 is one more than 16 bits hold, 0x100000000
        // one more than 32 bits hold. --range2 is valid for meters but not for presence.
        for (const QStringList& bad :
             {QStringList{}, QStringList{"frob"}, QStringList{"layout", "8"},
              QStringList{"layout", "3"}, QStringList{"mute", "1"},
              QStringList{"mute", "65536", "0"}, QStringList{"mute", "-1", "0"},
              QStringList{"mute", "x", "0"}, QStringList{"presence", "--bogus"},
              QStringList{"presence", "--range2"}, QStringList{"raw", "0x100000000", "0", "0"},
              QStringList{"register", "OnlyClass"}})
            QTest::addRow("usage: %s", qPrintable(bad.join(u' ')))
                << bad << 2 << QByteArray() << noCalls;
    }

    // Runs the real program once per row and follows the request all the way: qlnmsg writes to the
    // socket, the server passes the message to the handler, and the fixture records the card calls
    // the handler makes.
    void qlnmsgThroughTheSocket()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QStringList, calls);
        // Declared before the server and the handler, so it is destroyed after them; both the
        // handler and its seams use it.
        Fixture f(1);
        platform::LocalServer server;
        // The name has to be claimed before qlnmsg starts, or the program would find no panel and
        // exit with 1.
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        server.SetHandler([&handler](const ChannelMessage& m, const Companion& s) {
            return handler.Handle(m, s);
        });
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, arguments);
        // QTRY keeps processing events while it waits, which lets the server in this same process
        // answer. A blocking waitForFinished would hold up this thread while qlnmsg waits for its
        // reply.
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlnmsg.exitCode(), exitCode);
        QCOMPARE(qlnmsg.readAllStandardOutput(), output);
        if (exitCode == 2)
            QVERIFY(qlnmsg.readAllStandardError().contains("Usage: qlnmsg"));
        // Checked after qlnmsg has ended, so an unwanted call shows up as an extra entry and a
        // missing one as a gap.
        QCOMPARE(f.Calls(), calls);
    }

    void qlnmsgHelp()
    {
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"--help"});
        QVERIFY(qlnmsg.waitForFinished(kWaitMs));
        QCOMPARE(qlnmsg.exitCode(), 0);
        const QByteArray text = qlnmsg.readAllStandardOutput();
        for (const char* word :
             {"Usage: qlnmsg", "presence", "kernel", "mute INDEX STATE", "layout N",
              "meters [--range2]", "register CLASS TITLE", "raw MSG WPARAM LPARAM"})
            QVERIFY2(text.contains(word), word);
    }

    // No server is running in this process, so a blocking wait is fine here. Code 1 stands for an
    // absent panel, apart from code 2 for wrong arguments, and the explanation must go to standard
    // error only.
    void qlnmsgWithoutPanel()
    {
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"presence"});
        QVERIFY(qlnmsg.waitForFinished(kWaitMs));
        QCOMPARE(qlnmsg.exitCode(), 1);
        QVERIFY(qlnmsg.readAllStandardOutput().isEmpty());
        QVERIFY(!qlnmsg.readAllStandardError().isEmpty());
    }

    void qlnmsgMeters_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("range2");
        QTest::newRow("range 1") << QStringList{"meters"} << false;
        QTest::newRow("range 2") << QStringList{"meters", "--range2"} << true;
    }

    // Starts qlnmsg as a meter window, waits until the handler forwards to it, makes the
    // forwarding ticks by hand and compares the printed lines with what the fixture's card
    // returned. It then ends the program and checks that forwarding stops.
    void qlnmsgMeters()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, range2);
        Fixture f(2);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        server.SetHandler([&handler](const ChannelMessage& m, const Companion& s) {
            return handler.Handle(m, s);
        });
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, arguments);
        // A failed check returns from the function at once, and this program does not end by
        // itself. Declared after the process, the guard runs before the QProcess is destroyed.
        const auto end = qScopeGuard([&] { EndProcess(qlnmsg); });
        QTRY_VERIFY_WITH_TIMEOUT(handler.forwardOn, kWaitMs);
        QCOMPARE(handler.forwardUseRange2, range2);
        // The handler must forward to the very window qlnmsg registered, so the id is compared
        // with the one the server holds for that class.
        QCOMPARE(server.FindByClass("MBby5range")->id, handler.forwardTarget);
        QCOMPARE(server.FindByClass("MBby5range")->title, QStringLiteral("qlnmsg meters"));

        // Ticking by hand keeps the test independent of a timer. With forwardPhase set before each
        // tick, two ticks must give exactly two meter reads.
        for (int step = 0; step < 2; ++step) {
            handler.forwardPhase = true;
            QVERIFY(handler.ForwardingTick());
        }
        const QList<QList<qint64>> reads = MeterReads(f.Calls());
        QCOMPARE(reads.size(), 2);
        // The first read belongs to card 1 and the second to card 0, so the lines are expected in
        // that order.
        const QByteArray expected =
            (MeterLine(1, reads.at(0)) + u'\n' + MeterLine(0, reads.at(1)) + u'\n').toLatin1();
        // Each read empties the process's buffer and a line may arrive in pieces, so the text is
        // gathered here until two line breaks are in.
        QByteArray output;
        const auto lines = [&] {
            output += qlnmsg.readAllStandardOutput();
            return output.count('\n');
        };
        QTRY_VERIFY_WITH_TIMEOUT(lines() >= 2, kWaitMs);
        QCOMPARE(output, expected);

        // On Unix this sends SIGTERM. A normal exit with code 0 shows that the program handles the
        // signal and does not die of it.
        qlnmsg.terminate();
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlnmsg.exitCode(), 0);
        QVERIFY(!handler.forwardOn);
        // The fixture's list holds 50 and then 75 for the whole run, in both ranges; the two ticks
        // in between must add no entry.
        QCOMPARE(f.periods, (QList<int>{50, 75}));
    }

    // Registration is answered by the server alone: no handler is set here. The entry must last as
    // long as qlnmsg runs and disappear once it ends.
    void qlnmsgRegisterStaysUntilInterrupted()
    {
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"register", "Quillon Mixer Class", "Quillon External Mixer"});
        const auto end = qScopeGuard([&] { EndProcess(qlnmsg); });
        QTRY_VERIFY_WITH_TIMEOUT(server.FindByTitle("Quillon External Mixer"), kWaitMs);
        QCOMPARE(server.FindByTitle("Quillon External Mixer")->className,
                 QStringLiteral("Quillon Mixer Class"));
        ::kill(static_cast<pid_t>(qlnmsg.processId()), SIGINT);
        // SIGINT, as from Ctrl+C, is sent with kill because QProcess::terminate sends SIGTERM. The
        // program must end normally on it.
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlnmsg.exitCode(), 0);
        // Polled, since the server may notice the closed connection only some events after the
        // process has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!server.FindByTitle("Quillon External Mixer"), kWaitMs);
    }

    // Frames that break the layout close the connection unanswered; the
    // server goes on answering everyone else.
    void brokenFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray presence =
            platform::frame::EncodeMessage(platform::frame::Send, {0x400, 1, 0, {}});
        // The first four bytes are the length, highest byte first. Here it is 0x00100001 =
        // 1048577, one more than 1 MiB, and nothing follows it, so the length alone must get the
        // connection closed.
        QByteArray oversized(4, '\0');
        oversized[1] = '\x10';
        oversized[3] = '\x01';
        // One byte is added and the length raised by one to match. The frame is thus complete, and
        // only reading its payload can reveal the extra byte.
        QByteArray trailing = presence + 'x';
        trailing[3] = static_cast<char>(trailing[3] + 1);
        // Three bytes are cut and the length is lowered by three as well. With the old length the
        // server could simply wait for the rest, and the test would not reach the payload check.
        QByteArray shortPayload = presence.left(presence.size() - 3);
        shortPayload[3] = static_cast<char>(shortPayload[3] - 3);
        QTest::newRow("oversized length") << oversized;
        // Length 1, then kind 9. The size is given because the literal contains zero bytes, which
        // would otherwise end it at once.
        QTest::newRow("unknown kind") << QByteArray("\x00\x00\x00\x01\x09", 5);
        // Well formed in itself, but replies travel from the server to a companion and not the
        // other way.
        QTest::newRow("reply from a companion")
            << platform::frame::EncodeReply({1, QByteArray("x")});
        QTest::newRow("payload with bytes after it") << trailing;
        QTest::newRow("payload cut short") << shortPayload;
    }

    void brokenFramesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        Fixture f(1);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        int handled = 0;
        server.SetHandler([&](const ChannelMessage& m, const Companion& s) {
            ++handled;
            return handler.Handle(m, s);
        });
        // A bare socket is used because qlnmsg itself would not send such frames.
        QLocalSocket raw;
        raw.connectToServer(platform::LocalServer::SocketPath("Qlnpan"));
        QVERIFY(raw.waitForConnected(kWaitMs));
        raw.write(bytes);
        raw.flush();
        QTRY_VERIFY_WITH_TIMEOUT(raw.state() == QLocalSocket::UnconnectedState, kWaitMs);
        QVERIFY(raw.readAll().isEmpty());
        // The frame must be dropped before the handler sees it, not merely answered with nothing.
        QCOMPARE(handled, 0);

        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"presence"});
        QTRY_VERIFY_WITH_TIMEOUT(qlnmsg.state() == QProcess::NotRunning, kWaitMs);
        QCOMPARE(qlnmsg.exitCode(), 0);
        // The count goes from 0 to 1, so the message from qlnmsg is the only one that got through
        // on the same server.
        QCOMPARE(handled, 1);
    }

    // A child connects from inside the socket's folder (so no folder above it
    // needs opening) and sends the presence check, as root or as another user.
    void anotherUserIsRefused_data()
    {
        // uid 0 leaves the child as root. childExit is a ChildSend code: 1 when a reply came, 0
        // when the connection was closed without one.
        QTest::addColumn<int>("uid");
        QTest::addColumn<int>("childExit");
        QTest::newRow("same user answered") << 0 << 1;
        QTest::newRow("another user refused") << 65534 << 0;
    }

    void anotherUserIsRefused()
    {
        if (getuid() != 0)
            QSKIP("needs root to run a child as another user");
        QFETCH(int, uid);
        QFETCH(int, childExit);
        Fixture f(1);
        platform::LocalServer server;
        QCOMPARE(server.ClaimName(QStringLiteral("Qlnpan")), platform::LocalServer::Claim::Claimed);
        CompanionMessages handler(f.card.Api(), f.context, ServerSeams(server, f));
        int handled = 0;
        server.SetHandler([&](const ChannelMessage& m, const Companion& s) {
            ++handled;
            return handler.Handle(m, s);
        });
        const QString path = platform::LocalServer::SocketPath("Qlnpan");
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        const QByteArray socketPath = QFile::encodeName(path);
        // Let the other user reach the socket, so only the peer check stands in the way.
        QCOMPARE(chmod(folder.constData(), 0711), 0);
        // The folder goes back to owner-only access however the test ends, including a failed
        // check below.
        const auto restore = qScopeGuard([&] { chmod(folder.constData(), 0700); });
        // On Linux, connecting to a Unix socket needs write permission on the socket file.
        QCOMPARE(chmod(socketPath.constData(), 0666), 0);
        const QByteArray frame =
            platform::frame::EncodeMessage(platform::frame::Send, {0x400, 1, 0, {}});

        // The frame and paths are ready before the fork, so the child only makes plain system
        // calls. It leaves through _exit, which skips destructors and exit handlers; otherwise the
        // guard above would also run in the child and reset the folder's mode.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0)
            _exit(ChildSend(folder, uid, frame));
        int status = -1;
        bool ended = false;
        // WNOHANG keeps the wait from blocking the server's events. The result is remembered
        // because a child can be collected only once: another waitpid for it would fail.
        const auto finished = [&] {
            ended = ended || waitpid(child, &status, WNOHANG) == child;
            return ended;
        };
        QTRY_VERIFY_WITH_TIMEOUT(finished(), kWaitMs);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), childExit);
        // A refused user must not reach the handler at all; a missing reply alone would not prove
        // that.
        QCOMPARE(handled, uid == 0 ? 1 : 0);
    }

private:
    // A check that failed leaves the program waiting for its signal.
    static void EndProcess(QProcess& process)
    {
        // Does nothing after a normal end. Otherwise it waits after the kill, so the process is
        // gone before its QProcess is destroyed.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Takes the fixture's seams but lets window lookup and posting go through the real server. The
    // lambdas hold the server by reference, so it must outlive any handler that uses them.
    static CompanionMessages::Seams ServerSeams(platform::LocalServer& server, Fixture& f)
    {
        CompanionMessages::Seams seams = f.Seams();
        seams.findByClass = [&server](const QString& c) { return server.FindByClass(c); };
        seams.postTo = [&server](quintptr id, const ChannelMessage& m) {
            return server.PostTo(id, m);
        };
        return seams;
    }

    // 0: closed without a reply; 1: a reply came; 2: could not connect; 3: no end.
    static int ChildSend(const QByteArray& folder, int uid, const QByteArray& frame)
    {
        // Done while still root: after the switch the other user might not be able to pass the
        // folders above.
        if (chdir(folder.constData()) != 0)
            return 2;
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (uid != 0 &&
            (setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0))
            return 2;
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // Relative to the folder entered above, which also keeps the name well within the short
        // sun_path array.
        std::strcpy(address.sun_path, "Qlnpan");
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return 2;
        if (write(fd, frame.constData(), static_cast<size_t>(frame.size())) < 0)
            return 0; // closed before the frame went out
        pollfd wait = {fd, POLLIN, 0};
        // poll also wakes when the other end closes, so only a real timeout or an error gives 3.
        if (poll(&wait, 1, kWaitMs) <= 0)
            return 3;
        char byte = 0;
        // End of stream gives 0 and a reset connection gives -1; both count as closed without a
        // reply.
        return read(fd, &byte, 1) > 0 ? 1 : 0;
    }
};

QTEST_GUILESS_MAIN(TestCompanionSocket)
#include "TestCompanionSocket.moc"
