#include "app/PagePainter.h"

#include "app/HeaderBar.h"
#include "app/PageFocus.h"
#include "app/PanelPages.h"
#include "card/CardContext.h"
#include "mixer/LevelMeters.h"
#include "resources/CommandIds.h"

#include <QPainter>

namespace app {

PagePainter::PagePainter(Context context) : ctx_(std::move(context)) {}

void PagePainter::Paint(QPainter& target, const QRegion& area, QSize size)
{
    const int shown = ctx_.currentPage;
    const PanelPages& pages = ctx_.pages;
    PanelFrame::Layers layers;
    layers.cardKind = ctx_.cards.cardKind;
    if (ctx_.showLevelMeter && ctx_.meters.HasValues() &&
        (shown == page::Wirefield || shown == page::Mixer)) {
        layers.meters = &ctx_.meters;
        layers.meterPage = shown == page::Wirefield ? mixer::LevelMeters::Page::Routing
                                                    : mixer::LevelMeters::Page::Mixer;
    }
    // A refresh tick's paint covers only bars and lamps, which cover their
    // rectangles whole: nothing below them is drawn, and the page's own
    // paint steps (the Wirefield page's card reads) are not run for it.
    const QRect focusMark = ctx_.focus.Mark();
    if (layers.meters && focusMark == frame_.ShownFocusMark() &&
        frame_.MetersCover(area, ctx_.meters, layers.meterPage, ctx_.cards.cardKind)) {
        frame_.PaintMeters(target, area, ctx_.meters);
        return;
    }
    const qreal ratio = target.device() != nullptr ? target.device()->devicePixelRatioF() : 1.0;
    // Each page runs its paint's own steps and brings its picture up to date.
    if (shown == page::Wirefield && pages.routing) {
        layers.picture = &pages.routing->Picture(size, ratio);
        layers.pictureGeneration = pages.routing->PictureGeneration();
        layers.pictureChanges = &pages.routing->PictureChanges();
        layers.rubber = pages.routing.get();
    } else if (shown == page::Hardware && pages.hardware) {
        layers.picture = &pages.hardware->Picture(size, ratio);
        layers.pictureGeneration = pages.hardware->PictureGeneration();
    } else if (shown == page::Mixer && pages.mixer) {
        layers.picture = &pages.mixer->MixerPicture(size, ratio);
        layers.pictureGeneration = pages.mixer->MixerPictureGeneration();
    } else if (shown == page::Dvd && pages.mixer) {
        layers.picture = &pages.mixer->DvdPicture(size, ratio);
        layers.pictureGeneration = pages.mixer->DvdPictureGeneration();
    } else {
        layers.picture =
            &blankPicture_.Update(size, size, ratio, [](QPainter& surface, QSize blank) {
                surface.fillRect(QRect(QPoint(0, 0), blank), Qt::black);
            });
        layers.pictureGeneration = blankPicture_.Generation();
    }
    layers.header = ctx_.header.Pictures();
    layers.focusMark = focusMark;
    frame_.Paint(target, area, layers);
}

} // namespace app
