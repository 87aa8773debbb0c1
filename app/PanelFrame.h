#pragma once

#include "controls/BitmapHelpers.h"
#include "mixer/LevelMeters.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <array>

class QPainter;

namespace routing {
class RoutingPage;
}

namespace app {

// One header button as a paint draws it: its picture at its top-left corner
// (picture 0: the button is not drawn).
struct HeaderPicture
{
    QPoint at;
    int picture = 0;
    friend bool operator==(const HeaderPicture&, const HeaderPicture&) = default;
};
using HeaderPictures = std::array<HeaderPicture, 8>;

// What one paint of the page area draws, bottom up: the page's own picture
// (kept by the page and drawn again only when what it shows differs), the
// Wirefield page's rubber line and curve, the level meters and the header
// buttons. Everything goes through the painter into Qt's backing store,
// which keeps the window's pixels between paints; a paint draws only what
// lies in the area the window system asks for.
struct PanelFrame
{
    const QImage* picture = nullptr;              // the page's own picture
    const routing::RoutingPage* rubber = nullptr; // the Wirefield page
    const mixer::LevelMeters* meters = nullptr;   // null while no bars show
    mixer::LevelMeters::Page meterPage = mixer::LevelMeters::Page::Mixer;
    int cardKind = 0;
    HeaderPictures header{};
    const controls::LogicalPalette* palette = nullptr;

    // Every layer within the area.
    void Paint(QPainter& target, const QRegion& area) const;
    // The bars and the activity lamps within the area, each drawn whole.
    void PaintMeters(QPainter& target, const QRegion& area) const;
    // Whether the bars and the lamps that show cover the area whole, so that
    // its paint needs nothing below them.
    bool MetersCover(const QRegion& area) const;
};

} // namespace app
