#pragma once

#include "resources/Geometry.h"

namespace routing {

// Box kinds; 0 marks an empty slot.
namespace boxkind {
constexpr int Empty = 0;
constexpr int VeyraA = 1;
constexpr int UniversalBox = 2;
constexpr int CorralMaster = 3; // Front (jack 1) and Rear (jack 2); number always 0
constexpr int PlinthSynth = 4;  // one jack, feeds S/PDIF In; number always 0
constexpr int OrmandStation = 5;
constexpr int TesselInput = 6; // one jack, feeds Input 1/2; number always 4
constexpr int StrandModulator = 7;
constexpr int StelleConverter = 8;
constexpr int VeyraB = 9;
} // namespace boxkind

// The hardware number a Tessel Input always has.
constexpr int kTesselInputNumber = 4;

// One box slot of one card: what is placed there, its number on the hardware,
// its row on the page and where its jacks are. The slot's window follows the
// rectangle; the model knows nothing of windows.
struct BoxView
{
    int slot = 0; // 1..9; the link code is 144 + slot
    int kind = boxkind::Empty;
    int boxNumber = 0;
    int boxRow = 0; // 1..6 on the page, 0 = not shown
    int newBox = 0;
    geometry::Rect rect;      // in page coordinates; empty while row is 0
    geometry::BoxJacks jacks; // in page coordinates
    bool shown = false;       // the window is visible
    int pressedJack = 0;      // 113..117 while a drag starts here
    bool moved = false;

    bool IsPlaced() const { return kind != boxkind::Empty; }

    // Places a box (or empties the slot with all four values 0). Kinds 3 and
    // 4 always have number 0 and NewBox 0; the Tessel Input number 4 and NewBox 1.
    void PlaceBox(int newKind, int number, int row, int newBoxFlag);

    friend bool operator==(const BoxView&, const BoxView&) = default;
};

} // namespace routing
