/*
 * Answers from the saved link numbers and box slots alone whether the clock is needed.
 */
#include "routing/RoutingSnapshot.h"

#include "routing/BoxView.h"

namespace routing {

bool RoutingSnapshot::NeedsSpdifClock() const
{
    const auto linksKind = [this](int link, int kind) {
        // Links count slots from 1 above kLinkBase, so kLinkBase + 1 is slotContents[0]; the range
        // test must come before the indexing.
        return link > kLinkBase && link <= kLinkBase + geometry::kBoxSlots &&
               slotContents[static_cast<std::size_t>(link - kLinkBase - 1)].kind == kind;
    };
    return linksKind(rows[Inpu1], boxkind::CorralMaster) ||
           linksKind(rows[SpdifIn], boxkind::PlinthSynth);
}

} // namespace routing
