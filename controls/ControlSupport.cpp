#include "controls/ControlSupport.h"

#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/ResourceIds.h"

#include <QPixmap>
#include <QWidget>

namespace controls {

QCursor HandCursor()
{
    const QImage image = LoadCursorImage(res::kHandCursor);
    if (image.isNull())
        return QCursor(Qt::PointingHandCursor);
    const QPoint hotSpot = res::CursorHotSpot(res::kHandCursor);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

bool HoldsFocus(const QWidget* control)
{
    return control != nullptr && control->window()->focusWidget() == control;
}

} // namespace controls
