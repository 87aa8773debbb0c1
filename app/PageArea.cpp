#include "app/PageArea.h"

#include "app/PageAreaAccessible.h"
#include "app/PageInput.h"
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

void PageArea::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        window_.Input().OnKeyRelease(*event);
}

} // namespace app
