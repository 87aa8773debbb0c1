#pragma once

#include "controls/BitmapHelpers.h"
#include "mixer/LevelMeters.h"
#include "routing/ConnectionLines.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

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

// The page area as last painted, kept from paint to paint: the back buffer
// every paint draws into before the painted area is copied to the window.
// Bottom up it holds the page's own picture (kept by the page and drawn
// again when what it shows changes), the Wirefield page's rubber line and
// curve, the level meters and the header buttons. It records what each of
// these showed when last drawn, and a paint draws again only what differs,
// after putting the page's picture back wherever something left.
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
        std::array<int, 2> lamps{}; // the activity lamps' pictures at this paint
        HeaderPictures header{};
        const controls::LogicalPalette* palette = nullptr;
    };

    // Brings the frame up to date with the layers and copies area to target.
    void Paint(QPainter& target, const QRegion& area, const Layers& layers);

    const QImage& Image() const { return frame_; }

    // Where the meters' bars differ from what the frame shows of them: the
    // part of every bar whose lit length changed, every bar when the frame
    // shows none of that page's; the activity lamps (card kind 6) always.
    QRegion MeterChanges(const mixer::LevelMeters& meters, mixer::LevelMeters::Page page,
                         int cardKind) const;

    // Whether the frame shows the bars of that page and card kind at one
    // pixel per pixel, so that a refresh tick can bring them up to date in
    // it between paints.
    bool ShowsMeters(mixer::LevelMeters::Page page, int cardKind) const;
    // A refresh tick between paints (only while ShowsMeters): draws in the
    // frame the part of every bar whose lit length changed and the lamps
    // whose pictures are given (0: that lamp is not drawn), and returns
    // where the frame changed (rectangles that do not overlap). A later
    // paint finds them drawn.
    const std::vector<QRect>& DrawMeterChanges(const mixer::LevelMeters& meters,
                                               mixer::LevelMeters::Page page, int cardKind,
                                               const std::array<int, 2>& lamps);

private:
    bool SameRubber(const routing::RoutingPage* rubber) const;
    void Restore(QPainter& frame, const QImage& picture, const QRect& rect);
    bool Dirty(const QRect& rect) const;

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
    // The places drawn afresh at this paint, whose layers above are drawn again.
    std::vector<QRect> dirty_;
    // The bars' and lamps' bitmaps, loaded by the first tick that draws
    // them: a tick copies them straight into the frame, without a painter.
    struct TickPicture
    {
        int number;
        QImage image;
        controls::ConstRgb32Pixels pixels;
    };
    const TickPicture& TickPictureOf(int number);
    std::vector<TickPicture> tickPictures_;
    std::vector<QRect> tickChanges_;
};

} // namespace app
