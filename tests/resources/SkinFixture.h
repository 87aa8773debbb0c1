#pragma once

// What the skin tests share: the stored bytes of an inventory picture at a
// scale, and the colour measures the picture checks use.
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/SkinInventory.h"

#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

namespace skintest {

// A number the skin never uses.
inline constexpr int kUnusedNumber = 59999;

inline int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

inline QRect InPicture(const geometry::Rect& r, geometry::Point origin)
{
    return QRect(r.left - origin.x, r.top - origin.y, r.Width(), r.Height());
}

// The share of pixels of two same-sized pictures whose colours differ by more than 40.
inline double ShareDiffering(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Distance(a.pixel(x, y), b.pixel(x, y)) > 40)
                ++differing;
    return double(differing) / (a.width() * a.height());
}

// The stored bytes of an inventory picture in the set of a scale.
inline QByteArrayView Find(const res::SkinPicture& p, int scale)
{
    switch (p.format) {
    case res::SkinFormat::Icon:
        return scale == 1 ? res::FindIconResource(p.number, p.width) : QByteArrayView();
    case res::SkinFormat::Cursor:
        return scale == 1 ? res::FindCursorResource(p.number) : QByteArrayView();
    case res::SkinFormat::Bitmap:
        break;
    }
    return p.name.empty() ? res::FindBitmapResource(p.number, scale)
                          : res::FindBitmapResource(QString::fromStdString(p.name), scale);
}

inline const res::SkinPicture& Entry(int index)
{
    return res::SkinInventory()[static_cast<std::size_t>(index)];
}

} // namespace skintest
