/*
 * Turns one reading of the card's 24 meter values into bar lengths, lamp pictures and a region to
 * repaint. Update measures the page under the old values, stores the new ones through SetValues
 * and compares; the paint methods later draw from what is stored. BarCount, BarRect and BarLit
 * share one bar index, so a bar's region and its picture agree. Page and card kind are not kept,
 * so Update and the painting must be given the same ones.
 */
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
    return card::EditionOf(cardKind).channelStrips;
}

// Sides count from 1 while the array counts from 0: channel 11, side 2 gives 11 * 2 + 2 - 1 = 23,
// the last of the 24 values.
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
    for (std::size_t lamp = 0; lamp < lampPictures_.size(); ++lamp) {
        const int side = geometry::ActivityLamps()[lamp].side;
        const int32_t value = values_[ValueIndex(kLampPair, side)];
        // What was last shown is kept by side, the picture by lamp. It starts at 0, so a first
        // value of -48 differs and sets the off picture, while a first value of 0 leaves the lamp
        // without one.
        int32_t& shown = lampShown_[static_cast<std::size_t>(side - 1)];
        if (value != shown) {
            lampPictures_[lamp] = value != kSilence ? res::kLampOn : res::kLampOff;
            shown = value;
        }
    }
}

QRegion LevelMeters::Update(const Values& values, bool fromPeakMeter2, Page page, int cardKind)
{
    const bool first = !hasValues_;
    // Lengths under the old values must be taken before SetValues overwrites them. A mixer page
    // with ten strips fills 22 of the 24 places.
    std::array<int, 24> lit{};
    const int bars = BarCount(page, cardKind);
    for (int bar = 0; bar < bars; ++bar)
        lit[static_cast<std::size_t>(bar)] = BarLit(page, cardKind, bar);
    // Lamp pictures outlive Clear; comparing against zeros makes each lamp that shows count as
    // changed.
    const std::array<int, 2> lamps = first ? std::array<int, 2>{} : LampPictures(cardKind);
    SetValues(values, fromPeakMeter2);

    QRegion changes;
    for (int bar = 0; bar < bars; ++bar)
        if (first || BarLit(page, cardKind, bar) != lit[static_cast<std::size_t>(bar)])
            changes += BarRect(page, cardKind, bar);
    if (page == Page::Routing) {
        const std::array<int, 2> now = LampPictures(cardKind);
        for (int lamp = 0; lamp < 2; ++lamp) {
            const auto i = static_cast<std::size_t>(lamp);
            if (now[i] != lamps[i])
                changes += LampRect(lamp);
        }
    }
    return changes;
}

void LevelMeters::Clear()
{
    // Values and lamp pictures stay stored; the flag alone stops the painting and makes the next
    // Update report all bars.
    hasValues_ = false;
}

int LevelMeters::LitLength(int32_t value, bool fromPeakMeter2, int length)
{
    // Whole-number division rounds toward zero. For 100 pixels, -12 dB gives 36 * 2 * 100 / 96 =
    // 75, and 128 of 255 gives 12800 / 255 = 50. The 64-bit products keep large readings from
    // overflowing an int, and max keeps the upper clamp bound from falling below the lower one.
    const int64_t lit =
        fromPeakMeter2 ? int64_t(value) * length / 255 : (int64_t(value) + 48) * 2 * length / 96;
    // The library is not expected to go beyond its range; a bar never leaves its place.
    return static_cast<int>(std::clamp<int64_t>(lit, 0, std::max(length, 0)));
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
    return LitLength(values_[ValueIndex(geometry::ChannelOfStrip(b.strip), b.side)],
                     fromPeakMeter2_, geometry::kMixerMeterLength);
}

void LevelMeters::PaintBar(QPainter& surface, Page page, int cardKind, int bar) const
{
    // Every picture of a bar lies on the whole bar: its last row on the bar's
    // last row (source rows count from the bitmap's bottom), its first column
    // on the bar's first column. Each piece is that picture's part there.
    const QRect whole = BarRect(page, cardKind, bar);
    const auto piece = [&](int picture, const QRect& r) {
        // A zero size would stand for the whole bitmap, so an empty piece is not drawn.
        if (!r.isEmpty())
            controls::DrawBitmapResource(
                surface, picture, r.x(), r.y(), r.width(), r.height(), r.x() - whole.x(),
                whole.y() + whole.height() - r.y() - r.height(), r.width(), r.height());
    };
    const int h = BarLit(page, cardKind, bar);
    const auto index = static_cast<std::size_t>(bar);
    if (page == Page::Mixer) {
        // Lit from the bottom.
        const geometry::MixerMeterBar& b = geometry::MixerMeterBars()[index];
        // With h = 30 on a bar 100 rows high, the unlit piece is the top 70 rows, read from source
        // row 30 up, and the lit piece the bottom 30, read from source row 0.
        piece(b.unlit, whole.adjusted(0, 0, 0, -h));
        piece(b.lit, whole.adjusted(0, whole.height() - h, 0, 0));
        return;
    }
    // Lit from the left; a full bar shows a picture of its own.
    const geometry::MeterBar& b =
        geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind))[index];
    if (h == b.length) {
        piece(b.full, whole);
        return;
    }
    // The same h splits the width here: lit takes the first h columns, unlit the rest. At h = 0
    // the lit piece is empty and is skipped.
    piece(b.unlit, whole.adjusted(h, 0, 0, 0));
    piece(b.lit, whole.adjusted(0, 0, h - whole.width(), 0));
}

std::array<int, 2> LevelMeters::LampPictures(int cardKind) const
{
    // SetValues follows the lamps on any card, so whether they show is decided here, by jack
    // layout.
    return card::EditionOf(cardKind).jackLayout == card::JackLayout::Kind6 ? lampPictures_
                                                                           : std::array<int, 2>{};
}

QRect LevelMeters::LampRect(int lamp)
{
    const geometry::Point at = geometry::ActivityLamps()[static_cast<std::size_t>(lamp)].at;
    // The on picture gives the size for both states, so a lamp going off repaints the same
    // rectangle as one going on.
    return {QPoint(at.x, at.y), controls::BitmapResourceSize(res::kLampOn)};
}

void LevelMeters::PaintMixerMeters(QPainter& surface, int cardKind) const
{
    if (!hasValues_)
        return;
    for (int bar = 0; bar < BarCount(Page::Mixer, cardKind); ++bar)
        PaintBar(surface, Page::Mixer, cardKind, bar);
}

void LevelMeters::PaintRoutingMeters(QPainter& surface, int cardKind) const
{
    if (!hasValues_)
        return;
    for (int bar = 0; bar < BarCount(Page::Routing, cardKind); ++bar)
        PaintBar(surface, Page::Routing, cardKind, bar);
    const std::array<int, 2> lamps = LampPictures(cardKind);
    for (int lamp = 0; lamp < 2; ++lamp)
        if (lamps[static_cast<std::size_t>(lamp)] != 0)
            controls::DrawBitmapAt(surface, lamps[static_cast<std::size_t>(lamp)],
                                   LampRect(lamp).x(), LampRect(lamp).y());
}

} // namespace mixer
