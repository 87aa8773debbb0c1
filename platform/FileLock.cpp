#include "platform/FileLock.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kPidText = 32;

// Opens and locks tried before a file that keeps being replaced (or made and
// removed again) between them is given up.
constexpr int kReadOnlyAttempts = 8;

// Close-on-exec, or a program the panel starts would hold the lock after the
// panel ended; no link followed, and a FIFO does not block the open.
constexpr int kLockOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

QString OpenError(const QString& path, int code)
{
    if (code == ELOOP)
        return QStringLiteral("%1 is a symbolic link").arg(path);
    return QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(code));
}

// The file at name for reading, made with mode 0644 where it is missing;
// -1 with errno set when it cannot be opened or made.
int OpenReadOnlyForEveryUser(const QByteArray& name)
{
    for (int attempt = 0; attempt < kReadOnlyAttempts; ++attempt) {
        // Without O_CREAT first: fs.protected_regular refuses O_CREAT on
        // another user's file in a sticky folder (/run/lock), even one that exists.
        int fd = ::open(name.constData(), O_RDONLY | kLockOpenFlags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | kLockOpenFlags, 0644);
        if (fd >= 0) {
            // Past the umask: every user's process opens it to lock it.
            [[maybe_unused]] const int changed = fchmod(fd, 0644);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        // Another process made it in between: open what it made.
    }
    errno = EEXIST;
    return -1;
}

// Whether the path still names the open file, not one put in its place.
bool StillNamed(const QByteArray& name, int fd)
{
    struct stat named = {};
    struct stat open = {};
    return ::lstat(name.constData(), &named) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The holder a line of /proc/locks names when it is the flock of the file:
// "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF", the holder's id, then
// the device (major and minor in hex) and the inode. A waiter's line has "->"
// after the number. 0 for a holder the reader cannot see (another pid
// namespace).
std::optional<pid_t> FlockHolder(const QByteArray& line, const struct stat& file)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6 || fields[1] != "FLOCK")
        return std::nullopt;
    const QList<QByteArray> place = fields[5].split(':');
    if (place.size() != 3)
        return std::nullopt;
    bool ok[4] = {};
    const uint majorNumber = place[0].toUInt(&ok[0], 16);
    const uint minorNumber = place[1].toUInt(&ok[1], 16);
    const qulonglong inode = place[2].toULongLong(&ok[2]);
    const pid_t pid = fields[4].toInt(&ok[3]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || majorNumber != major(file.st_dev) ||
        minorNumber != minor(file.st_dev) || inode != file.st_ino)
        return std::nullopt;
    return std::max(pid, pid_t(0));
}

} // namespace

FileLock::~FileLock()
{
    Unlock();
}

FileLock::Result FileLock::TryLock(const QString& path, QString* error)
{
    Unlock();
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | kLockOpenFlags, 0600);
    const Result result = LockOpened(fd, path, error);
    if (result != Result::Taken)
        return result;
    const QByteArray pid = QByteArray::number(getpid()) + '\n';
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const auto written =
            pwrite(fd_, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
    return Result::Taken;
}

FileLock::Result FileLock::TryLockReadOnly(const QString& path, QString* error)
{
    Unlock();
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < kReadOnlyAttempts; ++attempt) {
        const Result result = LockOpened(OpenReadOnlyForEveryUser(name), path, error);
        if (result != Result::Taken)
            return result;
        if (StillNamed(name, fd_))
            return Result::Taken;
        // Removed or replaced since it was opened: a process that opens the
        // path now finds another file and would never meet this lock.
        Unlock();
    }
    if (error)
        *error = QStringLiteral("%1 keeps being replaced").arg(path);
    return Result::Failed;
}

FileLock::Result FileLock::LockOpened(int fd, const QString& path, QString* error)
{
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = OpenError(path, code);
        return Result::Failed;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("%1 is not a regular file").arg(path);
        return Result::Failed;
    }
    int locked = 0;
    do
        locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return Result::Held;
        if (error)
            *error = QStringLiteral("cannot lock %1: %2").arg(path, qt_error_string(code));
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Taken;
}

void FileLock::Unlock()
{
    if (fd_ < 0)
        return;
    // The file stays: removing it would let a second process lock a new file
    // of the same name while a third still holds the old one.
    ::close(fd_);
    fd_ = -1;
}

pid_t FileLock::Holder(const QString& path)
{
    const std::optional<QByteArray> text = ReadRegularFile(path, kPidText);
    bool ok = false;
    const pid_t pid = text ? text->trimmed().toInt(&ok) : 0;
    return ok && pid > 0 ? pid : 0;
}

pid_t FileLock::KernelHolder(const QString& path)
{
    struct stat file = {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode))
        return 0;
    const std::optional<QByteArray> table =
        ReadRegularFile(QStringLiteral("/proc/locks"), kLargestDataFile);
    if (!table)
        return 0;
    for (const QByteArray& line : table->split('\n')) {
        if (const std::optional<pid_t> pid = FlockHolder(line, file))
            return *pid;
    }
    return 0;
}

QString FileLock::HolderText(pid_t pid)
{
    return pid > 0 ? QString::number(pid) : QStringLiteral("?");
}

QString FileLock::HolderUser(pid_t pid)
{
    struct stat process = {};
    if (pid <= 0 ||
        ::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &process) != 0)
        return QString();
    if (const passwd* user = getpwuid(process.st_uid))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(process.st_uid);
}

} // namespace platform
