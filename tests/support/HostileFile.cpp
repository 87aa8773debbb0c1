#include "tests/support/HostileFile.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace testsupport {

namespace {

// 100 MB of "a=1" lines, written once per test program and linked to.
QString HundredMegabyteFile()
{
    static const QString path = [] {
        const QString file = SandboxRoot() + QStringLiteral("/hostile-100MB");
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.write("[Inner]\n");
            const QByteArray chunk = QByteArray("a=1\n").repeated(256 * 1024);
            for (int i = 0; i < 100; ++i)
                out.write(chunk);
        }
        return file;
    }();
    return path;
}

// The zero device to link to. As root, one of the test's own: a writer that
// wrongly followed the link would replace that one, not the system's.
QString ZeroDevice()
{
    static const QString path = [] {
        const QString own = SandboxRoot() + QStringLiteral("/zero");
        if (::geteuid() == 0 &&
            ::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
            return own;
        return QStringLiteral("/dev/zero");
    }();
    return path;
}

// Waits until the writer's bytes can be read from the FIFO, so the reader
// meets a FIFO that is being fed.
void WaitForBytes(const QString& fifo)
{
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    pollfd wait{fd, POLLIN, 0};
    ::poll(&wait, 1, 5000);
    ::close(fd);
}

qint64 StatusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                .trimmed()
                .split(' ')
                .first()
                .toLongLong();
    return 0;
}

} // namespace

const char* HostileName(Hostile hostile)
{
    switch (hostile) {
    case Hostile::FifoWithoutWriter:
        return "FIFO without writer";
    case Hostile::FifoFedEndlessly:
        return "FIFO fed endlessly";
    case Hostile::DevZero:
        return "link to a zero device";
    case Hostile::Folder:
        return "folder";
    case Hostile::HundredMegabytes:
        return "100 MB file";
    }
    return "";
}

HostileFile::HostileFile(Hostile hostile, const QString& path) : path_(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    switch (hostile) {
    case Hostile::FifoWithoutWriter:
        ::mkfifo(name.constData(), 0600);
        break;
    case Hostile::FifoFedEndlessly:
        ::mkfifo(name.constData(), 0600);
        writer_ = std::make_unique<QProcess>();
        // Ended with the test, also when a watchdog ends it.
        writer_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // Opened for reading and writing, the FIFO does not wait for a reader.
        writer_->start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec 3<>\"$0\"; exec cat /dev/zero >&3"), path});
        writer_->waitForStarted();
        WaitForBytes(path);
        break;
    case Hostile::DevZero:
        QFile::link(ZeroDevice(), path);
        break;
    case Hostile::Folder:
        QDir().mkpath(path);
        break;
    case Hostile::HundredMegabytes:
        QFile::link(HundredMegabyteFile(), path);
        break;
    }
}

HostileFile::~HostileFile()
{
    if (writer_) {
        writer_->kill();
        writer_->waitForFinished();
    }
    if (QFileInfo(path_).isDir() && !QFileInfo(path_).isSymLink())
        QDir().rmdir(path_);
    else
        QFile::remove(path_);
}

Watchdog::Watchdog(const QString& what, int seconds)
    : thread_([this, what = what.toStdString(), seconds] {
          // Far beyond what any reader needs, far below what hurts the machine.
          constexpr qint64 kMemoryBoundKiB = 1024 * 1024;
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
          while (!done_) {
              const char* fault = nullptr;
              if (std::chrono::steady_clock::now() > deadline)
                  fault = "still reading after the time allowed";
              else if (StatusKilobytes("VmRSS:") > kMemoryBoundKiB)
                  fault = "more than 1 GiB of memory taken";
              if (fault) {
                  std::fprintf(stderr, "watchdog: %s: %s\n", fault, what.c_str());
                  std::fflush(stderr);
                  std::_Exit(1);
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
      })
{
}

Watchdog::~Watchdog()
{
    done_ = true;
    thread_.join();
}

PeakMemory::PeakMemory()
{
    // "5" resets the peak resident size to the present one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    start_ = StatusKilobytes("VmRSS:");
}

qint64 PeakMemory::Growth() const
{
    return (StatusKilobytes("VmHWM:") - start_) * 1024;
}

} // namespace testsupport
