#pragma once

#include <QImage>
#include <QPoint>
#include <QStringView>

// A 5 x 7 pixel face on a 6 x 8 cell for the readouts that must stay sharp at
// their small size: the digit strips and the rate labels. Outline type at
// eight pixels blurs; these glyphs land on whole pixels. At 2x and 3x each dot
// is the square of its pixel, so a glyph keeps its cell in every set.
namespace skingen::pixelfont {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;

// Draws text (digits, capitals, lower-case z, space and / . : -) with its first
// cell's corner at topLeft. A glow colour with alpha > 0 lights the pixels
// around each stroke as a display does.
void Draw(QImage& image, QPoint topLeft, QStringView text, QRgb ink, QRgb glow = 0);

// The width text takes: 6 per character, less the last cell's gap.
int Width(QStringView text);

} // namespace skingen::pixelfont
