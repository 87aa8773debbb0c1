/*
 * Paints the picture behind the Mixer page's controls and returns a cached image of it. Update
 * packs what the picture depends on into a Look, and the cache calls Draw with that Look when it
 * needs a new image. Draw works back to front, so the order of its calls decides what covers what.
 */
#include "mixer/MixerPagePicture.h"

#include "card/Edition.h"
#include "controls/BitmapHelpers.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <QPainter>

namespace mixer {
namespace {

// The banner and the second header of a page layout.
struct Headers
{
    int banner;
    int secondHeader;
};

// Wide leaves the switch and takes the last return, which also answers for a value outside the
// enumerators, so every path returns a pair.
Headers HeadersOf(card::PageLayout layout)
{
    switch (layout) {
    case card::PageLayout::Kind6:
        return {res::kKind6Banner, res::kKind6SecondHeader};
    case card::PageLayout::Compact:
        return {res::kCompactBanner, res::kCompactSecondHeader};
    case card::PageLayout::Wide:
        break;
    }
    return {res::kHeaderStripWide, res::kMixerSecondHeader};
}

} // namespace

const QImage& MixerPagePicture::Update(QSize size, qreal ratio, int cardKind)
{
    // Draw gets nothing but the surface and the Look, so whatever else changes the picture has to
    // become part of the Look; otherwise an outdated image would be kept.
    return picture_.Update({size, cardKind}, size, ratio, Draw);
}

void MixerPagePicture::Draw(QPainter& surface, const Look& look)
{
    const card::Edition& edition = card::EditionOf(look.cardKind);
    const bool kind6 = edition.pageLayout == card::PageLayout::Kind6;
    surface.fillRect(QRect(QPoint(0, 0), look.size), Qt::black);
    const Headers headers = HeadersOf(edition.pageLayout);
    controls::DrawBitmapAt(surface, headers.banner, 0, 0);
    controls::DrawBitmapAt(surface, headers.secondHeader, 0, geometry::kSecondHeaderTop);
    if (edition.hasOutputSourceSelectors) {
        controls::DrawBitmapAt(surface, res::kSpdifSelectorCaption,
                               geometry::kSpdifSelectorCaption.x,
                               geometry::kSpdifSelectorCaption.y);
        controls::DrawBitmapAt(surface, res::kOutputSelectorCaption,
                               geometry::kOutputSelectorCaption.x,
                               geometry::kOutputSelectorCaption.y);
    }
    controls::DrawBitmapAt(surface, res::kMixerBackground, 0, geometry::kMixerStripTop);

    // Kind 6's last strip is its MIDI panel, captioned apart.
    const int strips = kind6 ? edition.channelStrips - 1 : edition.channelStrips;
    const auto drawStrip = [&](int x, int caption) {
        controls::DrawBitmapAt(surface, res::kStripPanel, x, geometry::kMixerStripTop);
        controls::DrawBitmapAt(surface, caption, x + geometry::kStripCaptionOffset.x,
                               geometry::kMixerStripTop + geometry::kStripCaptionOffset.y);
    };
    // Strip k takes caption resource kFirstStripCaption + k, so those ids must stay consecutive
    // and in strip order.
    for (int k = 0; k < strips; ++k)
        drawStrip(geometry::StripOrigin(k).x, res::kFirstStripCaption + k);
    if (kind6)
        drawStrip(geometry::kKind6MidiStripX, res::kMidiStripCaption);
}

} // namespace mixer
