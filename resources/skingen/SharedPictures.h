#pragma once

#include "resources/Geometry.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <map>
#include <mutex>

// Pieces one page's pictures share with another's: the true-colour pictures
// the overlays are cut from, and the drawings several files repeat.
namespace skingen {

// Pictures drawn once per key (a scale, or a number and a scale) and kept
// for the generator's run; the skin's pictures are drawn on several threads.
template <typename Key> class DrawnOnce
{
public:
    template <typename Draw> const QImage& Get(const Key& key, Draw draw)
    {
        const std::lock_guard lock(mutex_);
        auto it = images_.find(key);
        if (it == images_.end())
            it = images_.emplace(key, draw()).first;
        return it->second;
    }

private:
    std::mutex mutex_;
    std::map<Key, QImage> images_;
};

// A page rectangle as a QRect.
inline QRect ToQRect(const geometry::Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The page area a picture of this size covers when its corner is at origin.
inline QRect PageArea(geometry::Point origin, QSize size)
{
    return QRect(QPoint(origin.x, origin.y), size);
}

// The card pictures in true colour (138, 564, 381, 467), drawn once per scale.
const QImage& CardImage(int number, int scale);
// The part of a card picture under a page rectangle (the card lies at (10, 56)).
QImage CardCrop(int number, const QRect& pageRect, int scale);

// A box picture of kind 1..9 in true colour, drawn once per scale.
const QImage& BoxImage(int kind, int scale);

// Level meters: a bar of LED segments, lit from the left (horizontal) or
// from the bottom (vertical). The full look lights the far end's clip segment.
enum class MeterLook
{
    Unlit,
    Lit,
    Full,
};
QImage MeterBar(QSize size, bool vertical, MeterLook look, int scale);

// A display window of the routing page: a dark bevel around the flat display
// colour the clock pictures, labels and digits are drawn on.
void DrawDisplayWindow(QPainter& p, const QRectF& r);

// The mixer page's faces in true colour, page pixels from (0, 112) (the
// background) and from the strip's origin (the strip panel), drawn once per scale.
const QImage& MixerBackgroundImage(int scale);
const QImage& StripPanelImage(int scale);

} // namespace skingen
