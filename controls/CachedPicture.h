#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <utility>

namespace controls {

// A picture kept between paints with the state it was drawn from. State
// holds everything the drawing reads, so the picture is drawn again exactly
// when what it shows differs and an unchanged picture is never a stale one.
// The image is kept too: a redraw of the same size allocates nothing.
template <typename State> class CachedPicture
{
public:
    // Brings the picture up to date: draw(QPainter&, const State&) paints the
    // whole of it from the state alone, in logical pixels of the given ratio.
    template <typename Draw>
    const QImage& Update(const State& state, QSize size, qreal ratio, Draw&& draw)
    {
        const QSize pixels(static_cast<int>(std::lround(size.width() * ratio)),
                           static_cast<int>(std::lround(size.height() * ratio)));
        if (drawn_ && state == state_ && image_.size() == pixels &&
            image_.devicePixelRatio() == ratio)
            return image_;
        if (image_.size() != pixels)
            image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        state_ = state;
        QPainter painter(&image_);
        std::forward<Draw>(draw)(painter, state_);
        drawn_ = true;
        ++generation_;
        return image_;
    }

    const QImage& Image() const { return image_; }
    const State& Shown() const { return state_; }
    // Counts the redraws, so a picture made from this one knows when to follow.
    uint64_t Generation() const { return generation_; }

private:
    QImage image_;
    State state_{};
    bool drawn_ = false;
    uint64_t generation_ = 0;
};

} // namespace controls
