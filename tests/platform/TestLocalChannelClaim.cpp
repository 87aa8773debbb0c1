// Claiming the panel's name: one server per name, a second start told that
// another runs, and what a dead or stopped panel leaves behind.

#include "platform/LocalChannel.h"
#include "tests/platform/LocalChannelFixture.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using channeltest::Message;
using platform::LocalClient;
using platform::LocalServer;

namespace {

// What a process that died leaves: a socket file that nobody listens on.
bool LeaveDeadSocket(const QString& path)
{
    // A name such as é may take more bytes than characters, so the length check below has to count
    // encoded bytes.
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The >= keeps one byte free for the closing zero, which the zeroed struct supplies. A path
    // that exactly fills sun_path is refused.
    if (native.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind creates the socket file and fails if the path already exists. Without a listen call, a
    // connection attempt is refused.
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor does not unlink the file, so the dead socket stays on disk.
    close(fd);
    return bound;
}

} // namespace

// Servers, clients and lock holders all live in this one process, so getpid() is the expected
// holder throughout. Each test uses its own channel name to keep its socket and lock files apart
// from the others'.
class TestLocalChannelClaim : public QObject
{
    Q_OBJECT

private slots:
    void claimThenAnotherRuns();
    void leftoverSocketIsReplaced_data();
    void leftoverSocketIsReplaced();
    void noServer();
    void aLockThatNoLiveProcessHoldsIsTakenAtOnce_data();
    void aLockThatNoLiveProcessHoldsIsTakenAtOnce();
    void aHeldLockWhoseSocketIsSilentIsNotTakenOver();
};

void TestLocalChannelClaim::claimThenAnotherRuns()
{
    const QString path = LocalServer::SocketPath("claim");
    // An empty path would let the final check that the file is gone pass without proving anything.
    QVERIFY(!path.isEmpty());
    {
        LocalServer first;
        QString error;
        QCOMPARE(first.ClaimName("claim", &error), LocalServer::Claim::Claimed);
        struct stat info = {};
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        // The mask drops the file type bits, leaving read and write for the owner alone.
        QCOMPARE(info.st_mode & 0777, 0600u);
        // The server holds its lock for as long as it serves.
        platform::FileLock lock;
        // The lock must conflict even between two objects in one process. Plain fcntl record locks
        // would not, as they belong to the process.
        QCOMPARE(lock.TryLock(path + ".lock"), platform::FileLock::Result::Held);
        QCOMPARE(platform::FileLock::Holder(path + ".lock"), getpid());

        LocalServer second;
        QCOMPARE(second.ClaimName("claim"), LocalServer::Claim::AnotherRuns);
        LocalServer other;
        // Claims are per name, so a different name is free while the first server still runs.
        QCOMPARE(other.ClaimName("claim-other"), LocalServer::Claim::Claimed);
    }
    // Leaving the block destroyed the first server, which must take its socket file with it.
    QVERIFY(!QFileInfo::exists(path));
    LocalServer after;
    QCOMPARE(after.ClaimName("claim"), LocalServer::Claim::Claimed);
}

void TestLocalChannelClaim::leftoverSocketIsReplaced_data()
{
    QTest::addColumn<bool>("socketFile");

    QTest::newRow("socket of a process that died") << true;
    QTest::newRow("plain file") << false;
}

void TestLocalChannelClaim::leftoverSocketIsReplaced()
{
    QFETCH(bool, socketFile);

    const QString path = LocalServer::SocketPath("leftover");
    // Clears the path first, since bind would fail on an existing file.
    QFile::remove(path);
    if (socketFile)
        QVERIFY(LeaveDeadSocket(path));
    else
        testsupport::WriteFile(path, "stale");
    LocalClient before;
    // Shows that nothing answers beforehand, so the later connection can only come from the new
    // claim.
    QVERIFY(!before.Connect("leftover", 200));

    LocalServer server;
    QString error;
    QCOMPARE(server.ClaimName("leftover", &error), LocalServer::Claim::Claimed);
    LocalClient client;
    QVERIFY(client.Connect("leftover"));
}

void TestLocalChannelClaim::noServer()
{
    LocalClient client;
    QVERIFY(!client.Connect("nobody-serves", 200));
    QVERIFY(!client.IsConnected());
    QVERIFY(!client.Post(Message(1, 2, 3)));
    QVERIFY(!client.Send(Message(1, 2, 3), 200));
    QVERIFY(!client.Register("MBby5range", "Quillon External Mixer"));

    LocalServer server;
    QString error;
    // The slash makes this name unusable, which must give Failed and a filled error text.
    QCOMPARE(server.ClaimName("bad/name", &error), LocalServer::Claim::Failed);
    QVERIFY(!error.isEmpty());
}

void TestLocalChannelClaim::aLockThatNoLiveProcessHoldsIsTakenAtOnce_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("empty, as a killed panel leaves it") << QByteArray();
    // Linux process ids stay below 4194304, so no live process can have this one.
    QTest::newRow("the id of a process that ended") << QByteArray("999999999\n");
    // The explicit length keeps all 8 bytes; without it the leading zero would end the string at
    // once.
    QTest::newRow("garbage") << QByteArray("\x00\xff lock?", 8);
}

void TestLocalChannelClaim::aLockThatNoLiveProcessHoldsIsTakenAtOnce()
{
    QFETCH(QByteArray, contents);

    const QString path = LocalServer::SocketPath("stale");
    testsupport::WriteFile(path + ".lock", contents);
    // Needs a free path, so each row relies on the previous row's server having removed its socket
    // when destroyed.
    QVERIFY(LeaveDeadSocket(path));
    LocalServer server;
    QString error;
    QCOMPARE(server.ClaimName("stale", &error), LocalServer::Claim::Claimed);
    // The holder is now this process, whatever the file contained before.
    QCOMPARE(platform::FileLock::Holder(path + ".lock"), getpid());
    LocalClient client;
    QVERIFY(client.Connect("stale"));
}

void TestLocalChannelClaim::aHeldLockWhoseSocketIsSilentIsNotTakenOver()
{
    // A holder whose socket does not answer, as a stopped panel's does not.
    const QString path = LocalServer::SocketPath("silent");
    platform::FileLock holder;
    QCOMPARE(holder.TryLock(path + ".lock"), platform::FileLock::Result::Taken);
    QVERIFY(LeaveDeadSocket(path));

    LocalServer second;
    QString error;
    // The held lock decides that the name is taken; the refused connection turns AnotherRuns into
    // AnotherIsSilent.
    QCOMPARE(second.ClaimName("silent", &error), LocalServer::Claim::AnotherIsSilent);
    QVERIFY2(error.contains(QString::number(getpid())), qPrintable(error));
    QVERIFY(!second.IsListening());
    struct stat info = {};
    // The refused claim must leave the holder's socket file in place.
    QCOMPARE(lstat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));

    holder.Unlock();
    // The same server object can try again after a refusal, and with the lock free it replaces the
    // dead socket.
    QCOMPARE(second.ClaimName("silent", &error), LocalServer::Claim::Claimed);
}

QTEST_GUILESS_MAIN(TestLocalChannelClaim)
#include "TestLocalChannelClaim.moc"
