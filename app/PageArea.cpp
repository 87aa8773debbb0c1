#include "app/PageArea.h"

#include "app/PanelWindow.h"

#include <QPaintEvent>
#include <QPainter>

namespace app {

PageArea::PageArea(PanelWindow& window) : QWidget(&window), window_(window)
{
    // The paint covers every pixel: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void PageArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    window_.PaintWindow(painter, event->rect());
}

} // namespace app
