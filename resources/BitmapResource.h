#pragma once

#include <QByteArrayView>
#include <QPoint>
#include <QStringView>

namespace res {

// The raw bytes of an embedded bitmap resource, as a DIB holds them: the
// 40-byte information header, the colour table and the pixel rows, bottom
// row first. The view points into the
// program's read-only data (no copy) and stays valid for the whole run. A
// missing resource gives an empty view.
QByteArrayView FindBitmapResource(int number); // 1..65535

// Named bitmaps ("IDB_CENTER_UP": letters, digits and '_'), compared without
// regard to case as resource names are. As with resource names elsewhere,
// "#138" stands for the number 138.
QByteArrayView FindBitmapResource(QStringView name);

// The same bitmap from the set of a scale (res::kSkinScales: 1, 2 or 3): at
// 2 and 3 the same picture drawn at scale x its width and height, its pixel
// (x, y) of the 1x picture being the square from (scale x, scale y), in the
// same format. Scale 1 gives the bytes above. A picture the set does not have
// (the test pictures have no 2x or 3x), or another scale, gives an empty view.
QByteArrayView FindBitmapResource(int number, int scale);
QByteArrayView FindBitmapResource(QStringView name, int scale);

// One size of an icon resource (16, 32, 48, 64, 128 or 256 pixels): a
// 40-byte information header, 32 bits per pixel with the alpha in the fourth
// byte of each pixel (blue, green, red, alpha; not premultiplied), no
// compression field other than BI_RGB, rows bottom first, no mask. An icon or
// size the skin does not have gives an empty view.
QByteArrayView FindIconResource(int number, int size);

// A cursor resource: 32 x 32 pixels in the icon format above.
QByteArrayView FindCursorResource(int number);
// Where the cursor points, in its own pixels from the top-left corner; (0, 0)
// for a cursor the skin does not have.
QPoint CursorHotSpot(int number);

} // namespace res
