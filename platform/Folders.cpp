/*
 * Works out the folders and the lock path the program uses, from environment variables, Qt's
 * standard locations or fixed defaults. PrivateRuntimeDir and MakePath also create folders; the
 * others only compute a path. ProgramDataDir, ExecutableDir and PrivateRuntimeDir return a
 * trailing slash, ready for a file name, while SystemDir strips it.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::folders {

namespace {

QString SystemError(int code)
{
    return QString::fromLocal8Bit(strerror(code));
}

} // namespace

QString SystemDir()
{
    QString dir = qEnvironmentVariable("QUILLON_SYSTEM_DIR");
    if (dir.isEmpty())
        return QStringLiteral("/etc/quillon");
    // Stops at one character so that a bare "/" stays the root; "/srv/q//" becomes "/srv/q".
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

QString MachineLockPath()
{
    const QString path = qEnvironmentVariable("QUILLON_MACHINE_LOCK");
    return path.isEmpty() ? QStringLiteral("/run/lock/quillon-panel.lock") : path;
}

QString ProgramDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillon/Panel/");
}

QString ExecutableDir()
{
    // applicationDirPath needs the application object; before that exists, the kernel's link to
    // the running binary gives the folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath() + u'/';
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() + u'/';
}

QString PrivateRuntimeDir(QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString dir = (!base.isEmpty() && QDir::isAbsolutePath(base))
                            ? base + QStringLiteral("/quillon")
                            : QStringLiteral("/tmp/quillon-%1").arg(getuid());
    const QByteArray path = QFile::encodeName(dir);
    // Making the folder first and examining it afterwards leaves no gap between a test for it and
    // its creation. EEXIST is let through, so an old folder and a new one pass the same checks
    // below.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot make %1: %2").arg(dir, SystemError(errno)));
    // Whatever was there before must be our own folder that no one else can
    // enter, or another user could serve or overhear the panel's socket.
    struct stat info = {};
    // lstat describes a link itself; stat would follow it, and the link test below could never
    // match.
    if (lstat(path.constData(), &info) != 0)
        return fail(QStringLiteral("cannot examine %1: %2").arg(dir, SystemError(errno)));
    if (S_ISLNK(info.st_mode))
        return fail(QStringLiteral("%1 is a symbolic link").arg(dir));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("%1 is not a folder").arg(dir));
    if (info.st_uid != getuid())
        return fail(QStringLiteral("%1 belongs to user %2, not %3")
                        .arg(dir)
                        .arg(info.st_uid)
                        .arg(getuid()));
    // The mask covers the group's and the others' bits: 0700 passes, while 0750 is refused and
    // shown in octal as 0750.
    if ((info.st_mode & 077) != 0)
        return fail(QStringLiteral("%1 can be entered by other users (mode %2)")
                        .arg(dir)
                        .arg(info.st_mode & 0777, 4, 8, QLatin1Char('0')));
    return dir + u'/';
}

bool MakePath(const QString& dir)
{
    // mkpath also succeeds where the folder already exists, and isDir follows links, so a link to
    // a folder counts as one.
    return QDir().mkpath(dir) && QFileInfo(dir).isDir();
}

} // namespace platform::folders
