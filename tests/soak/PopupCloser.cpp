/*
 * A one-millisecond timer looks for an open modal dialog or pop-up and closes it, which also lets
 * a blocked exec() return. Each tick deals with a modal dialog first and leaves pop-ups to a later
 * one. For a menu it may pick an item before closing, then triggers it through a zero timer.
 */
#include "tests/soak/PopupCloser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QThread>

namespace soak {

PopupCloser::PopupCloser(std::mt19937_64& rng, std::function<bool(const QAction*)> allowed)
    : rng_(rng), allowed_(std::move(allowed))
{
    connect(&timer_, &QTimer::timeout, this, &PopupCloser::OnTick);
    timer_.start(1);
}

bool PopupCloser::AnyOpen()
{
    return QApplication::activePopupWidget() || QApplication::activeModalWidget();
}

QAction* PopupCloser::ChooseItem(QMenu& menu)
{
    // Every enabled item a user could reach from this menu, submenus included.
    QList<QAction*> items;
    QList<QMenu*> menus{&menu};
    // Works through the menus as a queue; a disabled or hidden item is skipped together with its
    // whole submenu.
    while (!menus.isEmpty()) {
        for (QAction* action : menus.takeFirst()->actions()) {
            if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
                continue;
            if (action->menu())
                menus << action->menu();
            else if (allowed_(action))
                items << action;
        }
    }
    if (items.isEmpty())
        return nullptr;
    return items[static_cast<qsizetype>(rng_() % static_cast<uint64_t>(items.size()))];
}

void PopupCloser::OnTick()
{
    // Loop level 0 means that no exec() is running, so nothing blocks and the pop-up can wait
    // until the gesture is over.
    if (!gestureOver_ && QThread::currentThread()->loopLevel() == 0)
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        ++closed;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return;
    // Closing the menus may delete the action, and the QPointer then turns null.
    QPointer<QAction> item;
    if (auto* menu = qobject_cast<QMenu*>(popup); menu && rng_() % 3 != 0)
        item = ChooseItem(*menu);
    for (int guard = 0; guard < 16 && QApplication::activePopupWidget(); ++guard)
        QApplication::activePopupWidget()->close();
    ++closed;
    if (!item)
        return;
    ++chosen;
    // Run from the event loop: an item that opens a dialog is closed by the next tick.
    QTimer::singleShot(0, item, [item] {
        if (item)
            item->trigger();
    });
}

} // namespace soak
