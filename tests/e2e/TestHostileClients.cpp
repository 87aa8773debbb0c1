#include "platform/LocalChannel.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);
constexpr int kWaitMs = 20000;
// A desktop's usual limit of open descriptors.
constexpr rlim_t kPanelDescriptors = 1024;

bool PanelAnswers()
{
    platform::LocalClient client;
    return client.Connect("Qlnpan", 200);
}

// The panel as a desktop starts it, with a desktop's descriptor limit.
void StartPanel(QProcess& panel)
{
    panel.setProcessChannelMode(QProcess::ForwardedChannels);
    // Under AddressSanitizer freed memory waits in its quarantine, which
    // would count as the panel's: the sanitized panel frees at once.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":quarantine_size_mb=0"));
    panel.setProcessEnvironment(environment);
    panel.setChildProcessModifier([] {
        rlimit limit = {};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min(limit.rlim_max, kPanelDescriptors);
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    panel.start(kPanel);
}

void End(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

// The resident set of a process, in KiB.
qint64 ResidentKiB(qint64 pid)
{
    const QByteArray status = testsupport::ReadFile(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

sockaddr_un PanelAddress()
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(platform::LocalServer::SocketPath("Qlnpan"));
    memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return address;
}

// Connects, waiting while the backlog is full; -1 when the panel refuses.
int Connect(const sockaddr_un& address)
{
    for (int tries = 0; tries < 5000; ++tries) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN)
            return -1;
        QTest::qWait(2);
    }
    return -1;
}

// Writes what the socket takes within a moment; how much it took.
qint64 WriteWhatGoes(int fd, const QByteArray& bytes)
{
    qint64 written = 0;
    for (int idle = 0; written < bytes.size() && idle < 10;) {
        const ssize_t n =
            ::send(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            written += n;
            idle = 0;
        } else if (n < 0 && errno != EAGAIN) {
            break;
        } else {
            ++idle;
            QTest::qWait(5);
        }
    }
    return written;
}

struct Connections
{
    QList<int> fds;
    ~Connections() { CloseAll(); }
    void CloseAll()
    {
        for (int fd : std::as_const(fds))
            ::close(fd);
        fds.clear();
    }
};

} // namespace

// The real panel against local programs that connect and misbehave, as a
// careless companion or a hostile one would.
class TestHostileClients : public QObject
{
    Q_OBJECT

    QProcess panel;

private slots:
    void initTestCase()
    {
        // Room for more connections than the panel may have descriptors.
        rlimit limit = {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max < 4096)
            QSKIP("the hard limit of descriptors is too low for the test's own connections");
        limit.rlim_cur = limit.rlim_max;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }

    void init()
    {
        testsupport::ClearProfile();
        testsupport::SetProfileValue("Setup/OpenState", 1);
        StartPanel(panel);
        QVERIFY(panel.waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), kWaitMs);
    }

    void cleanup()
    {
        ::kill(static_cast<pid_t>(panel.processId()), SIGTERM);
        if (!panel.waitForFinished(kWaitMs))
            End(panel);
    }

    // More connections than the panel has descriptors: its accepts fail
    // for a while, and it serves on once they have gone.
    void moreConnectionsThanDescriptorsLeaveTheServer()
    {
        const sockaddr_un address = PanelAddress();
        Connections flood;
        for (int n = 0; n < 1100; ++n) {
            const int fd = Connect(address);
            QVERIFY2(fd >= 0, qPrintable(QStringLiteral("connection %1 refused").arg(n + 1)));
            flood.fds.append(fd);
        }
        QVERIFY(PanelAnswers());
        flood.CloseAll();

        QProcess qlnmsg;
        qlnmsg.start(kQlnmsg, {"presence"});
        QVERIFY(qlnmsg.waitForFinished(kWaitMs));
        QCOMPARE(qlnmsg.exitCode(), 0);
        QCOMPARE(qlnmsg.readAllStandardOutput(), QByteArray("present\n"));
        QCOMPARE(panel.state(), QProcess::Running);
    }

    // 1,000 clients each holding half of a frame of 1 MiB, then a client
    // that sends and never reads its replies: the panel keeps only a
    // bounded part of either, and goes on answering.
    void halfFramesAndUnreadRepliesHoldLittleMemory()
    {
        const qint64 pid = panel.processId();
        const sockaddr_un address = PanelAddress();
        const qint64 before = ResidentKiB(pid);
        QByteArray half(4, '\0');
        qToBigEndian<quint32>(platform::frame::kMaxFrame, half.data());
        half += QByteArray(platform::frame::kMaxFrame / 2, '\2');
        qint64 peak = before;
        Connections halves;
        for (int n = 0; n < 1000; ++n) {
            const int fd = Connect(address);
            QVERIFY(fd >= 0);
            halves.fds.append(fd);
            WriteWhatGoes(fd, half);
            if (n % 50 == 49)
                peak = std::max(peak, ResidentKiB(pid));
        }
        halves.CloseAll();
        QTRY_VERIFY_WITH_TIMEOUT(PanelAnswers(), kWaitMs);
        const qint64 afterHalves = ResidentKiB(pid);

        const QByteArray presence =
            platform::frame::EncodeMessage(platform::frame::Send, {0x400, 1, 0, {}});
        const QByteArray sends = presence.repeated(1'000'000);
        Connections unread;
        unread.fds.append(Connect(address));
        QVERIFY(unread.fds.first() >= 0);
        const qint64 taken = WriteWhatGoes(unread.fds.first(), sends) / presence.size();
        const qint64 withUnread = ResidentKiB(pid);
        QVERIFY(PanelAnswers());
        unread.CloseAll();

        qInfo("RSS %lld KiB before, %lld KiB at most with 1,000 half frames, %lld KiB after they "
              "closed;"
              " %lld KiB with %lld of 1,000,000 Sends taken and no reply read",
              before, peak, afterHalves, withUnread, taken);
        QVERIFY2(peak - before < 200 * 1024, "the half frames are kept");
        QVERIFY2(taken < 200'000, "the panel reads on while the replies stay unread");
        QVERIFY2(withUnread - before < 100 * 1024, "the unread replies are kept");
    }
};

QTEST_GUILESS_MAIN(TestHostileClients)
#include "TestHostileClients.moc"
