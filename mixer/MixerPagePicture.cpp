#include "mixer/MixerPagePicture.h"

#include "card/Edition.h"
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

const QImage& MixerPagePicture::Update(QSize size, qreal ratio, int cardKind,
                                       const controls::LogicalPalette* palette)
{
    return picture_.Update(
        {size, cardKind}, size, ratio,
        [palette](QPainter& surface, const Look& look) { Draw(surface, palette, look); });
}

void MixerPagePicture::Draw(QPainter& surface, const controls::LogicalPalette* palette,
                            const Look& look)
{
    const card::Edition& edition = card::EditionOf(look.cardKind);
    const bool kind6 = edition.pageLayout == card::PageLayout::Kind6;
    surface.fillRect(QRect(QPoint(0, 0), look.size), Qt::black);
    const Headers headers = HeadersOf(edition.pageLayout);
    controls::DrawBitmapAt(surface, palette, headers.banner, 0, 0);
    controls::DrawBitmapAt(surface, palette, headers.secondHeader, 0, geometry::kSecondHeaderTop);
    if (edition.hasOutputSourceSelectors) {
        controls::DrawBitmapAt(surface, palette, res::kSpdifSelectorCaption,
                               geometry::kSpdifSelectorCaption.x,
                               geometry::kSpdifSelectorCaption.y);
        controls::DrawBitmapAt(surface, palette, res::kOutputSelectorCaption,
                               geometry::kOutputSelectorCaption.x,
                               geometry::kOutputSelectorCaption.y);
    }
    controls::DrawBitmapAt(surface, palette, res::kMixerBackground, 0, geometry::kMixerStripTop);

    // Kind 6's last strip is its MIDI panel, captioned apart.
    const int strips = kind6 ? edition.channelStrips - 1 : edition.channelStrips;
    const auto drawStrip = [&](int x, int caption) {
        controls::DrawBitmapAt(surface, palette, res::kStripPanel, x, geometry::kMixerStripTop);
        controls::DrawBitmapAt(surface, palette, caption, x + geometry::kStripCaptionOffset.x,
                               geometry::kMixerStripTop + geometry::kStripCaptionOffset.y);
    };
    for (int k = 0; k < strips; ++k)
        drawStrip(geometry::StripOrigin(k).x, res::kFirstStripCaption + k);
    if (kind6)
        drawStrip(geometry::kKind6MidiStripX, res::kMidiStripCaption);
}

} // namespace mixer
