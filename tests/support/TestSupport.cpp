/*
 * Prepares the files and settings that a program under test reads, and runs such programs or finds
 * them among the running processes. Each profile call opens its own QSettings on the same
 * organisation and application; the two that change it sync before they return, so that a process
 * started next can read the new state. The process search reads /proc through ReadFile and relies
 * on an unreadable file coming back empty.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace testsupport {

QString SandboxRoot()
{
    return qEnvironmentVariable("QUILLON_TEST_ROOT", QDir::tempPath());
}

QString WriteFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteMachineKey(int kindOfCard, const QString& quillonType)
{
    QByteArray text =
        "REGEDIT4\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\MediaResources\\Quillon]\r\n";
    // The number is written as eight hex digits, padded with zeros: kind 26 becomes 0000001a.
    text += "\"KindOfCard\"=dword:" + QByteArray::number(kindOfCard, 16).rightJustified(8, '0') +
            "\r\n";
    if (!quillonType.isNull())
        text += "\"QUILLONTYPE\"=\"" + quillonType.toUtf8() + "\"\r\n";
    WriteFile(qEnvironmentVariable("QUILLON_MACHINE_KEY"), text);
}

void ClearProfile()
{
    QSettings profile(QSettings::NativeFormat, QSettings::UserScope,
                      QStringLiteral("Tarnwick Corp."), QStringLiteral("WF"));
    profile.clear();
    profile.sync();
}

int ProfileValue(const QString& key, int defaultValue)
{
    const QSettings profile(QSettings::NativeFormat, QSettings::UserScope,
                            QStringLiteral("Tarnwick Corp."), QStringLiteral("WF"));
    // The default stands in only for a missing key; a stored value that is not a number reads as
    // 0.
    return profile.value(key, defaultValue).toInt();
}

void SetProfileValue(const QString& key, int value)
{
    QSettings profile(QSettings::NativeFormat, QSettings::UserScope,
                      QStringLiteral("Tarnwick Corp."), QStringLiteral("WF"));
    profile.setValue(key, value);
    profile.sync();
}

SandboxProcess FindSandboxProcess(const QString& program)
{
    const QByteArray sandbox = "QUILLON_TEST_ROOT=" + SandboxRoot().toUtf8();
    // Links are resolved on both sides of the comparison, so a program started through a link
    // still matches.
    const QString wanted = QFileInfo(program).canonicalFilePath();
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        const qlonglong pid = entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        const QByteArray environment = ReadFile("/proc/" + entry + "/environ");
        // The entries are separated by NUL bytes and compared whole, so a root of /tmp/a does not
        // match a process that carries /tmp/ab.
        if (!environment.split('\0').contains(sandbox))
            continue;
        QStringList commandLine;
        for (const QByteArray& word : ReadFile("/proc/" + entry + "/cmdline").split('\0'))
            commandLine << QString::fromUtf8(word);
        // The NUL after the last argument makes split yield one empty word too many. For an empty
        // cmdline that is the only word, hence the second check before first() is used.
        if (!commandLine.isEmpty() && commandLine.back().isEmpty())
            commandLine.removeLast();
        if (!commandLine.isEmpty() && QFileInfo(commandLine.first()).canonicalFilePath() == wanted)
            return {static_cast<pid_t>(pid), commandLine};
    }
    return {};
}

Finished RunProgram(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, int patience)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Holds status -1 and no output until the program has ended normally; one that cannot be
    // started is returned like this too.
    Finished result;
    // The QProcess going out of scope kills a program still running.
    if (!process.waitForFinished(patience) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace testsupport
