#pragma once
// What the tests of an installed panel share, whether `cmake --install` put it
// in place or it was unpacked from the Debian package: its environment, the
// card library it has loaded, and a run on that library until SIGTERM.
#include <QProcessEnvironment>
#include <QString>
#include <sys/types.h>

namespace installtest {

// The file in the test's sandbox that the simulated card appends its calls to.
QString SimLog();

// The installed programs find everything from their own folder: nothing of
// the build tree is named in their environment. The card logs into SimLog().
QProcessEnvironment InstalledEnvironment();

// The card library the process has loaded, by its path; empty when none.
QString LoadedCardLibrary(pid_t pid);

// The running panel takes a connection on its local socket.
bool PanelAnswers();

// Runs panelPath in InstalledEnvironment() until it has sent the routing to
// the card, checks that it loaded library (the card answering DLLGetVer
// first), then ends it with SIGTERM and checks it ended with status 0. A
// failed check fails the calling test (QTest::currentTestFailed()).
void RunOnItsLibraryUntilTerminated(const QString& panelPath, const QString& library);

} // namespace installtest
