#pragma once

#include "controls/BitmapHelpers.h"

#include <QRect>
#include <QRegion>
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

    void PaintMixerMeters(QPainter& surface, int cardKind) const;
    // The routing page's bars and the activity lamps that show.
    void PaintRoutingMeters(QPainter& surface, int cardKind) const;

    // The same bar by bar. A bar covers its rectangle whole.
    enum class Page
    {
        Mixer,
        Routing,
    };
    static int BarCount(Page page, int cardKind);
    static QRect BarRect(Page page, int cardKind, int bar);
    int BarLit(Page page, int cardKind, int bar) const;
    void PaintBar(QPainter& surface, Page page, int cardKind, int bar) const;

    // A refresh tick's values: where the page's bars and lamps now look
    // different from those of the values before (every bar and every lamp
    // that shows when there were none), the rectangles a tick repaints.
    QRegion Update(const Values& values, bool fromPeakMeter2, Page page, int cardKind);

    // The pictures the two activity lamps (card kind 6) show, 0 for a lamp
    // that shows none yet: a lamp changes its picture only when its value
    // differs from the one it last showed (both start at 0).
    std::array<int, 2> LampPictures(int cardKind) const;
    static QRect LampRect(int lamp);

private:
    Values values_{};
    bool fromPeakMeter2_ = false;
    bool hasValues_ = false;
    std::array<int32_t, 2> lampShown_{}; // the values the two lamps last showed
    std::array<int, 2> lampPictures_{};
};

} // namespace mixer
