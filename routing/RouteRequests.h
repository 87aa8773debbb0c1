#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "routing/RouteEditor.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class PanelShell;
}

namespace routing {

class RoutingModel;
struct BoxView;

// A placed box as the page names it: its kind and, where the kind shows one,
// its number ("Veyra A 1", "Corral Master").
QString BoxLabel(const BoxView& box);
// One of its jacks (0..3 audio, 4 MIDI) as the requests take it ("Veyra A 1 In 1,2").
QString BoxJackLabel(const BoxView& box, int jackIndex);

// The names each routing request takes on one card, in the order the
// Wirefield page shows them; a number n given for a name is the n-th of
// its list.
struct RouteNames
{
    // link and unlink: S/PDIF In, Input 1/2 .. 7/8 (the Inputs column, top to
    // bottom), MIDI 1 beside it; then Output 3/4, by name only, whose link is
    // a Corral Master's Rear jack. Empty where the edition links no boxes.
    QStringList ports;
    // link: every jack of every box on the card, top box first, as
    // "Kind number jack" ("Veyra A 1 In 1,2"; kinds that show no number
    // without one: "Corral Master Front").
    QStringList boxJacks;
    // source: the output ports and the sources, each top to bottom and left
    // to right at one height. Empty without a Wirefield page.
    QStringList outputs;
    QStringList sources;
};

// The routing edits of the command line, each made by the page's own gesture
// on the current card (the caller selects the card first): RouteEditor's
// snapshot, rule and commit, so the card gets exactly the calls the gesture
// sends, the master muted while the routing is sent, and the gesture asks the
// shell to redraw. Names are the page's, without regard to case or repeated
// spaces. Each request gives nothing when it is done, else one line naming
// the problem and the valid choices; a clock change the card refuses gives
// its message, on one line, and abandons the edit as on the page.
class RouteRequests
{
public:
    RouteRequests(const card::CardApi& ctl, card::CardContext& cards, RoutingModel& model,
                  platform::PanelShell& shell);

    // A drag from the port released on the box jack ("Veyra A 1 In 1,2", the
    // number optional while one box of the kind is on the card, the jack also
    // as its number counted from 1 left to right, MIDI last). A port already
    // linked to that jack stays as it is.
    std::optional<QString> Link(const QString& port, const QString& boxJack);
    // A click on the linked port; a port without a link stays as it is.
    std::optional<QString> Unlink(const QString& port);
    // A drag from the output port released on the source.
    std::optional<QString> Source(const QString& output, const QString& source);

    // For card 0..3 of the tables, whether current or not.
    RouteNames Names(int card) const;
    // The card's routing in the names the requests take: "card" (1..4),
    // "wirefieldPage"; with the page "outputs" ({port, source}, Output 3/4
    // also {link}), "inputs" ({port, link}, MIDI 2 too) and "boxes" ({kind,
    // number, name, row, linked: the jack names}). A link or source the page
    // does not show is null.
    QJsonObject State(int card) const;
    // The same as lines for people: "output Output 1/2: Ext.Mixer",
    // "input Input 1/2: Veyra A 1 In 1,2", "box Veyra A 1: In 1,2 linked".
    QStringList StateLines(int card) const;

private:
    struct LinkPort
    {
        int code;
        std::optional<QString> error;
    };
    // Why the current card's edition takes no such request, if it takes none.
    std::optional<QString> LackedControl(bool needsBoxes) const;
    // The port link or unlink names, or the line saying why there is none.
    LinkPort ChooseLinkPort(const QString& port) const;
    // The link row of the port on the current card.
    int LinkOf(int port) const;

    const card::CardContext& cards_;
    RoutingModel& model_;
    RouteEditor editor_;
};

} // namespace routing
