#include "platform/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray FileName(const QString& path)
{
    return QFile::encodeName(path);
}

// A name the system would cut at its first NUL byte names another file.
bool Nameable(const QByteArray& name)
{
    return !name.isEmpty() && !name.contains('\0');
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool IsRegularFile(const QString& path)
{
    const QByteArray name = FileName(path);
    struct stat info = {};
    return Nameable(name) && ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MissingOrRegularFile(const QString& path, qsizetype maxSize)
{
    const QByteArray name = FileName(path);
    struct stat info = {};
    if (!Nameable(name) || ::stat(name.constData(), &info) != 0)
        return true;
    return S_ISREG(info.st_mode) && info.st_size <= maxSize;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qsizetype maxSize)
{
    // Looked at before the open, so no device is ever opened (opening some has
    // effects of its own); the open cannot wait for a FIFO's writer, should the
    // file be replaced by one in between, and what was opened is looked at again.
    if (!IsRegularFile(path))
        return std::nullopt;
    const Descriptor file(
        ::open(FileName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info = {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > maxSize)
        return std::nullopt;

    // One byte more than the bound tells a file that grew past it since.
    QByteArray contents(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > maxSize)
                return std::nullopt;
            contents.resize(std::min(maxSize + 1, filled * 2 + 4096));
        }
        const ssize_t got = ::read(file.Get(), contents.data() + filled,
                                   static_cast<size_t>(contents.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxSize)
        return std::nullopt;
    contents.truncate(filled);
    return contents;
}

} // namespace platform
