#include "app/PanelFrame.h"

#include "routing/RoutingPage.h"

#include <QPainter>

namespace app {

using mixer::LevelMeters;

void PanelFrame::Paint(QPainter& target, const QRegion& area) const
{
    if (picture != nullptr)
        controls::CopyPictureArea(target, *picture, area);
    if (rubber != nullptr)
        rubber->PaintRubber(target, palette);
    PaintMeters(target, area);
    for (const HeaderPicture& button : header)
        if (button.picture != 0 &&
            area.intersects(QRect(button.at, controls::BitmapResourceSize(button.picture))))
            controls::DrawBitmapAt(target, palette, button.picture, button.at.x(), button.at.y());
}

void PanelFrame::PaintMeters(QPainter& target, const QRegion& area) const
{
    if (meters == nullptr)
        return;
    for (int bar = 0; bar < LevelMeters::BarCount(meterPage, cardKind); ++bar)
        if (area.intersects(LevelMeters::BarRect(meterPage, cardKind, bar)))
            meters->PaintBar(target, palette, meterPage, cardKind, bar);
    if (meterPage != LevelMeters::Page::Routing)
        return;
    const std::array<int, 2> lamps = meters->LampPictures(cardKind);
    for (int lamp = 0; lamp < 2; ++lamp) {
        const int lampPicture = lamps[static_cast<std::size_t>(lamp)];
        const QRect rect = LevelMeters::LampRect(lamp);
        if (lampPicture != 0 && area.intersects(rect))
            controls::DrawBitmapAt(target, palette, lampPicture, rect.x(), rect.y());
    }
}

bool PanelFrame::MetersCover(const QRegion& area) const
{
    if (meters == nullptr)
        return false;
    QRegion covered;
    for (int bar = 0; bar < LevelMeters::BarCount(meterPage, cardKind); ++bar)
        covered += LevelMeters::BarRect(meterPage, cardKind, bar);
    if (meterPage == LevelMeters::Page::Routing) {
        const std::array<int, 2> lamps = meters->LampPictures(cardKind);
        for (int lamp = 0; lamp < 2; ++lamp)
            if (lamps[static_cast<std::size_t>(lamp)] != 0)
                covered += LevelMeters::LampRect(lamp);
    }
    return (area - covered).isEmpty();
}

} // namespace app
