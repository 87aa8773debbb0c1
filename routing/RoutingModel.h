#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "routing/BoxView.h"
#include "routing/RouteTable.h"

#include <array>

namespace platform {
class PanelShell;
}

namespace routing {

// The master mute: channel 10, both sides.
constexpr int32_t kMasterMute = 0xA0003;

// The routing of every card: which source feeds each output port, which box
// feeds each input and MIDI port, the boxes themselves and the mapper port,
// and how all of it reaches the card. It always acts on the current card.
class RoutingModel
{
public:
    static constexpr int kCards = card::CardContext::kMaxCards;
    using Slots = std::array<BoxView, geometry::kBoxSlots>;

    RoutingModel(const card::CardApi& ctl, card::CardContext& cards, platform::PanelShell& shell);

    std::array<RouteRows, kCards> routeTable;
    int mapperPort = 0; // one value for all cards
    std::array<Slots, kCards> boxSlots; // slot s of card c is boxSlots[c][s - 1]
    std::array<int, kCards> boxCount{};

    // The nine box views of every card present; a card without them has no
    // boxes at all (and the window is not sized for it).
    void CreateBoxViews();
    bool HasBoxViews(int card) const;

    // The slot a link code names on a card, placed or empty; nullptr for a
    // code outside the nine slots.
    const BoxView* SlotOfLink(int card, int linkCode) const;
    // The box number a link sends, 0 where it names no box.
    int BoxNumberOfLink(int card, int linkCode) const;
    // Whether the link names a slot holding a box of this kind.
    bool LinksKind(int card, int linkCode, int kind) const;
    bool CardHolds(int card, int kind) const;
    int PlacedBoxes(int card) const;

    // Sends the whole routing of the current card; the master stays muted
    // while the routing is sent when muteWhileApplying is 1.
    void ApplyRouting(int muteWhileApplying);
    // Sends only the five output sources.
    void ApplySources();
    // Chooses the mapper's port pair 0..4 and sends it as 2 n.
    void SetMapperPort(int n);

    // Shows the placed boxes of card c and hides those of every other card.
    void ShowBoxesOfCard(int c);
    // Hides the boxes of card c (the other pages show none).
    void HideBoxesOfCard(int c);

    // Adds a box to the current card; row 0 and number 0 let it choose.
    // Refused (false) beyond row 6.
    bool AddBox(int kind, int row, int number, int newBox);
    void RemoveBox(int row);

private:
    const card::CardApi& ctl_;
    card::CardContext& cards_;
    platform::PanelShell& shell_;
    std::array<bool, kCards> hasBoxViews_{};

    void ChooseMidiBox(int card);
};

} // namespace routing
