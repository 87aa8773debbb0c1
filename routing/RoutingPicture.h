#pragma once

#include "controls/CachedPicture.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteTable.h"
#include "routing/RoutingBackground.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace routing {

// Everything the Wirefield page draws below the rubber line and curve: the
// background and the links over it.
struct PictureState
{
    RoutingBackground background;
    RouteRows rows{}; // with the dangling links dropped
    std::array<int, 12> lineColors{};
    friend bool operator==(const PictureState&, const PictureState&) = default;
};

// The Wirefield page's picture below the rubber line and curve, kept between
// paints and drawn again only where what it shows differs: wholly when the
// background differs, else only where links left or arrived.
class RoutingPicture
{
public:
    const QImage& Update(const PictureState& state, QSize size, qreal ratio);
    // Counts the picture's redraws.
    uint64_t Generation() const { return generation_; }
    // Where the last redraw changed the picture.
    const std::vector<QRect>& Changes() const { return changes_; }

private:
    // One link as the page draws it: a line or a curve between two points.
    struct Link
    {
        enum class Kind
        {
            None,
            Line,
            Curve,
        };
        Kind kind = Kind::None;
        int item = 0; // the line or curve kept for it
        QPoint from;
        QPoint to;
        uint32_t colour = 0;
        friend bool operator==(const Link&, const Link&) = default;
    };
    // The five output rows (Output 3/4 as a line or the master's curve),
    // then the seven input rows, in the order they are drawn.
    using Links = std::array<Link, 12>;
    static Links LinksOf(const PictureState& state);
    LineItem& LineOf(const Link& link);
    CurveItem& CurveOf(const Link& link);
    QRect LinkBounds(const Link& link);
    // The whole link, or only its part within a rectangle.
    void DrawLink(QPainter& surface, const Link& link, const QRect* within);
    void DrawLinks(QPainter& surface, const Links& links);

    // The background is kept apart, so a routing edit or a colour draws only
    // links again, over the background where they left or arrived.
    controls::CachedPicture<RoutingBackground> background_;
    QImage picture_;
    uint64_t generation_ = 0;
    uint64_t backgroundGeneration_ = 0; // the background's generation the picture holds
    Links drawnLinks_{};
    std::array<QRect, 12> drawnBounds_{};
    std::vector<QRect> changes_;
    // The lines of the five output rows and the curves of Output 3/4 and the
    // seven input rows, each kept with its pixels.
    std::array<LineItem, 5> linkLines_;
    std::array<CurveItem, 8> linkCurves_;
};

} // namespace routing
