#pragma once

#include <QProcess>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace testsupport {

// What a careless user or a hostile program can leave where the panel
// expects one of its files.
enum class Hostile
{
    FifoWithoutWriter, // open() would wait for a writer for ever
    FifoFedEndlessly,  // a writer that never stops
    DevZero,           // a link to the zero device: endless bytes
    Folder,
    HundredMegabytes, // a regular file of short lines, far beyond any real one
};
inline constexpr Hostile kEveryHostile[] = {Hostile::FifoWithoutWriter, Hostile::FifoFedEndlessly,
                                            Hostile::DevZero, Hostile::Folder,
                                            Hostile::HundredMegabytes};
const char* HostileName(Hostile hostile);

// Puts the hostile thing at path (and its folder) for as long as it lives;
// then removes it and stops its writer.
class HostileFile
{
public:
    HostileFile(Hostile hostile, const QString& path);
    ~HostileFile();
    HostileFile(const HostileFile&) = delete;
    HostileFile& operator=(const HostileFile&) = delete;

private:
    QString path_;
    std::unique_ptr<QProcess> writer_;
};

// Ends the test program with a line naming what was being read, should the
// reader not return in time or this process grow past a memory bound: a FIFO
// or an endless device must never hold the panel, and a reader that took in
// an endless one must not take the machine's memory with it.
class Watchdog
{
public:
    Watchdog(const QString& what, int seconds);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The growth of this process's peak resident memory since it was made, in
// bytes (the kernel's high-water mark is reset at the start).
class PeakMemory
{
public:
    PeakMemory();
    qint64 Growth() const;

private:
    qint64 start_ = 0;
};

} // namespace testsupport
