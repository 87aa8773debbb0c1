/*
 * Splits a box's mouse input between the page's box handlers and the parent widget. The result of
 * BoxPress on a left press sets a flag, and later moves and the left release follow it until that
 * release clears it. Forwarded events are rebuilt in the parent's coordinates.
 */
#include "routing/BoxWindow.h"

#include "routing/RoutingPage.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace routing {

BoxWindow::BoxWindow(RoutingPage& page, int card, int slot, QWidget* parent)
    : QWidget(parent), page_(page), card_(card), slot_(slot)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setUpdatesEnabled(false);
    setObjectName(QStringLiteral("BOX"));
    // An explicit hide keeps the window hidden when its parent is shown.
    hide();
}

void BoxWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressBelongsToPage_ = !page_.BoxPress(*this, *event);
        if (pressBelongsToPage_)
            SendToPage(*event);
    } else if (event->button() == Qt::RightButton && !QWidget::mouseGrabber()) {
        page_.BoxMenu(*this, event->globalPosition().toPoint());
    }
}

void BoxWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (pressBelongsToPage_)
        SendToPage(*event);
    else
        page_.BoxMove(*this, *event);
}

void BoxWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (pressBelongsToPage_) {
        // Cleared first, because sendEvent runs the parent's handler before it returns.
        pressBelongsToPage_ = false;
        SendToPage(*event);
        return;
    }
    page_.BoxRelease(*this, *event);
}

void BoxWindow::SendToPage(const QMouseEvent& event)
{
    // A double click on the box is two presses, as on the card's own box.
    const QEvent::Type type =
        event.type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event.type();
    // A press at (5, 7) in a box at (100, 40) arrives as (105, 47).
    QMouseEvent sent(type, mapToParent(event.position()), event.scenePosition(),
                     event.globalPosition(), event.button(), event.buttons(), event.modifiers(),
                     event.pointingDevice());
    QCoreApplication::sendEvent(parentWidget(), &sent);
}

} // namespace routing
