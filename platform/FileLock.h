#pragma once

#include <QString>
#include <sys/types.h>

namespace platform {

// An exclusive lock (flock) on a file, held while the object lives. The
// kernel lets go of it when the holder ends, however it ends, so a lock is
// never left behind: what the file holds does not matter, and a file that a
// killed holder left is taken at once. The holder's process id is written
// into the file for whoever finds it held.
class FileLock
{
public:
    enum class Result
    {
        Taken,
        Held,   // a live process holds it
        Failed, // the file cannot be opened (the reason in error)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Does not wait. Holder() names the process of a Held lock.
    Result TryLock(const QString& path, QString* error = nullptr);
    void Unlock();
    bool IsLocked() const { return fd_ >= 0; }

    // The process id the file names; 0 when it names none.
    static pid_t Holder(const QString& path);
    // A holder's id as a message names it: "?" for 0.
    static QString HolderText(pid_t pid);

private:
    int fd_ = -1;
};

} // namespace platform
