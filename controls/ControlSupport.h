#pragma once

#include "resources/Geometry.h"

#include <QCursor>
#include <QRect>

class QKeyEvent;
class QWidget;

// Small pieces every skinned control shares.
namespace controls {

// A rectangle given as (left, top, right, bottom), right and bottom outside
// it, the way the mixer's layout tables write them: (1, 236)-(25, 254) is
// the 24 x 18 pixels from (1, 236).
constexpr QRect RectFromLtrb(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// The same for a rectangle of the panel's fixed geometry.
constexpr QRect RectFromLtrb(const geometry::Rect& rect)
{
    return RectFromLtrb(rect.left, rect.top, rect.right, rect.bottom);
}

// The pointing-hand cursor of the slider, the toggle button and the drop-down
// selector: cursor resource 245 with its hot spot at the fingertip, or the
// platform's pointing hand where the skin has no such cursor. Made once;
// every call gives the same cursor.
QCursor HandCursor();

// Whether the control holds the keyboard focus of its window. A press gives
// a control the focus of its window even while the window manager has not
// yet made the window active, so the window's focus child is asked, not the
// application's focus widget.
bool HoldsFocus(const QWidget* control);

// Whether the key presses a focused button: Space, Enter or Return.
bool PressesButton(const QKeyEvent& event);

// Whether the key opens the context menu at the focused control: the Menu
// key or Shift+F10.
bool OpensContextMenu(const QKeyEvent& event);

// Tells Qt whether a control paints every pixel of its rectangle, so that the
// page under it is not painted first (WA_OpaquePaintEvent). Only where a
// logical pixel is whole device pixels: at a fractional device pixel ratio a
// control's edge falls inside a device pixel that Qt leaves out of the
// page's paint while the control's picture, placed on whole pixels, leaves
// it uncovered, so the page is painted below it there.
void SetCoversItself(QWidget& control, bool covers);

} // namespace controls
