/*
 * Sets the enabled and checked states of the menu bar's items. The methods reach the menus through
 * Shown(), so a call made in hidden-menu mode changes nothing and is not queued.
 * AfterMenuBarBack() therefore works from the present values of the objects that ctx_ refers to,
 * which must outlive this one.
 */
#include "app/MenuStates.h"

#include "app/HiddenMenuMode.h"
#include "app/InputsMenu.h"
#include "app/PanelMenus.h"
#include "card/CardContext.h"
#include "resources/CommandIds.h"
#include "routing/RoutingModel.h"

#include <QMenuBar>

namespace app {

MenuStates::MenuStates(Context context) : ctx_(std::move(context)) {}

PanelMenus* MenuStates::Shown() const
{
    return ctx_.hiddenMenu.Active() ? nullptr : &ctx_.menus;
}

void MenuStates::ApplyPageStates()
{
    PanelMenus* menus = Shown();
    if (!menus)
        return;
    const card::CardContext& cards = ctx_.cards;
    const int shown = ctx_.currentPage;
    menus->ApplyPageStates(shown);
    const bool fullEdition =
        !cards.outputMixerEdition && !cards.dvdEdition && !cards.boxlessEdition;
    // This runs after the menus' own page step, so the disabling here has the last word. It only
    // switches the second menu off; nothing in this class switches it on.
    if (shown != page::Wirefield && shown != page::Dvd && fullEdition &&
        cards.Traits().hasInputsMenu)
        menus->SetSecondMenuEnabled(false);
    SetAddInputsEnabled(TakesAnotherBox(ctx_.routing, cards.currentCard));
    ctx_.bar.update();
}

void MenuStates::ApplyCardStates()
{
    if (!Shown())
        return;
    SetAddInputsEnabled(TakesAnotherBox(ctx_.routing, ctx_.cards.currentCard));
    ctx_.bar.update();
}

void MenuStates::SetAddInputsEnabled(bool enabled)
{
    if (PanelMenus* menus = Shown())
        menus->SetAddInputsEnabled(enabled);
}

void MenuStates::RebuildRemoveInputs()
{
    // The null test comes first, as no item list is built while the menu bar is away.
    if (PanelMenus* menus = Shown(); menus && !ctx_.cards.boxlessEdition)
        menus->BuildRemoveInputs(RemoveInputItems(ctx_.cards, ctx_.routing));
}

void MenuStates::CheckMapperItem(int mapperPort)
{
    if (PanelMenus* menus = Shown())
        menus->CheckMapper(mapperPort);
}

void MenuStates::CheckStartAs(int openState)
{
    if (PanelMenus* menus = Shown())
        menus->CheckStartAsInBar(openState);
}

void MenuStates::AfterMenuBarBack()
{
    // With no page shown there are no page states to apply; the two calls below do not depend on
    // the page.
    if (ctx_.currentPage != page::None)
        ApplyPageStates();
    RebuildRemoveInputs();
    CheckMapperItem(ctx_.routing.mapperPort);
}

} // namespace app
