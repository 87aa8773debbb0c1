#pragma once

#include "app/HeaderButtons.h"
#include "app/PanelFrame.h"
#include "controls/FocusPart.h"
#include "resources/Geometry.h"

#include <array>
#include <functional>
#include <vector>

class QWidget;

namespace card {
struct CardContext;
}

namespace app {

// The header's page and card buttons on the page area: where they lie, what
// they show and how a left press on them is followed to its release. The
// rules of codes and pictures are header:: (HeaderButtons.h); this holds the
// rectangles of the edition and the press under way, in pressedItem.
class HeaderBar
{
public:
    struct Context
    {
        const card::CardContext& cards;
        const int& currentPage;
        // The page area's pressed item, which the Wirefield page's buttons share.
        int& pressedItem;
        QWidget& pageArea;
        std::function<void(int command)> runPageCommand;
        std::function<void(int card)> selectCard;
    };

    explicit HeaderBar(Context context);

    // The edition's page buttons and card buttons, as start-up places them.
    void SetRectangles();
    // The card buttons as the page being sized places them.
    void PlaceCardButtons(bool narrowRoutingPage);

    const std::array<geometry::Rect, 4>& PageButtonRect() const { return pageButtonRect_; }
    const std::array<geometry::Rect, 4>& CardButtonRect() const { return cardButtonRect_; }

    // What each button shows now.
    HeaderPictures Pictures() const;
    // Paints the header strip again at once.
    void Repaint();

    // A left press at p: true when it pressed a header button.
    bool Press(geometry::Point p);
    // A pointer move to p: true when a held button's look changed.
    bool Move(geometry::Point p);
    // The left button's release: true when a header button held the press;
    // a page button then runs its page's command, a card button selects its card.
    bool Release();

    // The shown page buttons (the current one "the page shown"), then the
    // card buttons (those past the cards there are not enabled, the current
    // one "the card shown"), as parts of the page area; pressing one runs
    // its click.
    std::vector<controls::FocusPart> FocusParts();

private:
    // A click's end on the button: a page button runs its page's command,
    // a card button selects its card.
    void Run(header::Button button);

    Context ctx_;
    std::array<geometry::Rect, 4> pageButtonRect_{};
    std::array<geometry::Rect, 4> cardButtonRect_{};
};

// The caption the page's button prints ("Mixer", "Output Mixer", "Hardware").
QString PageCaption(const card::CardContext& cards, int page);

} // namespace app
