#include "platform/FileLock.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kPidText = 32;

} // namespace

FileLock::~FileLock()
{
    Unlock();
}

FileLock::Result FileLock::TryLock(const QString& path, QString* error)
{
    Unlock();
    const QByteArray native = QFile::encodeName(path);
    // Close-on-exec, or a program the panel starts would hold the lock after
    // the panel ended; no link followed, and a FIFO does not block the open.
    const int fd =
        ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(code));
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
    const QByteArray pid = QByteArray::number(getpid()) + '\n';
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const auto written =
            pwrite(fd_, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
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

QString FileLock::HolderText(pid_t pid)
{
    return pid > 0 ? QString::number(pid) : QStringLiteral("?");
}

} // namespace platform
