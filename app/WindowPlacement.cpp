#include "app/WindowPlacement.h"

#include "app/HeaderBar.h"
#include "card/CardContext.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "routing/RoutingModel.h"

#include <QMainWindow>
#include <QWindow>

namespace app {

WindowPlacement::WindowPlacement(Context context) : ctx_(std::move(context)) {}

void WindowPlacement::SizeForPage()
{
    const card::CardContext& cards = ctx_.cards;
    if (!ctx_.routing.HasBoxViews(cards.currentCard))
        return;
    const card::Edition& edition = cards.Traits();
    const int shown = ctx_.currentPage != page::None ? ctx_.currentPage : startPage_;
    int width = geometry::kWidePageWidth;
    if (shown == page::Wirefield) {
        if (edition.jackLayout == card::JackLayout::Kind6) {
            width = geometry::kKind6RoutingPageWidth;
        } else if (edition.hasDvdPage) {
            width = geometry::kNarrowPageWidth;
        } else if (ctx_.routing.PlacedBoxes(cards.currentCard) == 0 || cards.boxlessEdition) {
            width = geometry::kNarrowPageWidth;
            ctx_.header.PlaceCardButtons(true);
        } else {
            ctx_.header.PlaceCardButtons(false);
        }
    } else {
        if (!edition.hasDvdPage)
            ctx_.header.PlaceCardButtons(false);
        const bool narrowPage = shown == page::Mixer || shown == page::Dvd;
        if (edition.pageLayout == card::PageLayout::Kind6 && narrowPage)
            width = geometry::kKind6MixerPageWidth;
        else if ((edition.outputMixerEdition || edition.hasDvdPage) && narrowPage)
            width = geometry::kCompactMixerPageWidth;
    }
    QMainWindow& window = ctx_.window;
    const QWidget* menu = window.menuWidget();
    const int menuHeight = menu && !menu->isHidden() ? menu->sizeHint().height() : 0;
    windowOuterWidth_ = width;
    windowOuterHeight_ = menuHeight + geometry::kPageHeight;
    window.setFixedSize(windowOuterWidth_, windowOuterHeight_);
    // Until the window system shows the window at the place asked for, Qt's
    // idea of where the client lies may be the frame's place or stale, and a
    // resize would send the client there: the window would creep up by its
    // caption at each start. The outer edges stay where they were asked.
    if (QWindow* handle = window.windowHandle(); handle && outerPlaceAsked_)
        handle->setFramePosition(*outerPlaceAsked_);
}

void WindowPlacement::PlaceOuterAt(QPoint outer)
{
    ctx_.window.move(outer);
    outerPlaceAsked_ = outer;
}

void WindowPlacement::OnMoved(bool spontaneous)
{
    // The window system has placed the window; from now on Qt knows where.
    if (spontaneous)
        outerPlaceAsked_.reset();
}

} // namespace app
