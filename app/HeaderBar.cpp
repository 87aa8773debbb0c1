/*
 * Tracks a mouse press on the header's buttons from start to end and tells the painter and the
 * focus code what each button shows. Press stores a code in the shared pressedItem, Move switches
 * it between the pressed and released look, and Release clears it and passes the button to Run,
 * which calls back into the window. Pictures, FocusParts and the hit tests all read the same two
 * rectangle arrays, which start out empty, so SetRectangles has to come before any of them is of
 * use.
 */
#include "app/HeaderBar.h"

#include "card/CardContext.h"
#include "resources/CommandIds.h"
#include "resources/JackNames.h"

#include <QWidget>

namespace app {

namespace {

// The page buttons' commands, in the order of the buttons.
constexpr std::array<int, 4> kPageCommands{cmd::WirefieldPage, cmd::MixerPage, cmd::HardwarePage,
                                           cmd::DvdPage};
constexpr std::array<const char*, 4> kPageNames{"Wirefield", "Mixer", "Hardware Settings",
                                                "DVD Output"};
// The header's parts' ids lie apart from the pages' (their pressed codes above this).
constexpr int kHeaderPartIds = 1 << 20;

} // namespace

HeaderBar::HeaderBar(Context context) : ctx_(std::move(context)) {}

void HeaderBar::SetRectangles()
{
    // An edition whose card buttons take no clicks gets empty rectangles, which Pictures and
    // FocusParts then pass over.
    cardButtonRect_ = ctx_.cards.Traits().cardButtonsHit ? geometry::CardButtonRects(false)
                                                         : std::array<geometry::Rect, 4>{};
    pageButtonRect_ = geometry::PageButtonRects(ctx_.cards.cardKind);
}

void HeaderBar::PlaceCardButtons(bool narrowRoutingPage)
{
    // Replaces only the card rectangles, without asking cardButtonsHit; whichever of this and
    // SetRectangles ran last decides where they lie.
    cardButtonRect_ = geometry::CardButtonRects(narrowRoutingPage);
}

HeaderPictures HeaderBar::Pictures() const
{
    const card::CardContext& cards = ctx_.cards;
    HeaderPictures pictures{};
    const std::optional<header::Button> held = header::ButtonOfCode(ctx_.pressedItem);
    // ButtonOfCode also accepts the released-look code, so the comparison is what tells a pointer
    // on the held button from one dragged off it.
    const bool holdsPressedCode = held && header::PressedCode(*held) == ctx_.pressedItem;
    const auto at = [&pictures](std::size_t i, const geometry::Rect& rect, int picture) {
        // An empty rectangle leaves the entry as it was initialised. Page buttons fill entries 0
        // to 3, card buttons 4 to 7.
        if (!rect.IsEmpty())
            pictures[i] = {QPoint(rect.left, rect.top), picture};
    };
    for (int i = 0; i < 4; ++i) {
        const int pageNumber = i + 1;
        if (!header::ShowsPageButton(pageNumber, cards.cardKind, cards.dvdEdition))
            continue;
        const bool pressed = holdsPressedCode && held->isPage && held->index == i;
        // The current page's button stays lit even while its own press is dragged off it.
        at(static_cast<std::size_t>(i), pageButtonRect_[static_cast<std::size_t>(i)],
           header::PageButtonPicture(pageNumber, pressed || ctx_.currentPage == pageNumber,
                                     cards.cardKind, cards.outputMixerEdition));
    }
    if (!header::ShowsCardButtons(cards.cardKind, cards.dvdEdition))
        return pictures;
    for (int i = 0; i < 4; ++i) {
        const bool pressed = holdsPressedCode && !held->isPage && held->index == i;
        at(static_cast<std::size_t>(4 + i), cardButtonRect_[static_cast<std::size_t>(i)],
           header::CardButtonPicture(i, cards.cardCount, cards.currentCard, pressed));
    }
    return pictures;
}

void HeaderBar::Repaint()
{
    // Only the header strip, above where the pages' own pictures start.
    ctx_.pageArea.repaint(0, 0, ctx_.pageArea.width(), geometry::kSecondHeaderTop);
}

bool HeaderBar::Press(geometry::Point p)
{
    const std::optional<header::Button> button =
        header::HitTest(pageButtonRect_, cardButtonRect_, p);
    if (!button)
        return false;
    ctx_.pressedItem = header::PressedCode(*button);
    if (button->isPage)
        Repaint();
    // The grab keeps moves and the release coming to the page area when the pointer leaves it, so
    // Move and Release can finish the press.
    ctx_.pageArea.grabMouse();
    return true;
}

bool HeaderBar::Move(geometry::Point p)
{
    // A code that belongs to no header button comes back unchanged, so a press held by the
    // Wirefield page's buttons is left alone.
    const int tracked = header::TrackMove(ctx_.pressedItem, pageButtonRect_, cardButtonRect_, p);
    if (tracked == ctx_.pressedItem)
        return false;
    ctx_.pressedItem = tracked;
    Repaint();
    return true;
}

bool HeaderBar::Release()
{
    const std::optional<header::Button> button = header::ButtonOfCode(ctx_.pressedItem);
    if (!button)
        return false;
    // Must be read before the code is cleared. A release off the button still ends the press and
    // returns true, but runs nothing.
    const bool onButton = header::PressedCode(*button) == ctx_.pressedItem;
    // Cleared before Run, so the command or card change it starts finds no press under way.
    ctx_.pressedItem = 0;
    if (onButton)
        Run(*button);
    Repaint();
    return true;
}

void HeaderBar::Run(header::Button button)
{
    if (button.isPage) {
        // Pages count from 1 and buttons from 0: index 1 is page 2. Clicking the page already
        // shown runs no command.
        if (ctx_.currentPage != button.index + 1)
            ctx_.runPageCommand(kPageCommands[static_cast<std::size_t>(button.index)]);
    } else {
        ctx_.selectCard(button.index);
    }
}

std::vector<controls::FocusPart> HeaderBar::FocusParts()
{
    const card::CardContext& cards = ctx_.cards;
    std::vector<controls::FocusPart> parts;
    // The returned pointer goes into the vector and is good only until the next add, which may
    // move the parts; the loops below finish with it at once.
    const auto add = [&](header::Button button, const geometry::Rect& rect,
                         QString name) -> controls::FocusPart* {
        if (rect.IsEmpty())
            return nullptr;
        controls::FocusPart& part = parts.emplace_back();
        // Built from the button's code and not its place in the list, so a part keeps its id when
        // other buttons are hidden.
        part.id = kHeaderPartIds + header::PressedCode(button);
        part.rect = QRect(rect.left, rect.top, rect.Width(), rect.Height());
        part.kind = button.isPage ? controls::FocusPart::Kind::PageButton
                                  : controls::FocusPart::Kind::CardButton;
        part.name = std::move(name);
        // Skips pressedItem and the mouse grab and goes straight to Run. It captures this, so the
        // parts must not be used after the HeaderBar is gone.
        part.press = [this, button] {
            Run(button);
            Repaint();
        };
        return &part;
    };
    for (int i = 0; i < 4; ++i) {
        const int page = i + 1;
        if (!header::ShowsPageButton(page, cards.cardKind, cards.dvdEdition))
            continue;
        if (controls::FocusPart* part =
                add({true, i}, pageButtonRect_[static_cast<std::size_t>(i)],
                    QString::fromLatin1(kPageNames[static_cast<std::size_t>(i)]))) {
            part->caption = PageCaption(cards, page);
            if (ctx_.currentPage == page)
                part->description = QStringLiteral("the page shown");
        }
    }
    if (header::ShowsCardButtons(cards.cardKind, cards.dvdEdition))
        for (int i = 0; i < 4; ++i)
            if (controls::FocusPart* part =
                    add({false, i}, cardButtonRect_[static_cast<std::size_t>(i)],
                        QStringLiteral("Card %1").arg(i + 1))) {
                // With two cards, indices 0 and 1 are enabled, 2 and 3 are not.
                part->enabled = i < cards.cardCount;
                if (cards.currentCard == i)
                    part->description = QStringLiteral("the card shown");
            }
    return parts;
}

QString PageCaption(const card::CardContext& cards, int page)
{
    // Asks for the unlit picture, so the caption does not depend on which page is shown.
    return QString::fromLatin1(geometry::PictureCaption(
        header::PageButtonPicture(page, false, cards.cardKind, cards.outputMixerEdition)));
}

} // namespace app
