/*
 * Holds the header's rules as functions without state: which code belongs to which button, what a
 * pointer move does to a held code, and which picture and which buttons an edition gets. HeaderBar
 * keeps the state and passes it in. A press goes from HitTest to PressedCode, then through
 * TrackMove on each move, and ButtonOfCode turns the code back into a button at the end.
 */
#include "app/HeaderButtons.h"

#include "card/Edition.h"
#include "resources/ResourceIds.h"

#include <algorithm>

namespace app::header {

// Both looks of a button give the same answer; a caller that needs to know which one it was
// compares the code with PressedCode.
std::optional<Button> ButtonOfCode(int code)
{
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (code == controlid::kPagePressed[index] || code == controlid::kPageReleased[index])
            return Button{true, i};
        if (code == controlid::kCardPressed[index] || code == controlid::kCardReleased[index])
            return Button{false, i};
    }
    return std::nullopt;
}

// The index is used unchecked, so it must be 0 to 3, as HitTest and ButtonOfCode supply it.
int PressedCode(Button button)
{
    const auto index = static_cast<std::size_t>(button.index);
    return button.isPage ? controlid::kPagePressed[index] : controlid::kCardPressed[index];
}

int ReleasedCode(Button button)
{
    const auto index = static_cast<std::size_t>(button.index);
    return button.isPage ? controlid::kPageReleased[index] : controlid::kCardReleased[index];
}

std::optional<Button> HitTest(const std::array<geometry::Rect, 4>& pageRects,
                              const std::array<geometry::Rect, 4>& cardRects, geometry::Point p)
{
    // Pages are tested first, so a page button wins wherever it overlaps a card button.
    for (int i = 0; i < 4; ++i)
        if (pageRects[static_cast<std::size_t>(i)].Contains(p))
            return Button{true, i};
    for (int i = 0; i < 4; ++i)
        if (cardRects[static_cast<std::size_t>(i)].Contains(p))
            return Button{false, i};
    return std::nullopt;
}

int TrackMove(int pressedItem, const std::array<geometry::Rect, 4>& pageRects,
              const std::array<geometry::Rect, 4>& cardRects, geometry::Point p)
{
    const std::optional<Button> button = ButtonOfCode(pressedItem);
    if (!button)
        return pressedItem;
    // Only the held button's own rectangle counts: dragging onto a neighbour gives the released
    // look of the first button and never presses the second.
    const geometry::Rect& rect = button->isPage
                                     ? pageRects[static_cast<std::size_t>(button->index)]
                                     : cardRects[static_cast<std::size_t>(button->index)];
    return rect.Contains(p) ? PressedCode(*button) : ReleasedCode(*button);
}

int PageButtonPicture(int page, bool currentOrPressed, int cardKind, bool outputMixerEdition)
{
    // This layout has its own pictures for pages 1 and 2 only, and on page 2 it goes before the
    // output mixer edition.
    const bool kind6 = card::EditionOf(cardKind).pageLayout == card::PageLayout::Kind6;
    switch (page) {
    case 1:
        if (kind6)
            return currentOrPressed ? res::kKind6WirefieldButtonLit : res::kKind6WirefieldButton;
        return currentOrPressed ? res::kWirefieldButtonLit : res::kWirefieldButton;
    case 2:
        if (kind6)
            return currentOrPressed ? res::kKind6MixerButtonLit : res::kKind6MixerButton;
        if (outputMixerEdition)
            return currentOrPressed ? res::kOutputMixerButtonLit : res::kOutputMixerButton;
        return currentOrPressed ? res::kMixerButtonLit : res::kMixerButton;
    case 3:
        return currentOrPressed ? res::kHardwareButtonLit : res::kHardwareButton;
    case 4:
        return currentOrPressed ? res::kDvdButtonLit : res::kDvdButton;
    default:
        return 0;
    }
}

int CardButtonPicture(int card, int cardCount, int currentCard, bool pressed)
{
    // The clamp only keeps the table lookup in range; the tests below use the card number as
    // given.
    const res::CardButtonPictures& pictures =
        res::kCardButtons[static_cast<std::size_t>(std::clamp(card, 0, 3))];
    // Tested first, so an absent card looks absent even when pressed or current: with cardCount 2,
    // cards 2 and 3 end here.
    if (cardCount <= card)
        return pictures.absent;
    return pressed || card == currentCard ? pictures.selected : pictures.notSelected;
}

bool ShowsPageButton(int page, int cardKind, bool dvdEdition)
{
    switch (page) {
    case 1:
        return card::EditionOf(cardKind).hasWirefieldPage;
    case 2:
    case 3:
        return true;
    case 4:
        return dvdEdition;
    default:
        return false;
    }
}

bool ShowsCardButtons(int cardKind, bool dvdEdition)
{
    // A DVD edition hides the card buttons even where the card kind would show them.
    return card::EditionOf(cardKind).cardButtonsShown && !dvdEdition;
}

} // namespace app::header
