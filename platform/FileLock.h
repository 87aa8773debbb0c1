#pragma once

#include <QString>
#include <sys/types.h>

namespace platform {

// An exclusive lock (flock) on a file, held while the object lives. The
// kernel lets go of it when the holder ends, however it ends, so a lock is
// never left behind: what the file holds does not matter, and a file that a
// killed holder left is taken at once.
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

    // Does not wait. A file of this user's own, made with mode 0600 where it
    // is missing; the holder's process id is written into it for whoever
    // finds it held (Holder).
    Result TryLock(const QString& path, QString* error = nullptr);
    // Does not wait. A file every user's process locks, which may belong to
    // another user: opened read-only and never written, made with mode 0644
    // where it is missing; a link in its place is refused. Taken only while
    // the path still names the locked file, since its owner may replace it.
    // The holder is found through the kernel (KernelHolder).
    Result TryLockReadOnly(const QString& path, QString* error = nullptr);
    void Unlock();
    bool IsLocked() const { return fd_ >= 0; }

    // The process id the file names; 0 when it names none.
    static pid_t Holder(const QString& path);
    // The process that holds the flock of the file at path, as the kernel's
    // lock table (/proc/locks) names it; 0 when none does or it is hidden.
    static pid_t KernelHolder(const QString& path);
    // A holder's id as a message names it: "?" for 0.
    static QString HolderText(pid_t pid);
    // The login name (else the number) of the user a process runs as, from
    // the owner of its /proc entry; empty where /proc hides it.
    static QString HolderUser(pid_t pid);

private:
    // Takes the lock of what open() gave (-1 with its errno when it failed):
    // keeps the file when taken, closes it otherwise.
    Result LockOpened(int fd, const QString& path, QString* error);

    int fd_ = -1;
};

} // namespace platform
