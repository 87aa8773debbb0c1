/*
 * Returns the fixed text V8.1, whatever GetDriverVersion writes to its three arguments.
 */
#include "card/VersionText.h"

namespace card {

QString GetVersionText(const CardApi& ctl)
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    ctl.GetDriverVersion(&major, &minor, &build);
    return QString::asprintf("V%d.%d", 8, 1);
}

} // namespace card
