#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace res {

// The raw bytes of an embedded bitmap resource, the way the platform's
// resource lookup hands them out: the 40-byte information header, the colour
// table and the pixel rows, bottom row first. The view points into the
// program's read-only data (no copy) and stays valid for the whole run. A
// missing resource gives an empty view.
QByteArrayView FindBitmapResource(int number); // 1..65535

// Named bitmaps ("IDB_CENTER_UP": letters, digits and '_'). As with resource
// names elsewhere, "#138" stands for the number 138.
QByteArrayView FindBitmapResource(QStringView name);

} // namespace res
