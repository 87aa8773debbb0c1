#include "app/PageArea.h"

#include "app/PageAreaAccessible.h"
#include "app/PageFocus.h"
#include "app/PageInput.h"
#include "app/PanelWindow.h"
#include "controls/ControlSupport.h"
#include "routing/RoutingPage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace app {

PageArea::PageArea(PanelWindow& window) : QWidget(&window), window_(window)
{
    // The paint covers every pixel: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    PageAreaAccessible::Install();
}

void PageArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    window_.PaintWindow(painter, event->region());
}

void PageArea::mousePressEvent(QMouseEvent* event)
{
    window_.Focus().HideMark();
    if (event->button() == Qt::LeftButton)
        window_.Input().OnLeftPress(*event);
    else if (event->button() == Qt::RightButton)
        window_.Input().OnRightPress(*event);
}

void PageArea::mouseMoveEvent(QMouseEvent* event)
{
    window_.Input().OnMouseMove(*event);
}

void PageArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        window_.Input().OnLeftRelease(*event);
}

void PageArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        window_.Input().OnLeftDoubleClick();
}

void PageArea::keyPressEvent(QKeyEvent* event)
{
    PageFocus& focus = window_.Focus();
    // The context-menu keys come here from a focused part, or on from a
    // focused control that does not use them.
    if (controls::OpensContextMenu(*event)) {
        QRect at = focus.FocusedRect();
        routing::BoxWindow* box = nullptr;
        if (!hasFocus()) {
            const QWidget* control = QApplication::focusWidget();
            at = control && isAncestorOf(control)
                     ? QRect(control->mapTo(this, QPoint(0, 0)), control->size())
                     : QRect();
        } else if (window_.WirefieldPage()) {
            box = window_.WirefieldPage()->Keys().BoxOfPart(focus.Focused());
        }
        if (at.isEmpty())
            at = QRect(QPoint(0, 0), size());
        window_.Input().OnContextKey(mapToGlobal(at.center()), box);
        return;
    }
    if (!hasFocus() || !focus.Key(*event))
        event->ignore();
}

void PageArea::focusInEvent(QFocusEvent* event)
{
    PageFocus& focus = window_.Focus();
    switch (event->reason()) {
    case Qt::TabFocusReason:
        focus.Enter(true);
        break;
    case Qt::BacktabFocusReason:
        focus.Enter(false);
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // Back from another window or a menu: the mark shows as it did.
        update();
        break;
    default:
        focus.HideMark();
        break;
    }
}

void PageArea::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        window_.Focus().Leave();
    update();
}

bool PageArea::focusNextPrevChild(bool next)
{
    PageFocus& focus = window_.Focus();
    if (hasFocus() && focus.Step(next))
        return true;
    // Past the last part (or before the first) the child widgets take the
    // focus in their order; where none is there, the parts come round again.
    const bool moved = QWidget::focusNextPrevChild(next);
    if (hasFocus())
        focus.Enter(next);
    return moved;
}

void PageArea::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        window_.Input().OnKeyRelease(*event);
}

} // namespace app
