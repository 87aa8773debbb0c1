/*
 * Rewrites the recent-file list in place. The old entries are all read before the first write,
 * because the new path overwrites File0 and the kept entries then shift behind it.
 */
#include "settings/RecentFiles.h"

#include "platform/Profile.h"
#include "settings/ProfileKeys.h"

#include <QStringList>

namespace settings {
namespace {

QString EntryKey(int index)
{
    return QStringLiteral("File%1").arg(index);
}

} // namespace

void PutOnRecentList(platform::Profile& profile, const QString& path)
{
    const QString section = QLatin1String(profile::kRecentFilesSection);
    QStringList old;
    for (int i = 0; i < profile::kRecentFiles; ++i)
        old.append(profile.ReadText(section, EntryKey(i), QString()));

    profile.WriteText(section, EntryKey(0), path);
    // k is the next free place. With A, B, C stored and B put on top, the list becomes B, A, C;
    // with thirty other paths stored, the last is dropped.
    int k = 1;
    for (const QString& entry : old) {
        if (k == profile::kRecentFiles)
            break;
        if (entry.isEmpty() || entry.compare(path, Qt::CaseInsensitive) == 0)
            continue;
        profile.WriteText(section, EntryKey(k++), entry);
    }
    // Entries moved up leave their old places empty, so none shows twice.
    for (; k < profile::kRecentFiles; ++k)
        if (!old[k].isEmpty())
            profile.WriteText(section, EntryKey(k), QString());
}

} // namespace settings
