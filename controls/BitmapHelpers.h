#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

// The drawing helpers every page and skinned control uses. All drawing is a
// plain copy of pixels (no blending); what looks like transparency in the
// skin is painted into the bitmaps themselves.
namespace controls {

// A logical palette as built from a bitmap's colour table: version 0x300,
// one entry per colour-table entry (red, green, blue; flags 0).
struct LogicalPalette
{
    uint16_t version = 0x300;
    QList<QRgb> entries;
};

// The palette of a bitmap resource: none when the resource is missing or has
// more than 8 bits per pixel. The entry count is the header's colour count,
// or 2^bitcount when that is 0.
std::optional<LogicalPalette> CreatePaletteFromBitmapResource(int number);

// Realising a palette on a true-colour display changes no system colours:
// the result is the number of changed colours (always 0 here), and the
// window is invalidated only when it is not 0.
int RealizeWindowPalette(const LogicalPalette* palette,
                         const std::function<void()>& invalidateWindow);

// What the fourth byte of a 32-bit pixel means.
enum class DibAlpha
{
    Reserved, // a bitmap's: ignored, as the platform's bitmap copies ignore it
    Kept,     // an icon's or cursor's: the pixel's alpha, not premultiplied
};

// Decodes device-independent bitmap bytes (40-byte or longer information
// header, colour table, rows padded to 4 bytes, bottom-up for a positive
// height, top-down for a negative one) into a top-down RGB32 image, or, for
// 32 bits per pixel with the alpha kept, an ARGB32 one.
// 1, 4 and 8 bits per pixel use the colour table; 24 and 32 do not (a colour
// count given for them only moves the pixel data). Anything that does not fit
// in the given bytes decodes to nothing; nothing outside them is read.
std::optional<QImage> DecodeDib(QByteArrayView bytes, DibAlpha alpha = DibAlpha::Reserved);

// The skin's picture set for a surface: 1 at one device pixel per logical
// pixel, else the next set up (2 or 3), which a fractional ratio scales
// down smoothly.
int PictureScale(qreal devicePixelRatio);
int PictureScale(const QPainter& surface);

// A bitmap resource decoded (null image when missing or undecodable) from
// the set of that scale: a scaled set's picture has the scale as its device
// pixel ratio, so its logical size is the 1x picture's; where the set lacks
// the picture, the 1x one. The resources never change, so each one is
// decoded once and kept.
QImage LoadBitmapResource(int number, int scale = 1);
QImage LoadBitmapResource(QStringView name, int scale = 1);

// The size of a bitmap resource; empty when it is missing.
QSize BitmapResourceSize(int number);

// One size of an icon resource (res::FindIconResource) as an ARGB32 image with
// its alpha; a null image when the icon or the size is missing. Decoded once.
QImage LoadIconResource(int number, int size);

// A cursor resource as an ARGB32 image with its alpha (its hot spot is
// res::CursorHotSpot); a null image when it is missing. Decoded once.
QImage LoadCursorImage(int number);

// Copies (part of) a bitmap resource onto the surface: the main-window form.
// A width or height of 0 in either rectangle stands for the bitmap's own
// width or height. Source coordinates have their origin at the bitmap's
// lower-left corner, so (sx, sy, sw, sh) covers the image rows
// H - sy - sh .. H - sy - 1 counted from the top. Differing sizes stretch by
// deleting or repeating rows and columns (nearest neighbour). Sizes and
// places are logical pixels: the picture comes from the set for the
// surface's device pixel ratio (PictureScale), its source rectangle scaled
// with the set, so a HiDPI surface shows the finer drawing. The palette has
// no effect on a true-colour surface and may be null. A missing bitmap, or a
// negative width or height, draws nothing. Returns whether anything was drawn.
bool DrawBitmapResource(QPainter& surface, const LogicalPalette* palette, int number, int dx,
                        int dy, int dw, int dh, int sx, int sy, int sw, int sh);

// The whole bitmap at (x, y) at its own size.
bool DrawBitmapAt(QPainter& surface, const LogicalPalette* palette, int number, int x, int y);

// Destination (x, y, w, h) from source (0, 0, w, h), lower-left origin as above.
bool DrawBitmapSized(QPainter& surface, const LogicalPalette* palette, int number, int x, int y,
                     int w, int h);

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
