#pragma once

#include <QFont>
#include <QRect>

namespace controls {

// Dialog units to pixels with the dialog's font, as the dialog templates
// count them: x = units * average character width / 4, y = units * character
// height / 8, rounded to the nearest pixel.
QRect DialogUnitsToPixels(const QFont& dialogFont, const QRect& units);

} // namespace controls
