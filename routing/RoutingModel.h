#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "routing/BoxView.h"
#include "routing/RouteTable.h"
#include "routing/RoutingSnapshot.h"

#include <array>

namespace platform {
class PanelShell;
class StepRecorder;
} // namespace platform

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
    int mapperPort = 0;                 // one value for all cards
    std::array<Slots, kCards> boxSlots; // slot s of card c is boxSlots[c][s - 1]
    std::array<int, kCards> boxCount{};
    // The undo history the user's changes are recorded in; null records nothing.
    platform::StepRecorder* steps = nullptr;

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
    // Whether Input 1/2 links a Corral Master (its Front jack).
    bool MasterOnInput12(int card) const;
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
    // After the slots were loaded anew: while boxes are on view, the current card's show.
    void ReshowBoxes();

    // What the page showed when it was last drawn; the poll compares the card with it.
    int shownClockSource = 0; // 1 internal, 2 S/PDIF
    int shownSampleRate = 0;
    // The ADAT edition's lit buttons; kept for the run only.
    bool adatInternal = false;
    bool adatSelected = false;
    bool adatSpdif = false;

    // The clock commands: internal (the S/PDIF In link is dropped) and S/PDIF.
    void InternalMClock();
    void SpdifMClock();
    // On every tick of the routing page: follows clock, rate and sources
    // changed behind the panel's back, without sending anything.
    void PollRouting();
    // The Reset button (card kind 0): every box's links off and on again.
    void ResendBoxLinks();
    // The Default button (card kind 6): the card's own sources.
    void RestoreDefaultSources();
    // The ADAT edition's buttons.
    void PressAdatButton(geometry::AdatButton button);
    // Links that name an empty slot (a removed box) are dropped before drawing.
    void PruneLinks();

    // Adds a box to the current card; row 0 and number 0 let it choose.
    // Refused (false) beyond row 6.
    bool AddBox(int kind, int row, int number, int newBox);
    void RemoveBox(int row);
    // The box pop-up's number (sent with the routing) and NewBox flag of a
    // slot of the current card.
    void NumberBox(int slot, int number);
    void MarkNewBox(int slot, int newBox);

    // The card's routing as the settings files save it, and the way back to
    // it on the current card: the rows and slots as they were, the boxes
    // shown or hidden, the routing sent with the master muted around it.
    RoutingSnapshot Take(int card) const;
    void Restore(const RoutingSnapshot& snapshot);

private:
    const card::CardApi& ctl_;
    card::CardContext& cards_;
    platform::PanelShell& shell_;
    std::array<bool, kCards> hasBoxViews_{};
    // The card whose boxes are on view, -1 while none are: a box added shows
    // only while its card's boxes do.
    int shownCard_ = -1;

    void ChooseMidiBox(int card);
    // The ADAT edition's inputs: the four channels of box 1 on or off.
    void SendAdatInputs(int on);
};

} // namespace routing
