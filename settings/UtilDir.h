#pragma once

#include <QString>

namespace settings {

// The folder of the last-setting file, from "Quillon.ini" in the Windows-folder
// stand-in (section "Setup", key "Path"): missing, it is the per-user program
// folder; else the value followed by "/Util/". Always ends in "/".
QString ComputeUtilDir();

} // namespace settings
