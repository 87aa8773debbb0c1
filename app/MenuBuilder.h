#pragma once

#include "resources/MenuTables.h"

#include <QList>
#include <QMenu>
#include <functional>

class QAction;
class QMenuBar;

namespace app {

// Builds Qt menus from the menu tables; every action carries its command id
// and runs it through the given handler when chosen.
class MenuBuilder
{
public:
    using Run = std::function<void(int commandId)>;

    static void Fill(QMenu& menu, std::span<const res::menus::MenuItem> items, const Run& run);
    static void Fill(QMenuBar& bar, std::span<const res::menus::MenuItem> items, const Run& run);

    // The command id an action carries; 0 for separators and submenus.
    static int CommandOf(const QAction* action);
    // Gives an action its command id, kept in the action's own data: the
    // menus are searched by it often, and a named property is found by name.
    static void SetCommand(QAction& action, int commandId);

    // Every action below the menu (submenus included) that carries the id.
    static QList<QAction*> Find(const QList<QAction*>& actions, int commandId);
    // The first action whose text contains the text, at this level only.
    static QAction* FindText(const QList<QAction*>& actions, const QString& text);

    static void SetEnabled(const QList<QAction*>& actions, int commandId, bool enabled);
    static void SetChecked(const QList<QAction*>& actions, int commandId, bool checked);
    // Removes the first action with the id (or the text) at this level.
    static void Remove(QWidget& menu, int commandId);
    static void RemoveText(QWidget& menu, const QString& text);
};

} // namespace app
