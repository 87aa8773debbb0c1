#pragma once

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QPoint;
class QWidget;

namespace card {
struct CardContext;
}
namespace routing {
class BoxWindow;
class RoutingModel;
} // namespace routing

namespace app {

class CaptionDrag;
class HeaderBar;
class PanelMenus;
struct PanelPages;

// Where the page area's pointer and keys go. A left press goes to the
// header buttons first, then to the Wirefield page, else it may become a
// caption drag; a double click switches hidden-menu mode; a right press
// opens the page's context menu, and so do the Menu key and Shift+F10 at the
// focused control or part (on a box's jack the box's pop-up menu); the page
// keys D, E, H and M run the page commands.
class PageInput
{
public:
    struct Context
    {
        QWidget& pageArea;
        const card::CardContext& cards;
        const routing::RoutingModel& routing;
        const PanelPages& pages;
        HeaderBar& header;
        CaptionDrag& captionDrag;
        PanelMenus& menus;
        const int& currentPage;
        int& pressedItem;
        bool& modalBusy;
        const int& openState;
        std::function<void(int command)> runPageCommand;
        std::function<void()> switchHiddenMenu;
    };

    explicit PageInput(Context context);

    // In page-area coordinates.
    void OnLeftPress(QMouseEvent& event);
    void OnMouseMove(QMouseEvent& event);
    void OnLeftRelease(QMouseEvent& event);
    void OnLeftDoubleClick();
    void OnRightPress(QMouseEvent& event);
    void OnKeyRelease(QKeyEvent& event);
    // The context-menu keys, with the focused control's or part's place on
    // the screen and, for a box's jack, its box.
    void OnContextKey(QPoint at, routing::BoxWindow* box);

private:
    bool OnWirefieldPage() const;
    // The page's context menu at a point of the screen; shift: the Wirefield
    // page's shifted right press, which switches hidden-menu mode.
    void OpenContextMenu(QPoint at, bool shift);

    Context ctx_;
};

} // namespace app
