/*
 * Converts between header buttons and their press codes, and picks the pictures and the set of
 * buttons to show. HitTest turns a point into a Button, PressedCode and ReleasedCode turn that
 * into a code, and ButtonOfCode goes back again; TrackMove chains the last three to follow the
 * pointer. Nothing is kept between calls: the caller passes in the current code, the rectangles
 * and the edition flags.
 */
#include "app/HeaderButtons.h"

#include <algorithm>

namespace app::header {

std::optional<Button> ButtonOfCode(int code)
{
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (code == kPagePressed[index] || code == kPageReleased[index])
            return Button{true, i};
        if (code == kCardPressed[index] || code == kCardReleased[index])
            return Button{false, i};
    }
    return std::nullopt;
}

int PressedCode(Button button)
{
    // The index is used unchecked, so it must be 0..3; ButtonOfCode and HitTest give no other.
    const auto index = static_cast<std::size_t>(button.index);
    return button.isPage ? kPagePressed[index] : kCardPressed[index];
}

int ReleasedCode(Button button)
{
    const auto index = static_cast<std::size_t>(button.index);
    return button.isPage ? kPageReleased[index] : kCardReleased[index];
}

std::optional<Button> HitTest(const std::array<geometry::Rect, 4>& pageRects,
                              const std::array<geometry::Rect, 4>& cardRects, geometry::Point p)
{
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
    // A code that belongs to no header button comes back unchanged. With 4691 held, leaving the
    // second page button gives 4692, and coming back gives 4691 again.
    const std::optional<Button> button = ButtonOfCode(pressedItem);
    if (!button)
        return pressedItem;
    const geometry::Rect& rect = button->isPage ? pageRects[static_cast<std::size_t>(button->index)]
                                                : cardRects[static_cast<std::size_t>(button->index)];
    return rect.Contains(p) ? PressedCode(*button) : ReleasedCode(*button);
}

// Pages count from 1 here, while Button::index counts from 0. On page 2 card kind 6 is tested
// first, so it wins over outputMixerEdition.
int PageButtonPicture(int page, bool currentOrPressed, int cardKind, bool outputMixerEdition)
{
    switch (page) {
    case 1:
        if (cardKind == 6)
            return currentOrPressed ? 550 : 549;
        return currentOrPressed ? 321 : 319;
    case 2:
        if (cardKind == 6)
            return currentOrPressed ? 323 : 322;
        if (outputMixerEdition)
            return currentOrPressed ? 462 : 461;
        return currentOrPressed ? 151 : 324;
    case 3:
        return currentOrPressed ? 329 : 328;
    case 4:
        return currentOrPressed ? 356 : 355;
    default:
        return 0;
    }
}

int CardButtonPicture(int card, int cardCount, int currentCard, bool pressed)
{
    static constexpr std::array<int, 4> kAbsent{435, 427, 430, 433};
    static constexpr std::array<int, 4> kSelected{425, 428, 431, 434};
    static constexpr std::array<int, 4> kNotSelected{426, 429, 432, 424};
    const auto index = static_cast<std::size_t>(std::clamp(card, 0, 3));
    // Cards count from 0, and absence wins over pressed: with two cards, card 2 gives 430 either
    // way.
    if (cardCount <= card)
        return kAbsent[index];
    return pressed || card == currentCard ? kSelected[index] : kNotSelected[index];
}

bool ShowsPageButton(int page, int cardKind, bool dvdEdition)
{
    switch (page) {
    case 1:
        return cardKind != 2;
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
    return cardKind != 2 && cardKind != 6 && !dvdEdition;
}

} // namespace app::header
