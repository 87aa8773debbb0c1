#pragma once

#include <QString>

namespace platform::folders {

// The system folder of the card's shared files (Quillon.ini, current.env):
// QUILLON_SYSTEM_DIR, default /etc/quillon. Without a trailing slash.
QString SystemDir();

// The file whose lock says which panel drives the machine's cards, one
// place for every user: QUILLON_MACHINE_LOCK, default
// /run/lock/quillon-panel.lock.
QString MachineLockPath();

// The per-user stand-in for the panel's program folder, where the panel keeps
// the data it kept beside its program: $XDG_DATA_HOME/Quillon/Panel/, with a
// trailing slash. The executable's own folder is never written.
QString ProgramDataDir();

// The folder of the running program, with a trailing slash.
QString ExecutableDir();

// A folder only this user can enter, for the panel's local socket:
// $XDG_RUNTIME_DIR/quillon/, or /tmp/quillon-UID/ where that variable is
// unset; made with mode 0700. Empty (and the reason in error) when the folder
// cannot be made, or exists but belongs to another user or others can enter it.
QString PrivateRuntimeDir(QString* error = nullptr);

// Makes the folder and its parents; true when it exists afterwards.
bool MakePath(const QString& dir);

} // namespace platform::folders
