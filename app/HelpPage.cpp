/*
 * Picks the help page by system language, looking near the util folder first and falling back to
 * the installed copy, whose existence is not checked.
 */
#include "app/HelpPage.h"

#include "platform/Folders.h"

#include <QFileInfo>
#include <QLocale>

namespace app {

QString HelpPagePath(const QString& utilDir)
{
    QString base = utilDir;
    for (int cut = 0; cut < 2; ++cut) {
        const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
        // A trailing slash uses up one cut: "/a/b/util/" gives "/a/b", but "/a/b/util" gives "/a".
        base = slash >= 0 ? base.left(slash) : QString();
    }
    const QString name = QLocale::system().language() == QLocale::Korean
                             ? QStringLiteral("Manualh.htm")
                             : QStringLiteral("Manuale.htm");
    const QString page = base + QStringLiteral("/Help/") + name;
    if (QFileInfo::exists(page))
        return page;
    return QFileInfo(platform::folders::ExecutableDir() + QStringLiteral("../share/quillon/Help/") +
                     name)
        .absoluteFilePath();
}

} // namespace app
