#include "app/DialogFocusReturn.h"

#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace app {

DialogFocusReturn::DialogFocusReturn(QWidget& window, QWidget& pageArea)
    : QObject(&window), window_(window), pageArea_(&pageArea)
{
    window_.installEventFilter(this);
}

void DialogFocusReturn::ReturnFocus() const
{
    if (pageArea_)
        pageArea_->setFocus(Qt::OtherFocusReason);
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog is polished as a child of the window before it first shows;
    // from then on its hiding is watched.
    if (watched == &window_ && event->type() == QEvent::ChildPolished) {
        if (auto* dialog = qobject_cast<QDialog*>(static_cast<QChildEvent*>(event)->child()))
            dialog->installEventFilter(this);
    } else if (watched != &window_ && event->type() == QEvent::Hide) {
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow())
            ReturnFocus();
    }
    return false;
}

} // namespace app
