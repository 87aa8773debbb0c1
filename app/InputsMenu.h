#pragma once

#include "app/PanelMenus.h"

#include <QList>
#include <optional>

namespace card {
struct CardContext;
}
namespace routing {
class RoutingModel;
}

namespace app {

// The Add Inputs and Remove Inputs items of the menu bar and the Wirefield
// page's context menu.

// A card holds four boxes at most: Add Inputs is offered, and adds, below that.
bool TakesAnotherBox(const routing::RoutingModel& routing, int card);

// The box kind an Add Inputs command adds; nothing for any other command.
std::optional<int> BoxKindAddedBy(int commandId);

// The box row a Remove Inputs command removes; nothing for any other command.
std::optional<int> BoxRowRemovedBy(int commandId);

// One Remove Inputs item for each row of the current card that holds a box,
// top down, named by the box's kind.
QList<PanelMenus::RemoveItem> RemoveInputItems(const card::CardContext& cards,
                                               const routing::RoutingModel& routing);

} // namespace app
