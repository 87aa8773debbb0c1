/*
 * Decides whether a focus change shows an outline, reserves room for it around a part, and strokes
 * it just inside the rectangle it is given.
 */
#include "controls/FocusMark.h"

#include "resources/skingen/Style.h"

#include <QPainter>
#include <QPen>

namespace controls {

namespace {
constexpr int kMarkWidth = 2;
constexpr qreal kMarkRadius = 3;
} // namespace

bool ShowsFocusMark(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

QRect FocusMarkBounds(const QRect& part)
{
    // Two pixels of mark and one of gap on each side: a 20 x 20 part at (10, 10) gives 26 x 26 at
    // (7, 7).
    return part.adjusted(-kMarkWidth - 1, -kMarkWidth - 1, kMarkWidth + 1, kMarkWidth + 1);
}

void DrawFocusMark(QPainter& painter, const QRect& bounds)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    // The skin lights what is current in its accent; the mark follows it.
    painter.setPen(QPen(skingen::style::colour::kAccent, kMarkWidth));
    // A pen is centred on its path, so moving the path in by half the width keeps the stroke
    // within bounds.
    const qreal inset = kMarkWidth / 2.0;
    painter.drawRoundedRect(QRectF(bounds).adjusted(inset, inset, -inset, -inset), kMarkRadius,
                            kMarkRadius);
    painter.restore();
}

} // namespace controls
