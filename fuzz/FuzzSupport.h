#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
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
// folders point into it.
inline void MakeApplication(int* argc, char*** argv)
{
    static std::unique_ptr<QCoreApplication> app(new QCoreApplication(*argc, *argv));
}

inline void WriteBytes(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

} // namespace fuzzsupport
