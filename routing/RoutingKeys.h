#pragma once

#include "controls/FocusPart.h"
#include "resources/Geometry.h"

#include <optional>
#include <vector>

namespace routing {

class BoxWindow;
class RoutingPage;

// The Wirefield page by keyboard. Its focusable parts are the card's jacks,
// the shown boxes' jacks, Reset, Default and the ADAT buttons; the keys drive
// the page's own mouse steps at a part's centre, so the card gets exactly the
// calls of the mouse gesture:
// - Enter on a jack is the press on it: the connection starts and the jacks
//   that fit light; the arrows then move among the lit jacks only, the rubber
//   line or curve following, and Enter is the release on the jack reached
//   (Enter again on the pressed jack is a click on it). Escape is a release
//   on nothing.
// - Delete on a linked jack is the click on it, which unlinks it.
// - Enter or Space on a button is its click.
// - Without a connection under way, the arrows move to the nearest jack in
//   their direction (from a button, the nearest part).
// A key gesture holds no mouse grab, so the pointer stays free; a mouse
// release still ends it as on a press the mouse made.
class RoutingKeys
{
public:
    explicit RoutingKeys(RoutingPage& page);

    // The parts in their Tab order: the card's jacks in the table's order
    // (outputs, sources, inputs, MIDI), the shown boxes' jacks (top box
    // first, left to right, MIDI last), Reset, Default, the ADAT buttons.
    // A jack's name is the routing requests' (RouteRequests::State); with
    // described, its description is its links in those names (worked out
    // from the whole routing, so only a reader of the page asks for it, not
    // the keys or the focus mark's paint). A jack's press is the click on it
    // (on a linked port it unlinks), a button's its click.
    std::vector<controls::FocusPart> Parts(bool described = false);

    // A key on the part with id focused; true when it was the page's. The
    // focus moves to the part the key leads to.
    bool Key(int key, int& focused);
    // Whether a connection started by Enter is under way.
    bool Connecting();
    // Ends a connection under way as Escape does (the focus leaves the page).
    void Cancel();
    // The box window whose jack the part is, for its pop-up menu; else null.
    BoxWindow* BoxOfPart(int id) const;

private:
    struct Jack
    {
        BoxWindow* box = nullptr; // null: a card jack
        geometry::Point centre;
    };
    std::optional<Jack> JackOf(int id) const;
    std::vector<int> LitJacks() const;
    bool IsLinked(int id) const;
    void Start(int id);
    void Finish(geometry::Point at);
    // The press and the release on the jack.
    void Click(int id);

    RoutingPage& page_;
    // The jack Enter pressed, while its connection is under way.
    std::optional<int> started_;
};

} // namespace routing
