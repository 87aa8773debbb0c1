#pragma once

#include "controls/BitmapHelpers.h"
#include "resources/Geometry.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteTable.h"
#include "settings/ProfileKeys.h"
#include "tests/e2e/Desktop.h"

#include <QColor>
#include <QImage>

// The link the end-to-end sessions make on the Wirefield page: the card's
// Input 1/2 port onto the first jack of a Veyra A box in row 1, the first
// box of a fresh card.
namespace e2e::veyralink {

// The Veyra A's box kind.
constexpr int kVeyraA = 1;
// The box link of the first slot on the Input 1/2 pair: box 1, pair 1, on.
inline const QString kBoxLinkCall = QStringLiteral("_WFSetBoxCh 1 1 1 -> 1");

inline Point LinkPort()
{
    return geometry::CardJackCentre(geometry::JackLayout::General, routing::jack::Input12Port);
}
inline Point LinkJack()
{
    return geometry::BoxJackRects(kVeyraA, 1).audio[0].Centre();
}
inline QList<QPoint> LinkPixels()
{
    return CurvePixels(ToQt(LinkPort()), ToQt(LinkJack()));
}

// The Input 1/2 line's colour in a fresh profile.
inline QColor LinkColour()
{
    return routing::ColourFromProfile(
        static_cast<uint32_t>(settings::profile::kLineColors[1].defaultValue));
}

inline bool ShowsBox(const QImage& page)
{
    return ShareShown(page, controls::LoadBitmapResource(geometry::FindBoxKind(kVeyraA)->picture),
                      ToQt(geometry::BoxOrigin(1))) >= 0.9;
}

} // namespace e2e::veyralink
