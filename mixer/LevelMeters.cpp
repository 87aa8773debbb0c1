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

bool IsShown(const geometry::MixerMeterBar& bar, int cardKind)
{
    return bar.strip == geometry::kMasterStrip || bar.strip < MeteredStrips(cardKind);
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
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (IsShown(bar, cardKind))
            rects.emplace_back(bar.x, geometry::kMixerMeterTop, bar.width,
                               geometry::kMixerMeterLength);
    return rects;
}

std::vector<QRect> LevelMeters::RoutingMeterRects(int cardKind) const
{
    std::vector<QRect> rects;
    for (const geometry::MeterBar& bar :
         geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind)))
        rects.emplace_back(bar.at.x, bar.at.y, bar.length, geometry::kRoutingMeterHeight);
    if (cardKind == 6) {
        const QSize lamp = controls::BitmapResourceSize(res::kLampOn);
        for (const geometry::ActivityLamp& at : geometry::ActivityLamps())
            rects.emplace_back(QPoint(at.at.x, at.at.y), lamp);
    }
    return rects;
}

void LevelMeters::PaintMixerMeters(QPainter& surface, const controls::LogicalPalette* palette,
                                   int cardKind) const
{
    if (!hasValues_)
        return;
    constexpr int length = geometry::kMixerMeterLength;
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars()) {
        if (!IsShown(bar, cardKind))
            continue;
        const int32_t value =
            values_[ValueIndex(geometry::MeterChannelOfStrip(bar.strip), bar.side)];
        const int h = LitLength(value, fromPeakMeter2_, length);
        // Source rows count from the bitmap's bottom: the unlit part lies h rows up.
        // A zero size would stand for the whole bitmap, so an empty part is not drawn.
        if (h < length)
            controls::DrawBitmapResource(surface, palette, bar.unlit, bar.x,
                                         geometry::kMixerMeterTop, bar.width, length - h, 0, h,
                                         bar.width, length - h);
        if (h > 0)
            controls::DrawBitmapSized(surface, palette, bar.lit, bar.x,
                                      geometry::kMixerMeterBottom - h, bar.width, h);
    }
}

void LevelMeters::PaintRoutingMeters(QPainter& surface, const controls::LogicalPalette* palette,
                                     int cardKind)
{
    if (!hasValues_)
        return;
    constexpr int height = geometry::kRoutingMeterHeight;
    for (const geometry::MeterBar& bar :
         geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind))) {
        const int h =
            LitLength(values_[ValueIndex(bar.channel, bar.side)], fromPeakMeter2_, bar.length);
        if (h == bar.length) {
            controls::DrawBitmapSized(surface, palette, bar.full, bar.at.x, bar.at.y, h, height);
            continue;
        }
        controls::DrawBitmapResource(surface, palette, bar.unlit, bar.at.x + h, bar.at.y,
                                     bar.length - h, height, h, 0, bar.length - h, height);
        if (h > 0)
            controls::DrawBitmapSized(surface, palette, bar.lit, bar.at.x, bar.at.y, h, height);
    }
    if (cardKind != 6)
        return;
    for (const geometry::ActivityLamp& lamp : geometry::ActivityLamps()) {
        const int32_t value = values_[ValueIndex(kLampPair, lamp.side)];
        int32_t& shown = lampShown_[static_cast<std::size_t>(lamp.side - 1)];
        if (value == shown)
            continue;
        controls::DrawBitmapAt(surface, palette, value != kSilence ? res::kLampOn : res::kLampOff,
                               lamp.at.x, lamp.at.y);
        shown = value;
    }
}

} // namespace mixer
