#pragma once

#include "card/CardContext.h"
#include "resources/Geometry.h"

#include <QString>
#include <array>
#include <vector>

namespace routing {

class RouteRequests;
class RoutingModel;

// A part of the Wirefield page a user presses, as a screen reader reads it.
struct WirefieldPart
{
    QString name;        // as the page labels it ("Input 1/2", "Veyra A 1 In 1,2", "Reset")
    QString description; // a jack's links: "linked to Veyra A 1 In 1,2", "not linked"
    geometry::Rect rect; // in page coordinates
    bool jack = false;
};

// The current card's jacks (the card's, then each placed box's, top box
// first) and the page's buttons (Reset, Default, the ADAT buttons) where
// the edition shows them; nothing without a Wirefield page. The links are
// the routing requests' names (RouteRequests::State).
std::vector<WirefieldPart>
WirefieldParts(const RouteRequests& requests, const RoutingModel& model,
               const card::CardContext& cards,
               const std::array<geometry::Rect, geometry::kAdatButtonCount>& adatButtonRect);

} // namespace routing
