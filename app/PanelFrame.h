#pragma once

#include "mixer/LevelMeters.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <array>
#include <cstdint>
#include <vector>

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

// The page area's back buffer, kept from paint to paint at the window's
// device pixel ratio. Bottom up it holds the page's own picture (kept by the
// page and drawn again only when what it shows differs), the Wirefield
// page's rubber line and curve, the level meters, the header buttons and the
// focus mark of a painted part the keyboard reached. It
// records what each layer showed and a paint draws again only what differs,
// through the painter, after putting the page's picture back wherever
// something left; then the asked area is copied to the window's backing
// store. A frame drawn afresh shows the same pixels.
class PanelFrame
{
public:
    struct Layers
    {
        const QImage* picture = nullptr; // the page's own picture
        uint64_t pictureGeneration = 0;
        // Where the picture changed from the generation before, when the
        // page knows; else a new generation is a new picture.
        const std::vector<QRect>* pictureChanges = nullptr;
        const routing::RoutingPage* rubber = nullptr; // the Wirefield page
        const mixer::LevelMeters* meters = nullptr;   // null while no bars show
        mixer::LevelMeters::Page meterPage = mixer::LevelMeters::Page::Mixer;
        int cardKind = 0;
        HeaderPictures header{};
        QRect focusMark; // the mark's bounds; empty without one
    };

    // Brings the frame up to date with the layers and copies area to target.
    void Paint(QPainter& target, const QRegion& area, const Layers& layers);

    // Whether the frame shows these meters' bars and the area lies within
    // the bars and the lamps that show, which cover it whole: a refresh
    // tick's paint, which needs nothing of the page below them.
    bool MetersCover(const QRegion& area, const mixer::LevelMeters& meters,
                     mixer::LevelMeters::Page page, int cardKind) const;
    // That paint: the bars and lamps that changed, each drawn whole.
    void PaintMeters(QPainter& target, const QRegion& area, const mixer::LevelMeters& meters);
    // Where the frame shows the focus mark; empty without one.
    QRect ShownFocusMark() const { return shownFocusMark_; }

private:
    bool SameRubber(const routing::RoutingPage* rubber) const;
    void Restore(QPainter& frame, const QImage& picture, const QRect& rect);
    bool Dirty(const QRect& rect) const;
    // Draws every bar whose lit length changed, or that lies where the
    // picture came back, and the lamps likewise.
    void DrawMeters(QPainter& frame, const mixer::LevelMeters& meters);

    QImage frame_;
    // What the frame shows.
    const QImage* shownPicture_ = nullptr;
    uint64_t shownGeneration_ = 0;
    QPoint shownLineStart_;
    QPoint shownLineEnd_;
    struct ShownCurve
    {
        QPoint start;
        QPoint end;
        bool visible = true;
        friend bool operator==(const ShownCurve&, const ShownCurve&) = default;
    };
    std::vector<ShownCurve> shownCurves_;
    QRect shownRubber_;
    bool shownMeters_ = false;
    mixer::LevelMeters::Page shownMeterPage_ = mixer::LevelMeters::Page::Mixer;
    int shownCardKind_ = 0;
    std::vector<int> shownLit_; // per bar; -1 where the bar is not drawn
    std::array<int, 2> shownLamps_{};
    HeaderPictures shownHeader_{};
    QRect shownFocusMark_;
    // The places drawn afresh at this paint, whose layers above are drawn again.
    std::vector<QRect> dirty_;
};

} // namespace app
