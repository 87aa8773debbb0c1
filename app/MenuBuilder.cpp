/*
 * Turns menu tables into Qt actions, then finds and changes those actions by command id. AddItems
 * walks a table and recurses into submenus; the id it stores through SetCommand is what Find,
 * Remove and the setters later read back through CommandOf. The menu or bar being filled is the Qt
 * parent of the actions and submenus made for it, so they are deleted along with it.
 */
#include "app/MenuBuilder.h"

#include <QAction>
#include <QMenuBar>

namespace app {

namespace {

using res::menus::MenuItem;

QString ItemText(const MenuItem& item)
{
    return QString::fromLatin1(item.text);
}

void AddItems(QWidget& owner, std::span<const MenuItem> items, const MenuBuilder::Run& run)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator: {
            auto* separator = new QAction(&owner);
            separator->setSeparator(true);
            owner.addAction(separator);
            break;
        }
        case MenuItem::Kind::Submenu: {
            auto* submenu = new QMenu(ItemText(item), &owner);
            AddItems(*submenu, item.items, run);
            owner.addAction(submenu->menuAction());
            break;
        }
        case MenuItem::Kind::Command: {
            auto* action = new QAction(ItemText(item), &owner);
            MenuBuilder::SetCommand(*action, item.id);
            action->setEnabled(!item.grey);
            const int id = item.id;
            // The handler is copied into the connection, so the caller's own need not outlive
            // Fill; with owner as context the connection ends when the menu is destroyed.
            QObject::connect(action, &QAction::triggered, &owner, [run, id] { run(id); });
            owner.addAction(action);
            break;
        }
        }
    }
}

} // namespace

void MenuBuilder::Fill(QMenu& menu, std::span<const MenuItem> items, const Run& run)
{
    AddItems(menu, items, run);
}

void MenuBuilder::Fill(QMenuBar& bar, std::span<const MenuItem> items, const Run& run)
{
    AddItems(bar, items, run);
}

int MenuBuilder::CommandOf(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

void MenuBuilder::SetCommand(QAction& action, int commandId)
{
    action.setData(commandId);
}

// Goes depth first, so matches come in menu order. Id 0 also matches separators and submenu
// entries, which carry no data.
QList<QAction*> MenuBuilder::Find(const QList<QAction*>& actions, int commandId)
{
    QList<QAction*> found;
    for (QAction* action : actions) {
        if (CommandOf(action) == commandId)
            found << action;
        if (QMenu* submenu = action->menu())
            found << Find(submenu->actions(), commandId);
    }
    return found;
}

QAction* MenuBuilder::FindText(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (action->text().contains(text))
            return action;
    return nullptr;
}

void MenuBuilder::SetEnabled(const QList<QAction*>& actions, int commandId, bool enabled)
{
    for (QAction* action : Find(actions, commandId))
        action->setEnabled(enabled);
}

void MenuBuilder::SetChecked(const QList<QAction*>& actions, int commandId, bool checked)
{
    for (QAction* action : Find(actions, commandId)) {
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void MenuBuilder::Remove(QWidget& menu, int commandId)
{
    for (QAction* action : menu.actions()) {
        if (CommandOf(action) == commandId) {
            // Takes the action off this menu without deleting it; its parent still owns it.
            menu.removeAction(action);
            return;
        }
    }
}

void MenuBuilder::RemoveText(QWidget& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        // The whole text must match, including any & mnemonic, where FindText accepts a part.
        if (action->text() == text) {
            menu.removeAction(action);
            return;
        }
    }
}

} // namespace app
