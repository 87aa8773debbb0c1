// The Mixer, DVD Output and Hardware Settings pages of the skin sheet: the
// strips with their faders, buttons and meters, the speaker picture and
// buttons, the Hardware Settings badges.
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "tests/resources/SkinSheetDrawing.h"
#include "tests/resources/SkinSheetPages.h"

#include <QFont>
#include <QString>
#include <utility>

namespace skinsheet {

namespace {

// Draws one mixer strip from the back forward: the panel first, then caption, faders, pan
// controls, buttons and meters, each over what is already there. All but the height of the meters
// is placed relative to the strip's origin.
void DrawStrip(QPainter& p, int strip, int caption, int stripIndexForMeter)
{
    const geometry::Point o = geometry::StripOrigin(strip);
    Draw(p, res::kStripPanel, o.x, o.y);
    Draw(p, caption, o.x + geometry::kStripCaptionOffset.x, o.y + geometry::kStripCaptionOffset.y);
    const geometry::FaderPlacement& volume = geometry::kChannelVolumeFader;
    const geometry::FaderPlacement& pan = geometry::kPanControl;
    // Faders at a level and the thumbs where the slider puts them.
    const int travelTop = 1;
    // Thumb distances in pixels below the top of the travel, picked by strip and fader position so
    // that neighbouring strips differ.
    const int thumbs[] = {10, 30, 0, 50, 70, 24, 40, 90, 60, 15};
    for (const geometry::Point at : {volume.left, volume.right}) {
        Draw(p, res::kChannelFaderTrack, o.x + at.x, o.y + at.y);
        // With strip 2 and a fader at x 5 the index is 7, which puts the thumb 90 pixels down.
        const int pixel = thumbs[(strip + at.x) % 10];
        const int thumbTop = o.y + at.y + travelTop + pixel;
        // The fill bar from the thumb down, as the slider paints it.
        const geometry::Rect fill = geometry::kFaderFillBar;
        // The bar's bottom stays fixed while its top follows the thumb, so a lower thumb leaves a
        // shorter bar. The thumb is drawn afterwards and covers the bar's upper end.
        p.fillRect(QRect(o.x + at.x + fill.left, thumbTop, fill.Width(),
                         o.y + at.y + fill.bottom - thumbTop),
                   QColor(103, 94, 176));
        Draw(p, res::kChannelFaderThumb, o.x + at.x + geometry::kFaderThumbX, thumbTop);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
        // The number under the fader maps 116 pixels of travel to 144 steps downwards and drops
        // the fraction: 30 pixels give -4320 / 116 = -37, and 0 pixels give 0.
        p.drawText(QRect(o.x + at.x, o.y + at.y + 126, 18, 16), Qt::AlignCenter,
                   QString::number(-pixel * 144 / 116));
    }
    for (const geometry::Point at : {pan.left, pan.right}) {
        Draw(p, res::kPanTrack, o.x + at.x, o.y + at.y);
        // The left thumb sits 1 pixel into its track and the right one 12, so the two pan controls
        // show different positions.
        Draw(p, res::kPanThumb, o.x + at.x + 1 + (at.x == pan.left.x ? 0 : 11), o.y + at.y);
    }
    // Strips 0, 3, 6 and 9 appear muted, with both sides alike, so one sheet shows both states of
    // the button.
    Draw(p, strip % 3 == 0 ? res::kMuteOn : res::kMuteOff, o.x + geometry::kLeftMuteButton.left,
         o.y + geometry::kLeftMuteButton.top);
    Draw(p, strip % 3 == 0 ? res::kMuteOn : res::kMuteOff, o.x + geometry::kRightMuteButton.left,
         o.y + geometry::kRightMuteButton.top);
    Draw(p, strip == 4 ? res::kSoloOn : res::kSoloOff, o.x + geometry::kLeftSoloButton.left,
         o.y + geometry::kLeftSoloButton.top);
    Draw(p, strip == 4 ? res::kSoloOn : res::kSoloOff, o.x + geometry::kRightSoloButton.left,
         o.y + geometry::kRightSoloButton.top);
    // Each strip starts two entries further in the level table, and the counter moves on only for
    // bars that are drawn. Strip 6 starts at 12, which Level wraps to the first entry.
    int i = strip * 2;
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == stripIndexForMeter)
            DrawBar(p, bar.unlit, bar.lit, 0,
                    {bar.x + o.x - geometry::StripOrigin(bar.strip).x, geometry::kMixerMeterTop},
                    geometry::kMixerMeterLength, true, Level(i++, geometry::kMixerMeterLength));
}

// Both master faders stand 20 pixels below the top of their travel. Unlike in the channel strips,
// the meter bars are used at their page positions without a shift.
void DrawMaster(QPainter& p)
{
    const geometry::FaderPlacement& master = geometry::kMasterVolumeFader;
    const geometry::Point o = geometry::StripOrigin(geometry::kMasterStrip);
    for (const geometry::Point at : {master.left, master.right}) {
        Draw(p, res::kMasterFaderTrack, o.x + at.x, o.y + at.y);
        const int thumbTop = o.y + at.y + 1 + 20;
        const geometry::Rect fill = geometry::kFaderFillBar;
        p.fillRect(QRect(o.x + at.x + fill.left, thumbTop, fill.Width(),
                         o.y + at.y + fill.bottom - thumbTop),
                   QColor(150, 31, 31));
        Draw(p, res::kMasterFaderThumb, o.x + at.x + geometry::kFaderThumbX, thumbTop);
    }
    Draw(p, res::kMasterMuteOff, o.x + geometry::kMasterMuteButton.left,
         o.y + geometry::kMasterMuteButton.top);
    // Starting at entry 3 gives the first master bar 90 percent of the length and the next one 30.
    int i = 3;
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == geometry::kMasterStrip)
            DrawBar(p, bar.unlit, bar.lit, 0, {bar.x, geometry::kMixerMeterTop},
                    geometry::kMixerMeterLength, true, Level(i++, geometry::kMixerMeterLength));
}

// The second preset is drawn as the selected one, the other three in their normal state.
void DrawPresets(QPainter& p, int cardKind)
{
    const geometry::PresetButtonRow row = geometry::PresetButtonRects(cardKind);
    for (std::size_t i = 0; i < 4; ++i)
        Draw(p, i == 1 ? res::kPresetButtons[i].selected : res::kPresetButtons[i].normal,
             row.presets[i]);
    Draw(p, res::kSaveButton, row.save);
}

} // namespace

// Builds the page from the back forward: headers, selectors, background, strips, master, presets
// and page buttons. Kind 6 has its own width and headers, kinds 2 and 4 share the compact ones,
// and other kinds get the wide page.
QImage Mixer(int cardKind)
{
    const int width = cardKind == 6                    ? geometry::kKind6MixerPageWidth
                      : cardKind == 2 || cardKind == 4 ? geometry::kCompactMixerPageWidth
                                                       : geometry::kWidePageWidth;
    QImage page = Page(width);
    QPainter p(&page);
    Draw(p,
         cardKind == 6                    ? res::kKind6Banner
         : cardKind == 2 || cardKind == 4 ? res::kCompactBanner
                                          : res::kHeaderStripWide,
         0, 0);
    Draw(p,
         cardKind == 6                    ? res::kKind6SecondHeader
         : cardKind == 2 || cardKind == 4 ? res::kCompactSecondHeader
                                          : res::kMixerSecondHeader,
         0, geometry::kSecondHeaderTop);
    if (cardKind == 2) {
        Draw(p, res::kSpdifSelectorCaption, geometry::kSpdifSelectorCaption.x,
             geometry::kSpdifSelectorCaption.y);
        Draw(p, res::kOutputSelectorCaption, geometry::kOutputSelectorCaption.x,
             geometry::kOutputSelectorCaption.y);
        // The two selectors as CDropDownSelector paints them: background,
        // drop button, then the current item at the margins.
        for (const auto& [r, item] : {std::pair{geometry::kSpdifSourceSelector, 439},
                                      std::pair{geometry::kOutputSourceSelector, 446}}) {
            CopyFromBottom(p, res::kSelectorBackground, r.left, r.top, r.Width(), r.Height(), 0, 0);
            // What is left beside a drop button of 11 and an item of 77 is split evenly. In a
            // selector 100 wide the margin is 6, the item covers 6 to 82 and the button starts at
            // 83.
            const int marginX = (r.Width() - 11 - 77) / 2;
            const int marginY = (r.Height() - 12) / 2;
            Draw(p, res::kSelectorDrop, r.left + r.Width() - marginX - 11, r.top + marginY);
            // The clip keeps the item inside its selector. Without the restore it would also cut
            // off everything drawn later on the page.
            p.save();
            p.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
            Draw(p, item, r.left + marginX, r.top + marginY);
            p.restore();
        }
    }
    // Has to come before the strips, which are painted on top of it.
    Draw(p, res::kMixerBackground, 0, geometry::kMixerStripTop);
    const int strips = cardKind == 2 || cardKind == 4 || cardKind == 6 ? 7 : 10;
    // Caption pictures are numbered in strip order from kFirstStripCaption, so the strip index
    // selects both the place and the caption.
    for (int k = 0; k < strips; ++k)
        DrawStrip(p, k, res::kFirstStripCaption + k, k);
    if (cardKind == 6) {
        // Kind 6 has an eighth strip, right after the seven from the loop, whose caption lies
        // outside that numbering.
        DrawStrip(p, 7, res::kMidiStripCaption, 7);
    }
    DrawMaster(p);
    DrawPresets(p, cardKind);
    // Page 2 is lit. The card buttons are left out for the three kinds that have seven numbered
    // strips.
    DrawHeaderButtons(p, {cardKind, 2, false, cardKind != 2 && cardKind != 4 && cardKind != 6});
    return page;
}

// Shows the page for kind 4 with its own button lit. The two speaker buttons are looked up by
// name, and their zero sizes copy the whole picture.
QImage DvdPage()
{
    QImage page = Page(geometry::kCompactMixerPageWidth, QColor(204, 204, 204));
    QPainter p(&page);
    Draw(p, res::kCompactBanner, 0, 0);
    Draw(p, res::kSpeakerPictures[3], geometry::kSpeakerPictureOrigin.x,
         geometry::kSpeakerPictureOrigin.y);
    const geometry::Rect c = geometry::kCentreSpeakerButton;
    const geometry::Rect r = geometry::kRearSpeakerButton;
    CopyPart(p, Load(QStringView(u"IDB_CENTER_DN")), c.left, c.top, 0, 0, 0, 0);
    CopyPart(p, Load(QStringView(u"IDB_REAR_DN")), r.left, r.top, 0, 0, 0, 0);
    DrawHeaderButtons(p, {4, 4, false, false});
    return page;
}

QImage HardwarePage()
{
    QImage page = Page(geometry::kWidePageWidth, QColor(239, 239, 239));
    QPainter p(&page);
    // This is the shared three-argument DrawStrip, not the mixer strip above: it copies 622
    // columns of the header to the page's left edge, starting from the picture's second column.
    DrawStrip(p, res::kHeaderStripWide, 622);
    Draw(p, res::kSamplerBadge, geometry::kSamplerBadge.left, geometry::kSamplerBadge.top);
    Draw(p, res::kAsioBadge, geometry::kAsioBadge.left, geometry::kAsioBadge.top);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(QRect(20, 56, 500, 70));
    p.drawRect(QRect(20, 156, 500, 65));
    p.drawRect(QRect(20, 226, 500, 150));
    // Kind 0 with page 3 lit and the card buttons shown, drawn last so that they lie over the
    // header strip.
    DrawHeaderButtons(p, {0, 3, false, true});
    return page;
}

} // namespace skinsheet
