/*
 * Offers each mouse or key event of the page area to its candidates in a fixed order, and the
 * first that reports taking it ends the search. Press, move and release belong together through
 * the caption drag, which a press arms, moves feed and a release ends. Right presses and the menu
 * keys meet in OpenContextMenu, except for a key on a box's jack, and menus are held back while
 * the mouse is grabbed.
 */
#include "app/PageInput.h"

#include "app/CaptionDrag.h"
#include "app/HeaderBar.h"
#include "app/InputsMenu.h"
#include "app/PanelMenus.h"
#include "app/PanelPages.h"
#include "card/CardContext.h"
#include "resources/CommandIds.h"
#include "resources/MenuTables.h"
#include "routing/RoutingModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace app {

namespace menus = res::menus;

namespace {

geometry::Point PagePoint(const QMouseEvent& event)
{
    const QPoint at = event.position().toPoint();
    return geometry::Point{at.x(), at.y()};
}

} // namespace

PageInput::PageInput(Context context) : ctx_(std::move(context)) {}

bool PageInput::OnWirefieldPage() const
{
    // Both halves matter: callers dereference pages.routing straight after this returns true.
    return ctx_.currentPage == page::Wirefield && ctx_.pages.routing;
}

void PageInput::OnLeftPress(QMouseEvent& event)
{
    // A drag left over from an earlier press ends first, so moves after a press that the header or
    // the page takes cannot continue it.
    ctx_.captionDrag.End();
    const geometry::Point p = PagePoint(event);
    if (ctx_.header.Press(p))
        return;
    // A press that hits no button, jack or hot area moves the window.
    if (OnWirefieldPage() && ctx_.pages.routing->Press(p))
        return;
    // Screen coordinates, as in OnMouseMove: positions relative to the page area would shift as
    // the window moves under the pointer.
    ctx_.captionDrag.Arm(event.globalPosition().toPoint());
}

void PageInput::OnMouseMove(QMouseEvent& event)
{
    if (ctx_.captionDrag.OnPointerMove(event.globalPosition().toPoint(),
                                       event.buttons().testFlag(Qt::LeftButton)))
        return;
    const geometry::Point p = PagePoint(event);
    if (ctx_.header.Move(p))
        return;
    if (OnWirefieldPage())
        ctx_.pages.routing->Move(p);
}

void PageInput::OnLeftRelease(QMouseEvent& event)
{
    ctx_.captionDrag.End();
    // Done before the returns below, so the grab is given up whichever receiver takes the release.
    ctx_.pageArea.releaseMouse();
    if (ctx_.header.Release())
        return;
    if (OnWirefieldPage()) {
        ctx_.pages.routing->Release(PagePoint(event));
        return;
    }
    ctx_.pressedItem = 0;
}

void PageInput::OnLeftDoubleClick()
{
    ctx_.switchHiddenMenu();
}

void PageInput::OnRightPress(QMouseEvent& event)
{
    OpenContextMenu(event.globalPosition().toPoint(),
                    event.modifiers().testFlag(Qt::ShiftModifier));
}

void PageInput::OnContextKey(QPoint at, routing::BoxWindow* box)
{
    // On a box's jack, the box's pop-up menu, as a right press on the box.
    if (box != nullptr && OnWirefieldPage()) {
        if (!QWidget::mouseGrabber())
            ctx_.pages.routing->BoxMenu(*box, at);
        return;
    }
    OpenContextMenu(at, false);
}

void PageInput::OpenContextMenu(QPoint at, bool shift)
{
    const card::CardContext& cards = ctx_.cards;
    PanelMenus& panelMenus = ctx_.menus;
    // While the left button holds a press the menu would take its release.
    if (ctx_.currentPage == page::Mixer && QWidget::mouseGrabber())
        return;
    if (ctx_.currentPage == page::Mixer) {
        QMenu* menu = panelMenus.ContextMenu(cards.outputMixerEdition ? menus::kOutputMixerContext
                                                                      : menus::kMixerContext);
        panelMenus.CheckMapper(ctx_.routing.mapperPort);
        // popup returns at once, so this branch leaves modalBusy alone, unlike exec below.
        menu->popup(at);
        return;
    }
    if (ctx_.currentPage != page::Wirefield)
        return;
    // Tested before modalBusy and the mouse grab, so neither holds back the switch.
    if (shift) {
        ctx_.switchHiddenMenu();
        return;
    }
    if (ctx_.modalBusy || QWidget::mouseGrabber())
        return;
    // exec runs its own event loop until the menu closes; a right press arriving meanwhile finds
    // the flag set and returns above.
    ctx_.modalBusy = true;
    if (!cards.boxlessEdition)
        panelMenus.BuildContextRemoveInputs(RemoveInputItems(cards, ctx_.routing));
    QMenu* menu = panelMenus.ContextMenu(
        cards.outputMixerEdition ? menus::kOutputMixerWirefieldContext : menus::kWirefieldContext);
    panelMenus.CheckStartAs(ctx_.openState, menu);
    panelMenus.CheckMapper(ctx_.routing.mapperPort);
    panelMenus.SetContextAddInputsEnabled(TakesAnotherBox(ctx_.routing, cards.currentCard));
    menu->exec(at);
    ctx_.modalBusy = false;
}

void PageInput::OnKeyRelease(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_D:
        ctx_.runPageCommand(cmd::DvdPage);
        break;
    case Qt::Key_E:
        if (!ctx_.cards.outputMixerEdition)
            ctx_.runPageCommand(cmd::WirefieldPage);
        break;
    case Qt::Key_H:
        ctx_.runPageCommand(cmd::HardwarePage);
        break;
    case Qt::Key_M:
        ctx_.runPageCommand(cmd::MixerPage);
        break;
    default:
        break;
    }
}

} // namespace app
