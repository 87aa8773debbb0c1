#pragma once

#include "controls/DibDecoder.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>

class QPainter;

// The drawing helpers every page and skinned control uses. All drawing is a
// plain copy of pixels (no blending); what looks like transparency in the
// skin is painted into the bitmaps themselves.
namespace controls {

// Does nothing on a true-colour display: no system colour changes, so the
// result (the number of changed colours) is 0 and the window is never invalidated.
int RealizeWindowPalette(const LogicalPalette* palette,
                         const std::function<void()>& invalidateWindow);

// The skin's picture set for a surface: 1 at one device pixel per logical
// pixel, else the next set up (2 or 3), which a fractional ratio scales
// down smoothly.
int PictureScale(qreal devicePixelRatio);
int PictureScale(const QPainter& surface);

// Copies (part of) a bitmap resource onto the surface: the main-window form.
// A width or height of 0 in either rectangle stands for the bitmap's own
// width or height. Source coordinates have their origin at the bitmap's
// lower-left corner, so (sx, sy, sw, sh) covers the image rows
// H - sy - sh .. H - sy - 1 counted from the top. Differing sizes stretch by
// deleting or repeating rows and columns (nearest neighbour). Sizes and
// places are logical pixels: the picture comes from the set for the
// surface's device pixel ratio (PictureScale), its source rectangle scaled
// with the set, so a HiDPI surface shows the finer drawing. A missing bitmap,
// or a negative width or height, draws nothing. Returns whether anything was
// drawn.
bool DrawBitmapResource(QPainter& surface, int number, int dx, int dy, int dw, int dh, int sx,
                        int sy, int sw, int sh);

// The whole bitmap at (x, y) at its own size.
bool DrawBitmapAt(QPainter& surface, int number, int x, int y);

// Destination (x, y, w, h) from source (0, 0, w, h), lower-left origin as above.
bool DrawBitmapSized(QPainter& surface, int number, int x, int y, int w, int h);

// The same with the window's palette, which does nothing on a true-colour display.
inline bool DrawBitmapResource(QPainter& surface, [[maybe_unused]] const LogicalPalette* palette,
                               int number, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                               int sh)
{
    return DrawBitmapResource(surface, number, dx, dy, dw, dh, sx, sy, sw, sh);
}
inline bool DrawBitmapAt(QPainter& surface, [[maybe_unused]] const LogicalPalette* palette,
                         int number, int x, int y)
{
    return DrawBitmapAt(surface, number, x, y);
}
inline bool DrawBitmapSized(QPainter& surface, [[maybe_unused]] const LogicalPalette* palette,
                            int number, int x, int y, int w, int h)
{
    return DrawBitmapSized(surface, number, x, y, w, h);
}

// Copies w x h pixels (0 = the bitmap's width or height) of an already loaded
// bitmap from the source point (top-left origin) to the destination point,
// in logical pixels (a scaled set's picture gives each several).
bool DrawDeviceBitmap(QPainter& surface, const QImage& bitmap, int dx, int dy, int w, int h, int sx,
                      int sy);

// Fills the rectangles with a solid colour, as QPainter::fillRect does for each.
void FillRects(QPainter& surface, const QRect* first, const QRect* last, const QColor& colour);

// Copies a rectangle of a picture to the same place on the surface (both in
// the surface's logical coordinates), as a plain copy.
void CopyPictureRect(QPainter& surface, const QImage& picture, const QRect& rect);

// The same for every rectangle of an area.
void CopyPictureArea(QPainter& surface, const QImage& picture, const QRegion& area);

} // namespace controls
