#pragma once

#include "resources/CommandIds.h"
#include "resources/Geometry.h"

#include <array>
#include <optional>

namespace app {

// The header's page and card buttons: their pressedItem codes and pictures.
namespace header {

// Page buttons in the order Wirefield, Mixer, Hardware Settings, DVD Output;
// card buttons 1..4. A button holds its pressed code while the pointer is on
// it and its released-look code while pressed with the pointer elsewhere
// (controlid::kPagePressed and the rest).
struct Button
{
    bool isPage;
    int index; // 0..3
};

// The header button whose pressed or released-look code this is.
std::optional<Button> ButtonOfCode(int code);
int PressedCode(Button button);
int ReleasedCode(Button button);

// The first page button, then card button, that contains the point.
std::optional<Button> HitTest(const std::array<geometry::Rect, 4>& pageRects,
                              const std::array<geometry::Rect, 4>& cardRects, geometry::Point p);

// The new pressedItem after a pointer move to p: a pressed button shows its
// released look off the button and its pressed look back on it.
int TrackMove(int pressedItem, const std::array<geometry::Rect, 4>& pageRects,
              const std::array<geometry::Rect, 4>& cardRects, geometry::Point p);

// Pictures.
int PageButtonPicture(int page, bool currentOrPressed, int cardKind, bool outputMixerEdition);
int CardButtonPicture(int card, int cardCount, int currentCard, bool pressed);

// Which header buttons an edition shows.
bool ShowsPageButton(int page, int cardKind, bool dvdEdition);
bool ShowsCardButtons(int cardKind, bool dvdEdition);

} // namespace header
} // namespace app
