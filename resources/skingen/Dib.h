#pragma once

#include <QByteArray>
#include <QImage>

namespace skingen {

// One picture as it is stored: an indexed image (Format_Indexed8, its colour
// table written as the DIB's colour table) for 1, 4 and 8 bits per pixel, or
// a true-colour image for 24 and 32 (32 keeps the image's alpha).
struct DibPicture
{
    QImage image;
    int bitCount = 8;
    // The header's colour count; 0 means a full table of 2^bitCount entries.
    int colourCount = 0;
};

// The resource bytes: 40-byte information header, colour table (blue, green,
// red, 0), rows bottom first, each padded to 4 bytes.
QByteArray EncodeDib(const DibPicture& picture);

// A drawn picture reduced to 8 bits per pixel with a table of at most 256
// colours chosen for it (median cut over its own colours), written as a full
// 256-entry table.
DibPicture ToIndexed8(const QImage& drawn);

// What the panel shows of a picture, for looking at it.
QImage Preview(const DibPicture& picture);

} // namespace skingen
