#pragma once

#include "platform/Command.h"

#include <QRect>
#include <QWidget>

namespace controls {

// The panel's own push button window ("OKBUTTON"), drawn from a normal and a
// pressed picture at (0, 0). It shows the pressed picture while the left
// button is held over it and reports a completed click to the target with
// wParam = 0 and lParam = the control id (the id is not in wParam, unlike a
// standard button's click).
class CBitmapPushButton : public QWidget
{
    Q_OBJECT

public:
    // The two pictures may be the same. rect: the window's place in its parent.
    CBitmapPushButton(int upBitmapId, int downBitmapId, const QRect& rect);

    // Makes the button a visible child of parent; from now on the parent owns it.
    void Create(QWidget* parent, platform::CommandTarget& target, int controlId);

    // A completed click: reports it to the target.
    void Click();

    bool IsPressedShown() const { return pressedShown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool HoldsCapture() const;
    void ShowPressed(bool pressed);

    int upBitmapId_;
    int downBitmapId_;
    QRect rect_;
    // The picture the last press, move or release drew; paints show the same,
    // so an uncovered button held off the pointer does not look pressed.
    bool pressedShown_ = false;
    platform::CommandTarget* target_ = nullptr;
    int controlId_ = 0;
};

} // namespace controls
