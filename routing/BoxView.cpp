/*
 * Writes a slot's placement and recomputes its page geometry from the same kind and row, leaving
 * slot, shown, pressedJack and moved untouched.
 */
#include "routing/BoxView.h"

namespace routing {

void BoxView::PlaceBox(int newKind, int number, int row, int newBoxFlag)
{
    // Overrides the caller's values without reporting it.
    if (newKind == boxkind::CorralMaster || newKind == boxkind::PlinthSynth) {
        number = 0;
        newBoxFlag = 0;
    } else if (newKind == boxkind::TesselInput) {
        number = kTesselInputNumber;
        newBoxFlag = 1;
    }
    kind = newKind;
    boxNumber = number;
    boxRow = row;
    newBox = newBoxFlag;
    rect = geometry::BoxRect(row);
    jacks = geometry::BoxJackRects(newKind, row);
}

} // namespace routing
