#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "routing/RouteTable.h"

namespace platform {
class PanelShell;
}

namespace routing {

class RoutingModel;

// The edits a user makes on the routing page, each by its rule: a snapshot,
// the rule's changes to the current card's routeTable, then the commit that
// sends only what changed. A clock change the card refuses (another program
// holds the audio drivers) abandons the gesture; the page shows its message,
// a request from the command line gets it back instead.
class RouteEditor
{
public:
    enum class Refusal
    {
        ShowMessage, // the page's gestures
        Silent,      // the routing requests, which answer with the message
    };

    RouteEditor(const card::CardApi& ctl, card::CardContext& cards, RoutingModel& model,
                platform::PanelShell& shell, Refusal refusal = Refusal::ShowMessage);

    // Each gesture is false when a refused clock change abandoned it.
    // A drag between two card jacks (either may be the start), or from a card
    // input port onto a box jack (target is then the box's link code).
    bool DropFromCardJack(int jackCode, int targetCode);
    bool ClickCardJack(int jackCode);
    // A drag from a box jack (113..117) onto a card port, and a click on one.
    bool DropFromBoxJack(int slot, int jack, int targetCode);
    bool ClickBoxJack(int slot, int jack);

    // Tries the clock the kind needs (3, 4, 5: S/PDIF; else internal) and
    // puts the card's clock back; false, with the message shown unless the
    // editor is silent, when the card refuses the change.
    bool ProbeClockSwitch(int kind);

private:
    enum class Gesture
    {
        Card, // all 13 rows are compared
        Box,  // the eight link rows are compared
    };
    void Commit(Gesture gesture, const RouteRows& before);
    bool CardRule(int jackCode, int targetCode);
    bool CardClick(int jackCode);
    bool BoxRule(int link, int kind, int jack, int port, bool click);
    bool InputPortRule(int port, int link);
    int KindOf(int link) const;
    bool MasterOnInput12() const;
    bool SynthOnSpdifIn() const;
    int& Row(int row);

    const card::CardApi& ctl_;
    card::CardContext& cards_;
    RoutingModel& model_;
    platform::PanelShell& shell_;
    Refusal refusal_;
};

} // namespace routing
