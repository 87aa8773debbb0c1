#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace testsupport {

// The temporary root that tests/support/sandbox made for this test.
QString SandboxRoot();

// Writes a file (and its folder); returns its path.
QString WriteFile(const QString& path, const QByteArray& contents);
QByteArray ReadFile(const QString& path);

// Writes the machine-key file the panel reads (QUILLON_MACHINE_KEY), with
// KindOfCard and, when given, QUILLONTYPE as a text value.
void WriteMachineKey(int kindOfCard, const QString& quillonType = QString());

// The per-user profile as the panel keeps it ("Tarnwick Corp." / "WF"); a key
// of a section is "Section/Key", a root key its plain name.
void ClearProfile();
int ProfileValue(const QString& key, int defaultValue);
void SetProfileValue(const QString& key, int value);

// A running process of this program that this test's sandbox started (it
// carries the sandbox in its environment), also one started detached by
// another program; pid 0 when none runs.
struct SandboxProcess
{
    pid_t pid = 0;
    QStringList commandLine;
};
SandboxProcess FindSandboxProcess(const QString& program);

// A program run to its end: its exit status and what it printed. One that
// does not end within `patience` milliseconds is killed and counts as
// failed, status -1, as does one that crashes.
struct Finished
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};
Finished
RunProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           int patience = 30000);

} // namespace testsupport
