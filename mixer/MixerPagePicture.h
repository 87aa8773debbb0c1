#pragma once

#include "controls/CachedPicture.h"

#include <QImage>
#include <QSize>
#include <cstdint>

class QPainter;

namespace mixer {

// What the Mixer page draws under its controls: black, the edition's banner
// and second header, the output source selectors' captions where the edition
// shows the selectors, the strip background and the channel strips' panels
// with their captions (card kind 6's last one captioned MIDI). Kept between
// paints and drawn again only when the size or the card kind differs.
class MixerPagePicture
{
public:
    const QImage& Update(QSize size, qreal ratio, int cardKind);
    // Counts the redraws.
    uint64_t Generation() const { return picture_.Generation(); }

private:
    struct Look
    {
        QSize size;
        int cardKind = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static void Draw(QPainter& surface, const Look& look);

    controls::CachedPicture<Look> picture_;
};

} // namespace mixer
