#include "controls/CToggleButton.h"

#include "controls/BitmapHelpers.h"
#include "controls/ControlSupport.h"
#include "controls/FocusMark.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

CToggleButton::CToggleButton(int offBitmapId, int onBitmapId, const QRect& rect, int initialState)
    : offBitmapId_(offBitmapId), onBitmapId_(onBitmapId), rect_(rect),
      state_(initialState != 0 ? 1 : 0)
{
    setWindowTitle(QStringLiteral("ToggleButton"));
    // Tab reaches the button; a press gives it the focus by the rule below.
    setFocusPolicy(Qt::TabFocus);
}

void CToggleButton::Create(QWidget* parent, platform::CommandTarget& target, int controlId)
{
    target_ = &target;
    controlId_ = controlId;
    inactive_ = false;
    UpdateOpacity();
    setCursor(HandCursor());
    setParent(parent);
    setGeometry(rect_);
    show();
}

void CToggleButton::SetState(int s)
{
    if (inactive_)
        return;
    const int state = s != 0 ? 1 : 0;
    // The mixer sets every button on each refresh tick; one that keeps its
    // state already shows it.
    if (state == state_)
        return;
    ShowState(state);
}

void CToggleButton::Click()
{
    if (inactive_)
        return;
    ShowState(1 - state_);
    if (target_ != nullptr)
        target_->OnCommand(platform::Command{static_cast<uint32_t>(state_), controlId_});
}

void CToggleButton::ShowState(int state)
{
    state_ = state;
    repaint();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void CToggleButton::SendMessage(uint32_t msg, uint32_t, intptr_t lParam)
{
    if (msg == TBM_SETINACTIVE) {
        inactive_ = lParam != 0;
        UpdateOpacity();
        update();
    } else if (msg == TBM_SETSTATE) {
        SetState(lParam != 0 ? 1 : 0);
    }
}

void CToggleButton::UpdateOpacity()
{
    // An active button whose pictures cover it paints every pixel, so the
    // page under it is not painted first; an inactive one shows the page.
    const QSize off = BitmapResourceSize(offBitmapId_);
    const QSize on = BitmapResourceSize(onBitmapId_);
    const bool covered = off.width() >= rect_.width() && off.height() >= rect_.height() &&
                         on.width() >= rect_.width() && on.height() >= rect_.height();
    SetCoversItself(*this, !inactive_ && covered);
}

void CToggleButton::paintEvent(QPaintEvent*)
{
    if (inactive_)
        return;
    QPainter p(this);
    DrawBitmapAt(p, state_ != 0 ? onBitmapId_ : offBitmapId_, 0, 0);
    if (focusMark_ && hasFocus())
        DrawFocusMark(p, rect());
}

void CToggleButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        TakePressFocus();
}

void CToggleButton::TakePressFocus()
{
    if (inactive_)
        return;
    ShowFocusMark(false);
    setFocus(Qt::MouseFocusReason);
}

void CToggleButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The button never captures the mouse: a release counts only over the
    // button (Qt hands the release to the pressed widget wherever it is) and
    // only where the press gave it the focus.
    if (event->button() != Qt::LeftButton || inactive_ || !HoldsFocus(this) ||
        !rect().contains(event->position().toPoint()))
        return;
    Click();
}

void CToggleButton::keyPressEvent(QKeyEvent* event)
{
    // Keys toggle as a click does: Space or Enter flips the focused button
    // and sends the click's command. Every other key goes on to the page,
    // whose keys act while a button holds the focus.
    if (!PressesButton(*event)) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat() && !inactive_)
        Click();
}

void CToggleButton::keyReleaseEvent(QKeyEvent* event)
{
    event->setAccepted(PressesButton(*event));
}

void CToggleButton::focusInEvent(QFocusEvent* event)
{
    ShowFocusMark(ShowsFocusMark(event->reason()));
}

void CToggleButton::focusOutEvent(QFocusEvent*)
{
    ShowFocusMark(false);
}

void CToggleButton::ShowFocusMark(bool shown)
{
    if (shown == focusMark_)
        return;
    focusMark_ = shown;
    update();
}

} // namespace controls
