/*
 * Passes paint, mouse and key events on to PanelWindow, filtered by button and auto-repeat, and
 * keeps nothing but the window reference.
 */
#include "app/PageArea.h"

#include "app/PanelWindow.h"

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
    // Without tracking, Qt reports moves only while a button is down.
    setMouseTracking(true);
}

void PageArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    window_.PaintWindow(painter, event->region());
}

void PageArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        window_.OnLeftPress(*event);
    else if (event->button() == Qt::RightButton)
        window_.OnRightPress(*event);
}

void PageArea::mouseMoveEvent(QMouseEvent* event)
{
    window_.OnMouseMove(*event);
}

void PageArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        window_.OnLeftRelease(*event);
}

// Qt's default handler would call mousePressEvent; here the second press reaches the window as a
// double click alone.
void PageArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        window_.OnLeftDoubleClick();
}

void PageArea::keyReleaseEvent(QKeyEvent* event)
{
    // A held key also sends auto-repeat releases; these are dropped so the window sees the real
    // one.
    if (!event->isAutoRepeat())
        window_.OnKeyRelease(*event);
}

} // namespace app
