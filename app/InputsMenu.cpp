/*
 * Answers the questions behind the Add Inputs and Remove Inputs items from the routing model and
 * the box kind table: whether a card has room, what a command id means, and which rows can be
 * removed. Nothing here changes the routing.
 */
#include "app/InputsMenu.h"

#include "card/CardContext.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/StringTable.h"
#include "routing/RoutingModel.h"

namespace app {

namespace {

constexpr int kBoxesPerCard = 4;

} // namespace

bool TakesAnotherBox(const routing::RoutingModel& routing, int card)
{
    // The card indexes the table unchecked, so the caller must pass a valid one. Three boxes leave
    // room, four do not.
    return routing.boxCount[static_cast<std::size_t>(card)] < kBoxesPerCard;
}

std::optional<int> BoxKindAddedBy(int commandId)
{
    // The menu bar's Veyra B item has an id of its own beside the context menu's.
    const int addCommand = commandId == cmd::AddVeyraB ? cmd::AddVeyraBContext : commandId;
    for (const geometry::BoxKindInfo& info : geometry::BoxKinds())
        if (info.addCommand == addCommand)
            return info.kind;
    return std::nullopt;
}

std::optional<int> BoxRowRemovedBy(int commandId)
{
    // Rows count from 1, so FirstRemoveInputs + 1 is row 1 and FirstRemoveInputs itself is no row.
    const int row = commandId - cmd::FirstRemoveInputs;
    if (row >= 1 && row <= geometry::kBoxSlots)
        return row;
    return std::nullopt;
}

QList<PanelMenus::RemoveItem> RemoveInputItems(const card::CardContext& cards,
                                               const routing::RoutingModel& routing)
{
    QList<PanelMenus::RemoveItem> items;
    if (!card::CardContext::IsTableIndex(cards.currentCard))
        return items;
    const auto& cardSlots = routing.boxSlots[static_cast<std::size_t>(cards.currentCard)];
    for (int row = 1; row <= geometry::kBoxSlots; ++row) {
        // The slots need not be in row order, so they are searched again for each row; the break
        // keeps it to one item per row.
        for (const routing::BoxView& box : cardSlots) {
            if (box.IsPlaced() && box.boxRow == row) {
                const geometry::BoxKindInfo* kind = geometry::FindBoxKind(box.kind);
                // A box of unknown kind is still listed, with an empty name.
                items << PanelMenus::RemoveItem{row,
                                                kind ? res::LoadString(kind->picture) : QString()};
                break;
            }
        }
    }
    return items;
}

} // namespace app
