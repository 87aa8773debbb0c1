#pragma once

class QMenuBar;

namespace card {
struct CardContext;
}
namespace routing {
class RoutingModel;
}

namespace app {

class HiddenMenuMode;
class PanelMenus;

// The item states of the menu bar: the page items follow the page shown,
// Add Inputs and Remove Inputs the current card's boxes, the mapper items
// the mapper port, the Start As items the stored open state. While
// hidden-menu mode has taken the menu bar away nothing is changed; when it
// comes back it takes the states that changed meanwhile.
class MenuStates
{
public:
    struct Context
    {
        PanelMenus& menus;
        QMenuBar& bar;
        const HiddenMenuMode& hiddenMenu;
        const card::CardContext& cards;
        const routing::RoutingModel& routing;
        const int& currentPage;
    };

    explicit MenuStates(Context context);

    // The page shown changed.
    void ApplyPageStates();
    // The current card changed.
    void ApplyCardStates();
    void SetAddInputsEnabled(bool enabled);
    void RebuildRemoveInputs();
    void CheckMapperItem(int mapperPort);
    void CheckStartAs(int openState);
    // Hidden-menu mode gave the menu bar back.
    void AfterMenuBarBack();

private:
    // The menus while the menu bar shows; null in hidden-menu mode.
    PanelMenus* Shown() const;

    Context ctx_;
};

} // namespace app
