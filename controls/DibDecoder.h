#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringView>
#include <cstdint>
#include <optional>

// Device-independent bitmaps: the skin's bitmap, icon and cursor resources
// decoded into images, and the palette of a bitmap's colour table.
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
// The palette it makes does nothing on a true-colour display.
std::optional<LogicalPalette> CreatePaletteFromBitmapResource(int number);

// What the fourth byte of a 32-bit pixel means.
enum class DibAlpha
{
    Reserved, // a bitmap's: ignored, every pixel is drawn opaque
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

} // namespace controls
