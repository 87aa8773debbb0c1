#pragma once

#include <QRect>
#include <Qt>

class QPainter;

namespace controls {

// The focus mark: a 2-pixel rounded outline in the skin's accent colour
// around the control or part the keyboard reached. A mouse press shows none.

// Whether a focus change shows the mark: one the keyboard made.
bool ShowsFocusMark(Qt::FocusReason reason);

// Where the mark of a part at rect draws: just outside the part.
QRect FocusMarkBounds(const QRect& part);
// Draws the mark within bounds.
void DrawFocusMark(QPainter& painter, const QRect& bounds);

} // namespace controls
