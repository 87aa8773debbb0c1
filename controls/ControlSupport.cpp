#include "controls/ControlSupport.h"

#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/ResourceIds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <optional>

namespace controls {

QCursor HandCursor()
{
    // Made once and shared: every fader and button of the pages shows it,
    // and a cursor made from a picture converts the picture each time. It is
    // let go when the application ends, before the platform its picture needs.
    static std::optional<QCursor> cursor;
    if (!cursor) {
        const QImage image = LoadCursorImage(res::kHandCursor);
        const QPoint hotSpot = res::CursorHotSpot(res::kHandCursor);
        cursor = image.isNull() ? QCursor(Qt::PointingHandCursor)
                                : QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
        qAddPostRoutine([] { cursor.reset(); });
    }
    return *cursor;
}

bool HoldsFocus(const QWidget* control)
{
    return control != nullptr && control->window()->focusWidget() == control;
}

void SetCoversItself(QWidget& control, bool covers)
{
    const qreal ratio = control.devicePixelRatioF();
    control.setAttribute(Qt::WA_OpaquePaintEvent, covers && ratio == std::floor(ratio));
}

bool PressesButton(const QKeyEvent& event)
{
    const int key = event.key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool OpensContextMenu(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Menu ||
           (event.key() == Qt::Key_F10 && event.modifiers().testFlag(Qt::ShiftModifier));
}

} // namespace controls
