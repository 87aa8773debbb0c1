/*
 * Draws level meters for the Mixer and Routing pages from the last set of values handed to
 * SetValues. BarLit scales a value to a lit length in pixels, BarPieces splits the bar there into
 * bitmap pieces, and PaintBar draws them. BarChange gives the area that differs between two lit
 * lengths, so a caller can repaint just that. The bars depend only on the current values, but the
 * two lamps of card kind 6 also remember what was last shown, so asking for their pictures changes
 * state.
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

// Values lie in pairs, one per side, with sides counted from 1: channel 3, side 2 is index 7. The
// lamps' pair 11 uses indexes 22 and 23.
std::size_t ValueIndex(int channel, int side)
{
    return static_cast<std::size_t>(channel * 2 + side - 1);
}

} // namespace

// The flag is stored with the values because it selects the scale LitLength reads them on.
void LevelMeters::SetValues(const Values& values, bool fromPeakMeter2)
{
    values_ = values;
    fromPeakMeter2_ = fromPeakMeter2;
    hasValues_ = true;
}

// Only the flag falls: values_ and lampShown_ keep their contents, and the page painters draw
// nothing until the next SetValues.
void LevelMeters::Clear()
{
    hasValues_ = false;
}

// Maps 0 to 255, or -48 to 0 on the other scale, onto 0 to length. For a length of 100, 128 gives
// 50 on the first scale and -24 gives 24 * 2 * 100 / 96 = 50 on the second. The 64-bit product
// cannot overflow, and a negative length counts as 0 so that the clamp's bounds stay in order.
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

// The lamps follow the bars, so on kind 6 lamp n stands at the bar count plus n.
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

// The count bounds the bar index that BarRect, BarLit and BarPieces use on the geometry tables
// without a check of their own. On the Mixer page kind 6 has 2 + 2 * 8 = 18 bars.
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
    // Mixer bars are laid out by strip while the values are ordered by channel, hence the
    // translation before the lookup.
    const geometry::MixerMeterBar& b = geometry::MixerMeterBars()[index];
    return LitLength(values_[ValueIndex(geometry::MeterChannelOfStrip(b.strip), b.side)],
                     fromPeakMeter2_, geometry::kMixerMeterLength);
}

void LevelMeters::PaintBar(QPainter& surface, const controls::LogicalPalette* palette, Page page,
                           int cardKind, int bar) const
{
    PaintBar(surface, palette, page, cardKind, bar, BarRect(page, cardKind, bar));
}

// Draws only what falls inside part. The lit and unlit pieces never overlap, so their order does
// not matter.
void LevelMeters::PaintBar(QPainter& surface, const controls::LogicalPalette* palette, Page page,
                           int cardKind, int bar, const QRect& part) const
{
    for (const BarPiece& piece : BarPieces(page, cardKind, bar, part))
        // A zero size would stand for the whole bitmap, so an empty piece is not drawn.
        if (!piece.dest.isEmpty())
            controls::DrawBitmapResource(surface, palette, piece.picture, piece.dest.x(),
                                         piece.dest.y(), piece.dest.width(), piece.dest.height(),
                                         piece.source.x(), piece.source.y(), piece.dest.width(),
                                         piece.dest.height());
}

std::array<LevelMeters::BarPiece, 2> LevelMeters::BarPieces(Page page, int cardKind, int bar,
                                                            const QRect& part) const
{
    const QRect whole = BarRect(page, cardKind, bar);
    // Every picture of a bar lies on the whole bar: its last row on the bar's
    // last row (source rows count from the bitmap's bottom), its first column
    // on the bar's first column. A piece is that picture's part in the piece.
    const auto piece = [&](int picture, const QRect& lies) -> BarPiece {
        const QRect r = lies & part;
        if (r.isEmpty())
            return {};
        // The source row is the distance from the piece's lower edge to the bar's lower edge: for
        // a bar at y 100, 96 high, a piece at y 120, 10 high, starts at 196 - 130 = row 66.
        return {picture, r, QPoint(r.x() - whole.x(), whole.y() + whole.height() - r.y() - r.height())};
    };
    const int h = BarLit(page, cardKind, bar);
    const auto index = static_cast<std::size_t>(bar);
    if (page == Page::Mixer) {
        // Lit from the bottom.
        const geometry::MixerMeterBar& b = geometry::MixerMeterBars()[index];
        // In a bar 96 high with 24 lit, the unlit picture takes the top 72 rows and the lit one
        // the bottom 24. At either extreme one piece is empty.
        return {piece(b.unlit, whole.adjusted(0, 0, 0, -h)),
                piece(b.lit, whole.adjusted(0, whole.height() - h, 0, 0))};
    }
    // Lit from the left; a full bar shows a picture of its own.
    const geometry::MeterBar& b =
        geometry::RoutingMeterBars(geometry::LayoutForCardKind(cardKind))[index];
    if (h == b.length)
        return {piece(b.full, whole), BarPiece{}};
    // With 30 of 100 lit, columns 0 to 29 are lit and 30 to 99 unlit; h - width is negative and
    // pulls the right edge in.
    return {piece(b.unlit, whole.adjusted(h, 0, 0, 0)),
            piece(b.lit, whole.adjusted(0, 0, h - whole.width(), 0))};
}

// The Mixer strip is measured up from the bottom: going from 24 to 40 lit, or back, gives 16 rows
// starting 40 above the lower edge.
QRect LevelMeters::BarChange(Page page, int cardKind, int bar, int fromLit, int toLit)
{
    const QRect whole = BarRect(page, cardKind, bar);
    if (fromLit == toLit)
        return {};
    const int low = std::min(fromLit, toLit);
    const int high = std::max(fromLit, toLit);
    if (page == Page::Mixer)
        return {whole.x(), whole.y() + whole.height() - high, whole.width(), high - low};
    // Reaching or leaving full length swaps the picture of the entire bar, so the strip between
    // the two lengths would not be enough.
    if (high == whole.width())
        return whole;
    return {whole.x() + low, whole.y(), high - low, whole.height()};
}

// Returns a bitmap id for each lamp whose value changed since the last call, and 0 for one that
// needs no drawing. The new value is recorded at once, so the caller must draw what it gets: a
// second call with the same values returns zeros.
std::array<int, 2> LevelMeters::TakeLampPictures(int cardKind)
{
    std::array<int, 2> pictures{};
    if (cardKind != 6)
        return pictures;
    for (std::size_t lamp = 0; lamp < pictures.size(); ++lamp) {
        const int side = geometry::ActivityLamps()[lamp].side;
        const int32_t value = values_[ValueIndex(kLampPair, side)];
        // Results are ordered by lamp, but the remembered values by side, so the two indexes may
        // differ.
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

// Not const, unlike the Mixer painter, because drawing the lamps updates lampShown_. Bars are
// redrawn on each call, lamps only after a change.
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
