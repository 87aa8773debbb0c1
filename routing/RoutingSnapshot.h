#pragma once

#include "resources/Geometry.h"
#include "routing/RouteTable.h"

#include <array>

namespace routing {

// What one box slot holds, as the settings files save it.
struct SlotContents
{
    int kind = 0;
    int boxNumber = 0;
    int boxRow = 0;
    int newBox = 0;
    friend bool operator==(const SlotContents&, const SlotContents&) = default;
};

// The routing of one card as the settings files save it (the rows and the
// box slots), with the box count and the ADAT edition's lit buttons: what
// an undo brings back (RoutingModel::Take, RoutingModel::Restore).
struct RoutingSnapshot
{
    int card = 0;
    RouteRows rows{};
    std::array<SlotContents, geometry::kBoxSlots> slotContents{};
    int boxCount = 0;
    bool adatInternal = false;
    bool adatSelected = false;
    bool adatSpdif = false;

    // Whether the routing needs the S/PDIF clock: a Corral Master on Input
    // 1/2 or a Plinth Synth on S/PDIF In.
    bool NeedsSpdifClock() const;

    friend bool operator==(const RoutingSnapshot&, const RoutingSnapshot&) = default;
};

} // namespace routing
