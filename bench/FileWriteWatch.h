#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace bench {

// The files written in a folder tree, as the kernel reports them (inotify):
// every file that received data counts once, under the name it ends with, so
// a temporary file renamed or linked over its target counts as one write of
// the target. A file only opened for writing is not a write. Folders made
// after the watch began are not seen.
class FileWriteWatch
{
public:
    explicit FileWriteWatch(const QString& root);
    ~FileWriteWatch();
    FileWriteWatch(const FileWriteWatch&) = delete;
    FileWriteWatch& operator=(const FileWriteWatch&) = delete;

    bool IsWatching() const { return fd_ >= 0; }
    // The files written since the watch began or the last call, in the order
    // of their first write, as paths below the root.
    QStringList TakeWrites();

private:
    void Watch(const QString& folder);

    QString root_;
    int fd_ = -1;
    QHash<int, QString> folders_; // watch descriptor -> folder below the root
};

} // namespace bench
