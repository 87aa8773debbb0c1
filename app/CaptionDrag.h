#pragma once

#include <QPoint>
#include <optional>

class QWidget;

namespace app {

// The caption-drag move: a left press on the page that hits no button
// becomes a move of the window once the pointer has gone the drag distance,
// so clicks and double clicks still reach the page. The window system is
// asked to move the window; only where none takes the request does the
// window follow the pointer by hand.
class CaptionDrag
{
public:
    explicit CaptionDrag(QWidget& window);

    // The press that may become a move, at this global position.
    void Arm(QPoint globalPosition);
    // A pointer move: true when the move took it (it started, or the window
    // followed the pointer). Any other move ends the move.
    bool OnPointerMove(QPoint globalPosition, bool leftHeld);
    void End();

private:
    void Start(QPoint globalPosition);

    QWidget& window_;
    std::optional<QPoint> pendingMove_;
    std::optional<QPoint> manualMoveOffset_;
};

} // namespace app
