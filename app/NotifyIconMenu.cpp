/*
 * Builds and opens the notification icon's context menu. Each Show() replaces the previous menu,
 * picks the item table by edition, fills it with ctx_.run as the command handler, and sets the
 * default and checked items before the popup.
 */
#include "app/NotifyIconMenu.h"

#include "app/NotifyIcon.h"
#include "card/CardContext.h"
#include "resources/CommandIds.h"
#include "settings/SettingsFile.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace app {

NotifyIconMenu::NotifyIconMenu(Context context) : ctx_(std::move(context)) {}

// Defined here because the header only declares QMenu, and unique_ptr needs the complete type to
// delete it.
NotifyIconMenu::~NotifyIconMenu() = default;

void NotifyIconMenu::Show()
{
    // Read before the menu is built, so later pointer movement does not shift it.
    const QPoint at = QCursor::pos();
    menu_.reset();
    namespace menus = res::menus;
    const card::CardContext& cards = ctx_.cards;
    const bool outputMixerMenus = cards.Traits().outputMixerMenus;
    const int resource = outputMixerMenus   ? menus::kTrayMenuOutputMixer
                         : cards.dvdEdition ? menus::kTrayMenuDvd
                                            : menus::kTrayMenu;
    // Every notification menu but the output mixer's own shows the banner down its side.
    menu_.reset(outputMixerMenus ? new QMenu : new BannerMenu);
    MenuBuilder::Fill(*menu_, menus::FindMenu(resource)->items, ctx_.run);
    const QList<QAction*> items = menu_->actions();
    if (const QList<QAction*> show = MenuBuilder::Find(items, cmd::Show); !show.isEmpty())
        menu_->setDefaultAction(show.first());
    if (cards.Traits().hasOutputSourceSelectors) {
        // A spdifMode of 2 checks the third S/PDIF item and unchecks the other three.
        for (int mode = 0; mode < 4; ++mode) {
            const auto index = static_cast<std::size_t>(mode);
            MenuBuilder::SetChecked(items, cmd::kSpdifSourceItems[index],
                                    ctx_.options.spdifMode == mode);
            MenuBuilder::SetChecked(items, cmd::kOutputSourceItems[index],
                                    ctx_.options.outputMode == mode);
        }
    }
    ctx_.window.activateWindow();
    // popup() returns at once, so menu_ has to own the menu beyond this call.
    menu_->popup(at);
}

} // namespace app
