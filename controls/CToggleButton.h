#pragma once

#include "platform/Command.h"

#include <QRect>
#include <QWidget>
#include <cstdint>

namespace controls {

// Private messages of the toggle button window.
constexpr uint32_t TBM_SETINACTIVE = platform::message::User;  // lParam 1 or 0
constexpr uint32_t TBM_SETSTATE = platform::message::User + 2; // lParam 0 or non-zero

// The panel's two-state button window ("ToggleButton"), drawn from one
// picture per state at (0, 0). A click flips the state and reports it to the
// target at once: wParam = the new state (0 or 1), lParam = the control id.
// Setting the state through the interface never notifies. An inactive
// button shows nothing of its own and ignores clicks and state changes.
// Tab reaches it; Space or Enter then flips it as a click does, and the focus
// mark shows while the keyboard gave it the focus.
class CToggleButton : public QWidget
{
    Q_OBJECT

public:
    // rect: the window's place in its parent.
    CToggleButton(int offBitmapId, int onBitmapId, const QRect& rect, int initialState);

    // Makes the button a visible child of parent; from now on the parent owns it.
    void Create(QWidget* parent, platform::CommandTarget& target, int controlId);

    // s != 0 is state 1. Ignored while inactive; redrawn at once when the state changes.
    void SetState(int s);

    // A completed click: flips the state and reports it; ignored while inactive.
    void Click();
    // The focus a left press gives (without the focus mark); ignored while
    // inactive. A click made whole at once (assistive technology's press)
    // takes it first, as the mouse's does.
    void TakePressFocus();

    // TBM_SETINACTIVE: inactive = lParam != 0.
    // TBM_SETSTATE: SetState(lParam != 0), ignored while inactive.
    void SendMessage(uint32_t msg, uint32_t wParam, intptr_t lParam);

    int State() const { return state_; }
    bool IsInactive() const { return inactive_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateOpacity();
    void ShowFocusMark(bool shown);
    // Draws the new state at once and tells assistive technology.
    void ShowState(int state);

    int offBitmapId_;
    int onBitmapId_;
    QRect rect_;
    int state_;
    bool inactive_ = false;
    platform::CommandTarget* target_ = nullptr;
    int controlId_ = 0;
    bool focusMark_ = false;
};

} // namespace controls
