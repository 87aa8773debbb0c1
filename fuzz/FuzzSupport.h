#pragma once

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fuzzsupport {

// A home of its own, as tests/support/sandbox gives each test: the fuzzer
// never touches the user's profile, data files or socket.
inline QString MakeSandbox()
{
    QByteArray root = QDir::tempPath().toLocal8Bit() + "/quillon-fuzz.XXXXXX";
    if (!mkdtemp(root.data()))
        abort();
    const QString base = QString::fromLocal8Bit(root);
    const char* const folders[][2] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"QUILLON_SYSTEM_DIR", "system"},
    };
    for (const auto& folder : folders) {
        const QString path = base + QLatin1Char('/') + QLatin1String(folder[1]);
        QDir().mkpath(path);
        setenv(folder[0], QFile::encodeName(path).constData(), 1);
    }
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("QUILLON_MACHINE_KEY",
           QFile::encodeName(base + QStringLiteral("/machine.reg")).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QUILLON_SIM_CARDS");
    unsetenv("QUILLON_SIM_STATE");
    unsetenv("QUILLON_SIM_BUSY");
    unsetenv("QUILLON_SIM_LOG");
    static QString removeAtExit;
    removeAtExit = base;
    atexit([] { QDir(removeAtExit).removeRecursively(); });
    return base;
}

// One application object for the whole run, made after the sandbox so Qt's
// folders point into it; a QApplication where pages are painted.
template <typename Application = QCoreApplication> void MakeApplication(int* argc, char*** argv)
{
    static std::unique_ptr<QCoreApplication> app(new Application(*argc, *argv));
}

// The cards an input's first byte chooses: bits 0-1 the count less one, bits
// 2-4 the edition (0, 2, 4, 6, then 3, 1, 5, 7), bits 5-6 the current card
// (taken modulo the count).
struct CardChoice
{
    int count;
    int kind;
    int current;
};
inline CardChoice ChooseCards(uint8_t first)
{
    static constexpr int kKinds[] = {0, 2, 4, 6, 3, 1, 5, 7};
    const int count = 1 + (first & 3);
    return {count, kKinds[(first >> 2) & 7], ((first >> 5) & 3) % count};
}

inline void WriteBytes(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

// The files of a target that loads an input as a file and saves what it took
// in, in the sandbox's data folder.
struct PanelFiles
{
    PanelFiles(const QString& root, const QString& extension)
        : input(root + QStringLiteral("/data/input.") + extension),
          output(root + QStringLiteral("/data/output.") + extension),
          again(root + QStringLiteral("/data/again.") + extension)
    {
    }

    // Each input starts from an empty profile and no saved file, as a fresh user would.
    void Start(const uint8_t* data, size_t size) const
    {
        WriteBytes(input, data, size);
        testsupport::ClearProfile();
        QFile::remove(output);
        QFile::remove(again);
    }

    QString input;
    QString output;
    QString again; // a second save, of what the first one loads
};

} // namespace fuzzsupport
