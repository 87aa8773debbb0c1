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

// A bitmap resource decoded (null image when missing or undecodable). The
// resources never change, so each one is decoded once and kept.
QImage LoadBitmapResource(int number);
QImage LoadBitmapResource(QStringView name);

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
// deleting or repeating rows and columns (nearest neighbour). The palette has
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
// bitmap from the source point (top-left origin) to the destination point.
bool DrawDeviceBitmap(QPainter& surface, const QImage& bitmap, int dx, int dy, int w, int h, int sx,
                      int sy);

// DrawBitmapResource's copy at the same size (dest from source, its
// lower-left origin as there) of a bitmap already loaded, straight into an
// RGB32 image at one pixel per pixel, clipped to both, with no painter: a
// refresh tick's few rows cost less than opening one. Returns false, and
// copies nothing, when the image or the bitmap is not such an image.
bool CopyBitmapPart(QImage& target, const QRect& dest, const QImage& bitmap, QPoint source);

// The same between pixels looked up once, for the dozens of pieces a tick
// copies: each look-up into an image costs more than a piece's few rows.
// Null (bits null) for an image that is not RGB32 at one pixel per pixel;
// the pixels stay valid while the image lives unchanged.
struct Rgb32Pixels
{
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QSize size;
};
struct ConstRgb32Pixels
{
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    QSize size;
};
Rgb32Pixels WritablePixels(QImage& image); // detaches the image once, now
ConstRgb32Pixels PixelsOf(const QImage& image);
bool CopyBitmapPart(const Rgb32Pixels& target, const QRect& dest, const ConstRgb32Pixels& bitmap,
                    QPoint source);

// Fills the rectangles with a solid colour, as QPainter::fillRect does for
// each, without the painter's cost per call where the surface allows it.
void FillRects(QPainter& surface, const QRect* first, const QRect* last, const QColor& colour);

// Copies a rectangle of a picture to the same place on the surface (both in
// the surface's logical coordinates), as a plain copy.
void CopyPictureRect(QPainter& surface, const QImage& picture, const QRect& rect);

// The same for every rectangle of an area. Where the painter paints a widget
// into its window's raster buffer (RGB32, or opaque ARGB32) at whole pixels,
// the pixels go straight into that buffer, within the paint's own region:
// the painter's cost per rectangle would exceed that of the pixels of a
// meter tick's many small ones.
void CopyPictureArea(QPainter& surface, const QImage& picture, const QRegion& area);

} // namespace controls
