#pragma once

#include "resources/Geometry.h"
#include "routing/RoutingModel.h"

#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace routing {

// A card jack the press in progress lights, with the picture that lights it.
struct LitJack
{
    int picture;
    int jack;
};
// The card jacks a press lights: on a card jack the jacks it can reach, on
// a box jack (of a box of dragBoxKind) the card port it fits.
std::vector<LitJack> LitCardJacks(int pressedItem, int dragBoxKind, bool masterOnInput12,
                                  bool kind6);

// The jack of a placed box that a press on this card port lights.
struct LitBoxJackPicture
{
    int picture;
    int jackIndex; // 0..3 audio, 4 MIDI
    geometry::Rect rect;
};
std::optional<LitBoxJackPicture> LitBoxJack(const BoxView& box, int pressedItem,
                                            bool masterOnInput12);

// The clock and rate display: where it lies, and what it shows in words
// ("Internal MasterClock, sample rate 48000 Hz"; the ADAT edition shows the
// rate alone), as the page last read them from the card.
geometry::Rect ClockDisplayRect(int cardKind);
QString ClockDisplayText(int clockSource, int sampleRate, bool boxlessEdition);

// Everything the Wirefield page draws below its links, as the paint's model
// steps found it, and the drawing made from it alone: the black page, the
// header strip, the card, the boxes, Reset, the clock and rate display, the
// highlights of the press in progress and the ADAT edition's buttons.
struct RoutingBackground
{
    QSize size;
    int cardKind = 0;
    bool boxlessEdition = false;
    bool dvdEdition = false;
    RoutingModel::Slots boxes{};
    int pressedItem = 0;
    int dragBoxKind = 0;
    bool masterOnInput12 = false; // Input 1/2 links a Corral Master
    bool adatInternal = false;
    bool adatSelected = false;
    bool adatSpdif = false;
    std::array<geometry::Rect, geometry::kAdatButtonCount> adatButtonRect{};
    int clockSource = 0;
    int sampleRate = 0;
    bool rateLocked = false;
    friend bool operator==(const RoutingBackground&, const RoutingBackground&) = default;

    void Draw(QPainter& surface) const;
    // Internal, ADAT and S/PDIF in their lit or unlit look; skipPressed leaves
    // out the one whose press the highlights show.
    void DrawAdatButtons(QPainter& surface, bool skipPressed) const;
    const geometry::Rect& AdatRect(geometry::AdatButton button) const
    {
        return adatButtonRect[static_cast<std::size_t>(button)];
    }
};

} // namespace routing
