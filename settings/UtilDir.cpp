#include "settings/UtilDir.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace settings {

namespace {

// Whether the panel can keep its files in dir: a path from the root, with no
// NUL byte (the system would cut the name there), where the nearest part that
// exists already is a folder this user can make folders and files in.
bool Usable(const QString& dir)
{
    if (dir.contains(QChar(u'\0')) || !QDir::isAbsolutePath(dir))
        return false;
    QString part = dir;
    while (!QFileInfo::exists(part)) {
        const QString parent = QFileInfo(part).path();
        if (parent == part)
            return false;
        part = parent;
    }
    return QFileInfo(part).isDir() &&
           ::access(QFile::encodeName(part).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString ComputeUtilDir()
{
    const platform::IniFile locationFile(platform::folders::SystemDir() +
                                             QStringLiteral("/Quillon.ini"),
                                         platform::kLargestSystemFile);
    // The value is read into a 127-character buffer: longer values are cut.
    const QString path =
        locationFile
            .ReadString(QStringLiteral("Setup"), QStringLiteral("Path"), QStringLiteral("@"))
            .left(126);
    if (path.startsWith(QLatin1Char('@')))
        return platform::folders::ProgramDataDir();
    const QString utilDir = QStringLiteral("%1/Util/").arg(path);
    // An empty Path would put the files in /Util/; one that cannot hold them
    // would lose every save without a word. Both count as no Path.
    if (path.isEmpty() || !Usable(utilDir))
        return platform::folders::ProgramDataDir();
    return utilDir;
}

} // namespace settings
