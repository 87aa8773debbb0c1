#pragma once

#include "resources/Geometry.h"
#include "routing/RoutingModel.h"

namespace routing {

// What a drag from the jack with code source is dropped on at p: a card jack
// code, a box link code (144 + slot), or 0. The jack table is the current
// layout's; "the first box" is the lowest slot of the current card whose box
// has the named jack at p.
int HitTestDrop(const RoutingModel& model, int card, geometry::JackLayout layout, int source,
                geometry::Point p);

// The jack of a box of this kind (0..3 audio, 4 MIDI) that a drag from this
// card port fits, which the page lights while the port is pressed; -1 for
// none. Output 3/4 fits a Corral Master's Rear only while the master's Front
// links Input 1/2.
int FittingBoxJack(int portCode, int boxKind, bool masterOnInput12);

// The card jack at p in the fixed test order, or 0; the ADAT edition stops
// after Wave S/PDIF Out (its input ports cannot be pressed).
int HitCardJack(geometry::JackLayout layout, geometry::Point p, bool boxless);

} // namespace routing
