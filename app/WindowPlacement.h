#pragma once

#include "resources/CommandIds.h"

#include <QPoint>
#include <optional>

class QMainWindow;

namespace card {
struct CardContext;
}
namespace routing {
class RoutingModel;
}

namespace app {

class HeaderBar;

// The window's size for the page shown and its outer place on the screen.
// The window is the menu bar plus the page area, exactly the page's width;
// the window manager's frame lies outside both. Until the window system has
// placed the window (a move event from it), a resize asks for the frame at
// the place last asked again, so the window does not creep by its caption.
class WindowPlacement
{
public:
    struct Context
    {
        QMainWindow& window;
        const card::CardContext& cards;
        const routing::RoutingModel& routing;
        const int& currentPage;
        // The card buttons move with the Wirefield page's width.
        HeaderBar& header;
    };

    explicit WindowPlacement(Context context);

    // Sizes the window for the current page and card; nothing while the
    // card has no box views.
    void SizeForPage();
    // The page start-up opens on, sized for while no page is shown yet.
    void SetOpeningPage(int page) { startPage_ = page; }
    // Puts the window's outer top-left (its frame's, where there is one) here.
    void PlaceOuterAt(QPoint outer);
    // A move event; spontaneous: the window system has placed the window.
    void OnMoved(bool spontaneous);

    int OuterWidth() const { return windowOuterWidth_; }
    int OuterHeight() const { return windowOuterHeight_; }

private:
    Context ctx_;
    int windowOuterWidth_ = 0;
    int windowOuterHeight_ = 0;
    int startPage_ = page::None;
    // The outer place last asked of the window system, until a move event
    // from it shows the window placed.
    std::optional<QPoint> outerPlaceAsked_;
};

} // namespace app
