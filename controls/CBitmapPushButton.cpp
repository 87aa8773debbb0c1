/*
 * Draws a push button from two pictures and turns a left press and release over it into one
 * command. Create has to run before a click can report anything, since it stores the target and
 * the id. A press takes the mouse grab, moves redraw the button as the pointer crosses its edge,
 * and a release ends the grab and calls Click if the pointer is still inside.
 */
#include "controls/CBitmapPushButton.h"

#include "controls/BitmapHelpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

CBitmapPushButton::CBitmapPushButton(int upBitmapId, int downBitmapId, const QRect& rect)
    : upBitmapId_(upBitmapId), downBitmapId_(downBitmapId), rect_(rect)
{
    setWindowTitle(QStringLiteral("OKBUTTON"));
    // This turns off Tab and Qt's own click focus; mousePressEvent sets the focus itself.
    setFocusPolicy(Qt::NoFocus);
}

void CBitmapPushButton::Create(QWidget* parent, platform::CommandTarget& target, int controlId)
{
    target_ = &target;
    controlId_ = controlId;
    setParent(parent);
    setGeometry(rect_);
    show();
}

bool CBitmapPushButton::HoldsCapture() const
{
    return QWidget::mouseGrabber() == this;
}

void CBitmapPushButton::ShowPressed(bool pressed)
{
    pressedShown_ = pressed;
    repaint();
}

void CBitmapPushButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawBitmapAt(p, pressedShown_ && HoldsCapture() ? downBitmapId_ : upBitmapId_, 0, 0);
}

void CBitmapPushButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // The grab comes before the drawing: ShowPressed repaints at once, and paintEvent uses the
    // pressed picture only under the grab.
    grabMouse();
    ShowPressed(true);
}

void CBitmapPushButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!HoldsCapture())
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != pressedShown_)
        ShowPressed(inside);
}

void CBitmapPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !HoldsCapture())
        return;
    const bool inside = rect().contains(event->position().toPoint());
    ShowPressed(false);
    releaseMouse();
    // The grab has ended by now, so the target's handler runs without it.
    if (inside)
        Click();
}

void CBitmapPushButton::Click()
{
    if (target_ != nullptr)
        target_->OnCommand(platform::Command{0, controlId_});
}

void CBitmapPushButton::keyPressEvent(QKeyEvent* event)
{
    // A focused button keeps every key; the page's keys act only while the
    // page itself has the focus.
    event->accept();
}

void CBitmapPushButton::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

} // namespace controls
