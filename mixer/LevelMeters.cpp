#include "mixer/LevelMeters.h"

#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <QPainter>
#include <algorithm>

namespace mixer {
namespace {

constexpr int32_t kSilence = -48;
constexpr int kLampPair = 11;

// How many channel strips show meters: 0-9, 0-6 on kinds 2 and 4, 0-7 on kind 6.
int MeteredStrips(int cardKind)
{
    switch (cardKind) {
    case 2:
    case 4:
        return 7;
    case 6:
        return 8;
    default:
        return 10;
    }
}

std::size_t ValueIndex(int channel, int side)
{
    return static_cast<std::size_t>(channel * 2 + side - 1);
}

} // namespace

void LevelMeters::SetValues(const Values& values, bool fromPeakMeter2)
{
    values_ = values;
    fromPeakMeter2_ = fromPeakMeter2;
    hasValues_ = true;
}

void LevelMeters::Clear()
{
    hasValues_ = false;
}

int LevelMeters::LitLength(int32_t value, bool fromPeakMeter2, int length)
{
    const int64_t lit =
        fromPeakMeter2 ? int64_t(value) * length / 255 : (int64_t(value) + 48) * 2 * length / 96;
    // The library is not expected to go beyond its range; a bar never leaves its place.
    return static_cast<int>(std::clamp<int64_t>(lit, 0, std::max(length, 0)));
}

std::vector<QRect> LevelMeters::MixerMeterRects(int cardKind)
{
    std::vector<QRect> rects;
    for (int bar = 0; bar < BarCount(Page::Mixer, cardKind); ++bar)
        rects.push_back(BarRect(Page::Mixer, cardKind, bar));
    return rects;
}

std::vector<QRect> LevelMeters::RoutingMeterRects(int cardKind) const
{
    std::vector<QRect> rects;
    for (int bar = 0; bar < BarCount(Page::Routing, cardKind); ++bar)
        rects.push_back(BarRect(Page::Routing, cardKind, bar));
    if (cardKind == 6)
        for (int lamp = 0; lamp < 2; ++lamp)
            rects.push_back(LampRect(lamp));
    return rects;
}

int LevelMeters::BarCount(Page page, int cardKind)
{
    if (page == Page::Routing)
        return static_cast<int>(
            geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind)).size());
    // The master's two bars come first, then two a strip in strip order.
    return 2 + 2 * MeteredStrips(cardKind);
}

QRect LevelMeters::BarRect(Page page, int cardKind, int bar)
{
    const auto index = static_cast<std::size_t>(bar);
    if (page == Page::Routing) {
        const geometry::MeterBar& b =
            geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind))[index];
        return {b.at.x, b.at.y, b.length, geometry::kRoutingMeterHeight};
    }
    const geometry::MixerMeterBar& b = geometry::MixerMeterBars()[index];
    return {b.x, geometry::kMixerMeterTop, b.width, geometry::kMixerMeterLength};
}

int LevelMeters::BarLit(Page page, int cardKind, int bar) const
{
    const auto index = static_cast<std::size_t>(bar);
    if (page == Page::Routing) {
        const geometry::MeterBar& b =
            geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind))[index];
        return LitLength(values_[ValueIndex(b.channel, b.side)], fromPeakMeter2_, b.length);
    }
    const geometry::MixerMeterBar& b = geometry::MixerMeterBars()[index];
    return LitLength(values_[ValueIndex(geometry::MeterChannelOfStrip(b.strip), b.side)],
                     fromPeakMeter2_, geometry::kMixerMeterLength);
}

void LevelMeters::PaintBar(QPainter& surface, const controls::LogicalPalette* palette, Page page,
                           int cardKind, int bar) const
{
    const int h = BarLit(page, cardKind, bar);
    const auto index = static_cast<std::size_t>(bar);
    if (page == Page::Mixer) {
        const geometry::MixerMeterBar& b = geometry::MixerMeterBars()[index];
        constexpr int length = geometry::kMixerMeterLength;
        // Source rows count from the bitmap's bottom: the unlit part lies h rows up.
        // A zero size would stand for the whole bitmap, so an empty part is not drawn.
        if (h < length)
            controls::DrawBitmapResource(surface, palette, b.unlit, b.x, geometry::kMixerMeterTop,
                                         b.width, length - h, 0, h, b.width, length - h);
        if (h > 0)
            controls::DrawBitmapSized(surface, palette, b.lit, b.x, geometry::kMixerMeterBottom - h,
                                      b.width, h);
        return;
    }
    const geometry::MeterBar& b =
        geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind))[index];
    constexpr int height = geometry::kRoutingMeterHeight;
    if (h == b.length) {
        controls::DrawBitmapSized(surface, palette, b.full, b.at.x, b.at.y, h, height);
        return;
    }
    controls::DrawBitmapResource(surface, palette, b.unlit, b.at.x + h, b.at.y, b.length - h,
                                 height, h, 0, b.length - h, height);
    if (h > 0)
        controls::DrawBitmapSized(surface, palette, b.lit, b.at.x, b.at.y, h, height);
}

std::array<int, 2> LevelMeters::TakeLampPictures(int cardKind)
{
    std::array<int, 2> pictures{};
    if (cardKind != 6)
        return pictures;
    for (std::size_t lamp = 0; lamp < pictures.size(); ++lamp) {
        const int side = geometry::ActivityLamps()[lamp].side;
        const int32_t value = values_[ValueIndex(kLampPair, side)];
        int32_t& shown = lampShown_[static_cast<std::size_t>(side - 1)];
        if (value == shown)
            continue;
        pictures[lamp] = value != kSilence ? res::kLampOn : res::kLampOff;
        shown = value;
    }
    return pictures;
}

QRect LevelMeters::LampRect(int lamp)
{
    const geometry::Point at = geometry::ActivityLamps()[static_cast<std::size_t>(lamp)].at;
    return {QPoint(at.x, at.y), controls::BitmapResourceSize(res::kLampOn)};
}

void LevelMeters::PaintMixerMeters(QPainter& surface, const controls::LogicalPalette* palette,
                                   int cardKind) const
{
    if (!hasValues_)
        return;
    for (int bar = 0; bar < BarCount(Page::Mixer, cardKind); ++bar)
        PaintBar(surface, palette, Page::Mixer, cardKind, bar);
}

void LevelMeters::PaintRoutingMeters(QPainter& surface, const controls::LogicalPalette* palette,
                                     int cardKind)
{
    if (!hasValues_)
        return;
    for (int bar = 0; bar < BarCount(Page::Routing, cardKind); ++bar)
        PaintBar(surface, palette, Page::Routing, cardKind, bar);
    const std::array<int, 2> lamps = TakeLampPictures(cardKind);
    for (int lamp = 0; lamp < 2; ++lamp)
        if (lamps[static_cast<std::size_t>(lamp)] != 0)
            controls::DrawBitmapAt(surface, palette, lamps[static_cast<std::size_t>(lamp)],
                                   LampRect(lamp).x(), LampRect(lamp).y());
}

} // namespace mixer
