#pragma once

#include "card/CardApi.h"

#include <QString>

namespace card {

// The version text shown in the title and on the Hardware Settings page. The
// driver is asked for its version first; its answer does not change the text.
QString GetVersionText(const CardApi& ctl);

} // namespace card
