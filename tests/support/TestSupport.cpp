#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    QByteArray text = "REGEDIT4\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\MediaResources\\Quillon]\r\n";
    text += "\"KindOfCard\"=dword:" + QByteArray::number(kindOfCard, 16).rightJustified(8, '0') + "\r\n";
    if (!quillonType.isNull())
        text += "\"QUILLONTYPE\"=\"" + quillonType.toUtf8() + "\"\r\n";
    WriteFile(qEnvironmentVariable("QUILLON_MACHINE_KEY"), text);
}

} // namespace testsupport
