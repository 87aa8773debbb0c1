#pragma once

#include "controls/BitmapHelpers.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace mixer {

// The level meters of the mixer and routing pages. Each refresh tick reads
// the card's meters once and hands them here; the page area is then updated
// only in the meters' rectangles, whose painting draws the bars from the
// values kept here (no peak hold, no decay).
class LevelMeters
{
public:
    using Values = std::array<int32_t, 24>; // (left, right) per channel number 0..11

    // Values from _GetPeakMeter (dB, -48..0) or _GetPeakMeter2 (0..255).
    void SetValues(const Values& values, bool fromPeakMeter2);
    // Nothing to draw (meters off, or a read that failed).
    void Clear();
    bool HasValues() const { return hasValues_; }

    // The lit length of a bar of length pixels.
    static int LitLength(int32_t value, bool fromPeakMeter2, int length);

    // Where the bars are, for updating only them.
    static std::vector<QRect> MixerMeterRects(int cardKind);
    std::vector<QRect> RoutingMeterRects(int cardKind) const; // includes the activity lamps

    void PaintMixerMeters(QPainter& surface, const controls::LogicalPalette* palette, int cardKind) const;
    // Draws the routing page's bars and those activity lamps whose value changed.
    void PaintRoutingMeters(QPainter& surface, const controls::LogicalPalette* palette, int cardKind);

    // The same bar by bar, for a surface that keeps its bars between paints
    // and draws again only those whose lit length changed. A bar covers its
    // rectangle whole.
    enum class Page
    {
        Mixer,
        Routing,
    };
    static int BarCount(Page page, int cardKind);
    static QRect BarRect(Page page, int cardKind, int bar);
    int BarLit(Page page, int cardKind, int bar) const;
    void PaintBar(QPainter& surface, const controls::LogicalPalette* palette, Page page, int cardKind,
                  int bar) const;
    // Only part of the bar (a rectangle within it), as the whole bar shows it.
    void PaintBar(QPainter& surface, const controls::LogicalPalette* palette, Page page,
                  int cardKind, int bar, const QRect& part) const;
    // What that paint copies: each piece, where its dest is not empty, is
    // the part of a bitmap from source (its lower-left origin, as
    // controls::DrawBitmapResource counts) at dest's size.
    struct BarPiece
    {
        int picture = 0;
        QRect dest;
        QPoint source;
    };
    std::array<BarPiece, 2> BarPieces(Page page, int cardKind, int bar, const QRect& part) const;
    // Where a bar lit fromLit long differs from one lit toLit long: the rows
    // (the routing page's columns) between the two, or the whole bar when a
    // routing bar becomes full or stops being full (its full picture differs
    // from the lit one); empty when they are equal.
    static QRect BarChange(Page page, int cardKind, int bar, int fromLit, int toLit);
    // The pictures the two activity lamps (card kind 6) show at this paint, 0
    // for a lamp not drawn: a lamp is drawn only when its value differs from
    // the one it last showed, which taking the pictures records.
    std::array<int, 2> TakeLampPictures(int cardKind);
    static QRect LampRect(int lamp);

private:
    Values values_{};
    bool fromPeakMeter2_ = false;
    bool hasValues_ = false;
    std::array<int32_t, 2> lampShown_{}; // the values the two lamps last showed
};

} // namespace mixer
