/*
 * Collects inotify events for a folder tree and turns them into a list of written files. The
 * constructor opens the descriptor and watches the folders it finds; events then queue in the
 * kernel until TakeWrites drains them. An event carries only a watch descriptor and a bare name,
 * so folders_ gives the folder back. Names are settled in two steps: renames while events are
 * read, nameless files by inode once the queue is empty.
 */
#include "bench/FileWriteWatch.h"

#include <QDir>
#include <QDirIterator>
#include <array>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

// A file made without a name (O_TMPFILE) is reported as "#" and its inode
// number; it carries the name it was linked under, if it still has one.
QString NameOfUnnamed(const QString& folder, const QString& name)
{
    bool isNumber = false;
    const qulonglong inode = name.mid(1).toULongLong(&isNumber);
    if (!name.startsWith(QLatin1Char('#')) || !isNumber)
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        struct stat status
        {
        };
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + entry).constData(), &status) ==
                0 &&
            status.st_ino == inode)
            return entry;
    }
    return name;
}

} // namespace

FileWriteWatch::FileWriteWatch(const QString& root) : root_(QDir(root).absolutePath())
{
    // Non-blocking, so that the read loop in TakeWrites ends when the queue is empty instead of
    // waiting for another event.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    // The iterator below lists only what is inside the root, and a watch does not reach into
    // subfolders, so each folder needs its own.
    Watch(root_);
    QDirIterator folders(root_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        Watch(folders.next());
}

FileWriteWatch::~FileWriteWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileWriteWatch::Watch(const QString& folder)
{
    const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                     IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO);
    if (wd >= 0)
        folders_.insert(wd, folder);
}

QStringList FileWriteWatch::TakeWrites()
{
    struct Write
    {
        QString folder;
        QString name;
    };
    QList<Write> writes;
    if (fd_ < 0)
        return {};
    QHash<uint32_t, Write> movedFrom; // cookie -> where a rename starts
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t length = ::read(fd_, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Events vary in length, since the name follows the fixed part; len includes its
            // padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const Write file{folders_.value(event->wd),
                             QFile::decodeName(event->len > 0 ? event->name : "")};
            if (event->mask & IN_MODIFY) {
                writes << file;
            } else if (event->mask & IN_MOVED_FROM) {
                movedFrom.insert(event->cookie, file);
            } else if (event->mask & IN_MOVED_TO) {
                // A written temporary file now carries its target's name.
                const Write from = movedFrom.take(event->cookie);
                // Several writes to one file leave several entries, so all of them are renamed:
                // a.tmp written twice and moved to a becomes a twice, then one path below.
                for (Write& written : writes)
                    if (written.folder == from.folder && written.name == from.name)
                        written = file;
            }
        }
    }
    QStringList paths;
    for (const Write& write : writes) {
        const QString path = QDir(root_).relativeFilePath(write.folder + QLatin1Char('/') +
                                                          NameOfUnnamed(write.folder, write.name));
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

} // namespace bench
