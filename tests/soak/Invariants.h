#pragma once

#include "routing/RouteTable.h"

#include <QString>
#include <optional>

namespace app {
class PanelWindow;
}

namespace soak {

// An invariant a gesture broke: which one and what was seen.
struct Violation
{
    QString invariant;
    QString seen;
};
using Check = std::optional<Violation>;

// Every card: the placed boxes hold rows 1..n without a gap or a double,
// n is at most four and boxCount counts them.
Check BoxRowsAndCount(const app::PanelWindow& window);

// On an edition with boxes and the Wirefield page shown: after a repaint no
// link row of the current card names an empty slot.
Check LinksAfterRepaint(app::PanelWindow& window);

// A drag edit that changed Midi1 or Midi2 never leaves them on two different boxes.
Check MidiAfterDrag(const routing::RouteRows& before, const routing::RouteRows& after);

// Only the current card's placed boxes show, all of them, and only on the Wirefield page.
Check BoxWindows(const app::PanelWindow& window);

// With the menu bar shown, its Remove Inputs item offers exactly the rows of
// the current card's boxes (or is grey without boxes).
Check RemoveInputsMenu(app::PanelWindow& window);

// The event loop turns (a queued call comes back) and, with every button up,
// nothing holds the mouse.
Check PanelAnswers(app::PanelWindow& window);

} // namespace soak
