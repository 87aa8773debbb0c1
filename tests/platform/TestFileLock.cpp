// The lock of a file across processes: the one every user's panel takes on
// the machine's lock file (read-only, possibly another user's) and the one of
// a user's own file.

#include "platform/FileLock.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileLock;

namespace {

QString PathIn(const QString& name)
{
    return testsupport::SandboxRoot() + u'/' + name;
}

// System calls take the path in the file system's encoding. Use constData() on the result only
// within the same expression, since the temporary array dies at its end.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Looks at the path itself and does not follow a link. On failure the mode is 0, so a later
// S_ISREG check fails instead of passing by chance.
struct stat StatOf(const QString& path)
{
    struct stat info = {};
    if (::lstat(Native(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// A child process that takes the lock and holds it until it is killed.
class LockingChild
{
public:
    // Returns only after the child has reported through the pipe, so Taken() is settled and the
    // lock, if taken, is already held. If the pipe or the fork fails, Taken() stays false.
    LockingChild(const QString& path, bool readOnly)
    {
        int ready[2] = {-1, -1};
        if (::pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // Lives on the child's stack, and the loop below never ends, so its destructor never
            // runs: only the kill releases the lock.
            FileLock lock;
            const FileLock::Result result =
                readOnly ? lock.TryLockReadOnly(path) : lock.TryLock(path);
            const char taken = result == FileLock::Result::Taken ? 1 : 0;
            [[maybe_unused]] const auto written = ::write(ready[1], &taken, 1);
            // pause returns after a handled signal, hence the loop around it.
            for (;;)
                pause();
        }
        ::close(ready[1]);
        // The parent's write end is closed by now, so if the child dies before reporting, read
        // returns 0 and the test fails instead of waiting for ever.
        char taken = 0;
        taken_ = pid_ > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 1;
        ::close(ready[0]);
    }
    ~LockingChild() { Kill(); }
    // A copy would kill and wait for the same process id a second time, when it might belong to
    // another process.
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    pid_t Pid() const { return pid_; }
    bool Taken() const { return taken_; }
    // Waits for the child after killing it, so on return the process is gone and the kernel has
    // dropped its lock. May be called again: the destructor does so after a test's own call.
    void Kill()
    {
        // kill gives 0 and -1 a special meaning, the caller's process group and every process it
        // may signal, so neither must get through.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
    bool taken_ = false;
};

// Uses the effective user, and falls back to the bare number when the system has no entry for it.
QString OwnUserName()
{
    const passwd* user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
}

} // namespace

class TestFileLock : public QObject
{
    Q_OBJECT

private slots:
    void aHeldLockNamesItsHolder_data();
    void aHeldLockNamesItsHolder();
    void aFileOthersOwnIsLockedReadOnly_data();
    void aFileOthersOwnIsLockedReadOnly();
    void aMissingFileIsMadeForEveryUser_data();
    void aMissingFileIsMadeForEveryUser();
    void onlyARegularFileIsLocked_data();
    void onlyARegularFileIsLocked();
};

void TestFileLock::aHeldLockNamesItsHolder_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only, for every user") << true;
    QTest::newRow("the user's own") << false;
}

void TestFileLock::aHeldLockNamesItsHolder()
{
    QFETCH(bool, readOnly);
    const QString path = PathIn(QStringLiteral("held.lock"));
    // Both rows use this path; removing it makes the child create the file anew in the row's own
    // way.
    QFile::remove(path);
    LockingChild child(path, readOnly);
    QVERIFY(child.Taken());

    FileLock second;
    QString error;
    // Both ways of locking must find the file held, whichever way the child took it.
    QCOMPARE(second.TryLockReadOnly(path, &error), FileLock::Result::Held);
    QCOMPARE(second.TryLock(path, &error), FileLock::Result::Held);
    QVERIFY(!second.IsLocked());
    QCOMPARE(FileLock::KernelHolder(path), child.Pid());
    QCOMPARE(FileLock::HolderUser(child.Pid()), OwnUserName());
    // Only the user's own file holds its holder's id.
    QCOMPARE(FileLock::Holder(path), readOnly ? 0 : child.Pid());

    // The kernel lets go of the lock of a killed holder.
    child.Kill();
    QCOMPARE(FileLock::KernelHolder(path), pid_t(0));
    // The same object that was refused twice can take the lock once the holder is gone, with the
    // file still in place.
    QCOMPARE(second.TryLockReadOnly(path, &error), FileLock::Result::Taken);
    // The lock of the asking process is reported too, not just those of others.
    QCOMPARE(FileLock::KernelHolder(path), getpid());
}

void TestFileLock::aFileOthersOwnIsLockedReadOnly_data()
{
    QTest::addColumn<bool>("nobodys");
    QTest::newRow("the user's own, mode 0444") << false;
    QTest::newRow("nobody's, mode 0644, in a sticky folder") << true;
}

// The machine's lock file is root's (or its first user's), in /run/lock:
// sticky and writable by all, where O_CREAT on another user's file fails.
void TestFileLock::aFileOthersOwnIsLockedReadOnly()
{
    QFETCH(bool, nobodys);
    if (nobodys && geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QString folder = PathIn(QStringLiteral("sticky"));
    // The first row leaves the folder behind, so the second may find it there.
    QVERIFY(::mkdir(Native(folder).constData(), 0700) == 0 || errno == EEXIST);
    // Set by chmod because the umask would take bits away from the mode given to mkdir.
    QCOMPARE(::chmod(Native(folder).constData(), 01777), 0);
    const QString path = folder + QStringLiteral("/machine.lock");
    // An earlier row's file may be read-only, so it is removed, not written over.
    QFile::remove(path);
    testsupport::WriteFile(path, QByteArray());
    // Comes after the write, since mode 0444 would keep an ordinary owner from opening the file
    // for writing.
    QCOMPARE(::chmod(Native(path).constData(), nobodys ? 0644 : 0444), 0);
    if (nobodys)
        QCOMPARE(::chown(Native(path).constData(), 65534, 65534), 0);
    const struct stat before = StatOf(path);

    FileLock lock;
    QString error;
    QCOMPARE(lock.TryLockReadOnly(path, &error), FileLock::Result::Taken);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(FileLock::KernelHolder(path), getpid());
    // Nothing written, nothing changed: the same file, owner and mode.
    const struct stat after = StatOf(path);
    // The same inode shows that the file was not replaced by a new one.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_mode, before.st_mode);
    // A size of 0 shows that no holder's id was written into it.
    QCOMPARE(after.st_size, off_t(0));
}

void TestFileLock::aMissingFileIsMadeForEveryUser_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 077") << 077;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 0") << 0;
}

void TestFileLock::aMissingFileIsMadeForEveryUser()
{
    QFETCH(int, mask);
    const QString path = PathIn(QStringLiteral("made.lock"));
    // Otherwise the later rows would find the file the first one made and test nothing about its
    // creation.
    QFile::remove(path);
    const mode_t old = ::umask(static_cast<mode_t>(mask));
    // The umask belongs to the whole process. The guard puts it back even when a failed check
    // returns early.
    const auto restore = qScopeGuard([old] { ::umask(old); });

    FileLock lock;
    QCOMPARE(lock.TryLockReadOnly(path), FileLock::Result::Taken);
    const struct stat made = StatOf(path);
    QVERIFY(S_ISREG(made.st_mode));
    // The mode must not depend on the umask: creating with 0644 under 077 would leave 0600, which
    // other users could not open.
    QCOMPARE(made.st_mode & 07777, mode_t(0644));
    QCOMPARE(made.st_uid, geteuid());
    QCOMPARE(FileLock::KernelHolder(path), getpid());
}

void TestFileLock::onlyARegularFileIsLocked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link to a regular file") << "link"
                                              << "is a symbolic link";
    QTest::newRow("a link to nothing") << "dangling link"
                                       << "is a symbolic link";
    QTest::newRow("a folder") << "folder"
                              << "is not a regular file";
    QTest::newRow("a FIFO") << "fifo"
                            << "is not a regular file";
}

void TestFileLock::onlyARegularFileIsLocked()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Gives each row a path of its own, such as refused-dangling-link, so the rows don't meet each
    // other's leftovers.
    const QString path = PathIn(QStringLiteral("refused-") + QString(kind).replace(u' ', u'-'));
    const QString target = path + QStringLiteral(".target");
    if (kind == u"link") {
        testsupport::WriteFile(target, QByteArray());
        QCOMPARE(::symlink(Native(target).constData(), Native(path).constData()), 0);
    } else if (kind == u"dangling link") {
        QCOMPARE(::symlink(Native(target).constData(), Native(path).constData()), 0);
    } else if (kind == u"folder") {
        QCOMPARE(::mkdir(Native(path).constData(), 0755), 0);
    } else {
        // Nobody opens the other end, so a plain blocking open for reading would hang here instead
        // of failing.
        QCOMPARE(::mkfifo(Native(path).constData(), 0644), 0);
    }

    FileLock lock;
    QString error;
    QCOMPARE(lock.TryLockReadOnly(path, &error), FileLock::Result::Failed);
    // The message names the path that was asked for, even when that is a link, and not the link's
    // target.
    QCOMPARE(error, path + u' ' + reason);
    QVERIFY(!lock.IsLocked());
    // What a link names is neither made nor locked.
    if (kind == u"dangling link")
        QVERIFY(!QFile::exists(target));
    if (kind == u"link") {
        // The target can then be locked under its own name, so it was the link that was refused;
        // the object is still usable after a failure.
        QCOMPARE(FileLock::KernelHolder(target), pid_t(0));
        QCOMPARE(lock.TryLockReadOnly(target), FileLock::Result::Taken);
    }
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "TestFileLock.moc"
