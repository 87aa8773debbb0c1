/*
 * Scales a rectangle from dialog units to pixels by the given font's metrics, rounding position
 * and size separately.
 */
#include "controls/DialogUnits.h"

#include <QFontMetrics>
#include <cmath>

namespace controls {

QRect DialogUnitsToPixels(const QFont& dialogFont, const QRect& units)
{
    const QFontMetrics metrics(dialogFont);
    // Multiplies before dividing, in floating point: 7 units at base 6 give 42 / 4 = 10.5, rounded
    // to 11.
    const auto scale = [](int value, int base, int divisor) {
        return static_cast<int>(std::lround(static_cast<double>(value) * base / divisor));
    };
    const int baseX = metrics.averageCharWidth();
    const int baseY = metrics.height();
    return QRect(scale(units.x(), baseX, 4), scale(units.y(), baseY, 8),
                 scale(units.width(), baseX, 4), scale(units.height(), baseY, 8));
}

} // namespace controls
