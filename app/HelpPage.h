#pragma once

#include <QString>

namespace app {

// The help page the help command opens: Manuale.htm (Manualh.htm in a Korean
// locale) from the Help folder two levels above the util folder's last
// separator when it is there, else the copy installed with the panel.
QString HelpPagePath(const QString& utilDir);

} // namespace app
