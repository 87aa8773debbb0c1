#include "settings/UtilDir.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace settings {

QString ComputeUtilDir()
{
    const platform::IniFile locationFile(platform::folders::SystemDir() +
                                         QStringLiteral("/Quillon.ini"));
    // The value is read into a 127-character buffer: longer values are cut.
    const QString path = locationFile.ReadString(QStringLiteral("Setup"), QStringLiteral("Path"),
                                                 QStringLiteral("@"))
                             .left(126);
    if (path.startsWith(QLatin1Char('@')))
        return platform::folders::ProgramDataDir();
    return QStringLiteral("%1/Util/").arg(path);
}

} // namespace settings
