#pragma once

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace card {
struct CardContext;
}
namespace routing {
class RoutingModel;
}

namespace app {

class CaptionDrag;
class HeaderBar;
class PanelMenus;
struct PanelPages;

// Where the page area's pointer and keys go. A left press goes to the
// header buttons first, then to the Wirefield page, else it may become a
// caption drag; a double click switches hidden-menu mode; a right press
// opens the page's context menu; the page keys D, E, H and M run the page
// commands.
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

private:
    bool OnWirefieldPage() const;

    Context ctx_;
};

} // namespace app
