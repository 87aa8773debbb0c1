#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The temporary root that tests/support/sandbox made for this test.
QString SandboxRoot();

// Writes a file (and its folder); returns its path.
QString WriteFile(const QString& path, const QByteArray& contents);
QByteArray ReadFile(const QString& path);

// Writes the machine-key file the panel reads (QUILLON_MACHINE_KEY), with
// KindOfCard and, when given, QUILLONTYPE as a text value.
void WriteMachineKey(int kindOfCard, const QString& quillonType = QString());

} // namespace testsupport
