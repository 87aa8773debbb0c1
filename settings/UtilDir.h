#pragma once

#include <QString>

namespace settings {

// The folder of the last-setting file, from "Quillon.ini" in the system
// folder (section "Setup", key "Path"): the value followed by "/Util/"; the
// per-user program folder when there is no Path, or it is empty, relative,
// holds a NUL byte, names a file or lies where this user cannot make the
// folder. Always ends in "/".
QString ComputeUtilDir();

} // namespace settings
