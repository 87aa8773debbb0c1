#include "app/CaptionDrag.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace app {

CaptionDrag::CaptionDrag(QWidget& window) : window_(window) {}

void CaptionDrag::Arm(QPoint globalPosition)
{
    pendingMove_ = globalPosition;
}

bool CaptionDrag::OnPointerMove(QPoint globalPosition, bool leftHeld)
{
    if (pendingMove_ && leftHeld) {
        if ((globalPosition - *pendingMove_).manhattanLength() >= QApplication::startDragDistance())
            Start(*pendingMove_);
        return true;
    }
    if (manualMoveOffset_ && leftHeld) {
        window_.move(globalPosition - *manualMoveOffset_);
        return true;
    }
    // A move lives only while the button that started it is held.
    End();
    return false;
}

void CaptionDrag::End()
{
    manualMoveOffset_.reset();
    pendingMove_.reset();
}

void CaptionDrag::Start(QPoint globalPosition)
{
    pendingMove_.reset();
    if (window_.windowHandle() && window_.windowHandle()->startSystemMove())
        return;
    // No window manager took the request: the window follows the pointer.
    manualMoveOffset_ = globalPosition - window_.pos();
}

} // namespace app
