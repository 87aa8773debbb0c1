#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cmath>

// Every bitmap is drawn at the scales of res::kSkinScales. A drawing works in
// the picture's own pixels (its size in the inventory) on an image of scale x
// that size whose device pixel ratio is the scale: QPainter's shapes, lines
// and text then land at the higher resolution by themselves. Code that sets
// pixels itself works through the helpers here, so a pixel of the picture's
// own is always the scale x scale square of device pixels under it.
namespace skingen {

// An RGB32 image of size x scale device pixels that paints in size's pixels.
inline QImage NewImage(QSize size, int scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return image;
}

inline int ScaleOf(const QImage& image)
{
    return static_cast<int>(std::lround(image.devicePixelRatio()));
}

inline int ScaleOf(const QPainter& p)
{
    return static_cast<int>(std::lround(p.device()->devicePixelRatio()));
}

// The picture's own pixels as a rectangle.
inline QRect Area(const QImage& image)
{
    const int s = ScaleOf(image);
    return QRect(0, 0, image.width() / s, image.height() / s);
}

// The part of a picture under a rectangle of its own pixels, at its scale.
inline QImage Crop(const QImage& image, const QRect& r)
{
    const int s = ScaleOf(image);
    QImage part = image.copy(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
    part.setDevicePixelRatio(s);
    return part;
}

// Sets every device pixel under an area of the picture's own pixels to
// shade(its colour, x, y), x and y being the picture's own coordinates, so
// grain and shading keyed by them look the same at every scale.
template <typename Shade> void ShadePixels(QImage& image, const QRect& area, Shade shade)
{
    const int s = ScaleOf(image);
    const QRect r = area & Area(image);
    for (int y = r.top() * s; y < (r.bottom() + 1) * s; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left() * s; x < (r.right() + 1) * s; ++x)
            line[x] = 0xFF000000u | shade(line[x], x / s, y / s); // RGB32 is opaque
    }
}

// One pixel of the picture's own, the whole square at its scale.
inline void SetPixel(QImage& image, int x, int y, QRgb colour)
{
    ShadePixels(image, QRect(x, y, 1, 1), [colour](QRgb, int, int) { return colour; });
}

} // namespace skingen
