/*
 * Keeps the panel's page as an image, frame_, together with a record of what that image shows, so
 * that a repaint redraws just what differs. Paint compares the new layers with the shown members,
 * brings the page picture back where something vanished, draws rubber, bars, lamps and header
 * buttons over it in that order, and copies the requested area to the target. For meter ticks
 * there is a shorter way: ShowsMeters tells whether the frame is ready, and DrawMeterChanges then
 * writes the changed pixels straight into it. Both ways must keep shownLit_ and shownLamps_ in
 * step with frame_.
 */
#include "app/PanelFrame.h"

#include "routing/RoutingPage.h"

#include <QPainter>
#include <algorithm>
#include <optional>

namespace app {
namespace {

using mixer::LevelMeters;

// A picture number of 0 means no button and gives an empty rectangle, which Restore ignores and
// which intersects nothing in Dirty.
QRect Extent(const HeaderPicture& button)
{
    return button.picture != 0 ? QRect(button.at, controls::BitmapResourceSize(button.picture))
                               : QRect();
}

} // namespace

bool PanelFrame::SameRubber(const routing::RoutingPage* rubber) const
{
    // No rubber equals a shown state with a line of no length and no curves, which is how Paint
    // records its absence.
    if (rubber == nullptr)
        return shownLineStart_ == shownLineEnd_ && shownCurves_.empty();
    const auto& curves = rubber->curveList.Items();
    // std::equal with both ends given also compares the lengths, so an added or removed curve
    // counts as a change.
    return rubber->rubberStart == shownLineStart_ && rubber->rubberEnd == shownLineEnd_ &&
           std::equal(curves.begin(), curves.end(), shownCurves_.begin(), shownCurves_.end(),
                      [](const routing::CurveItem& a, const ShownCurve& b) {
                          return ShownCurve{a.start, a.end, a.visible} == b;
                      });
}

// Brings back the bare page picture in rect and marks it dirty, so that layers lying there are
// drawn again later in the same Paint.
void PanelFrame::Restore(QPainter& frame, const QImage& picture, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    controls::CopyPictureRect(frame, picture, rect);
    dirty_.push_back(rect);
}

bool PanelFrame::Dirty(const QRect& rect) const
{
    return std::any_of(dirty_.begin(), dirty_.end(),
                       [&rect](const QRect& d) { return d.intersects(rect); });
}

void PanelFrame::Paint(QPainter& target, const QRegion& area, const Layers& layers)
{
    const QImage& picture = *layers.picture;
    // The picture is recognised by its address, so another image of the same size still forces a
    // full copy.
    const bool samePicture = frame_.size() == picture.size() &&
                             frame_.devicePixelRatio() == picture.devicePixelRatio() &&
                             shownPicture_ == &picture;
    // The picture's next generation, with the places where it changed.
    const bool stepped = samePicture && layers.pictureChanges != nullptr &&
                         layers.pictureGeneration == shownGeneration_ + 1;
    // The listed changes cover a single step. With generation 7 shown, 8 with its list restores
    // those rectangles alone, while 9, or 8 without a list, copies the whole picture.
    const bool full = !samePicture || (shownGeneration_ != layers.pictureGeneration && !stepped);
    // A new image starts with undefined pixels, but a differing size also makes full true, so the
    // page copy below fills it.
    if (frame_.size() != picture.size())
        frame_ = QImage(picture.size(), QImage::Format_RGB32);
    frame_.setDevicePixelRatio(picture.devicePixelRatio());
    dirty_.clear();
    // In logical units, like the other rectangles here, whatever the pixel ratio.
    const QRect page(QPoint(0, 0), frame_.deviceIndependentSize().toSize());

    // True when the bars in the frame belong to another page or card kind, or should no longer
    // show; their old rectangles then need the picture back.
    const bool metersMoved =
        shownMeters_ && (layers.meters == nullptr || layers.meterPage != shownMeterPage_ ||
                         layers.cardKind != shownCardKind_);
    // Without meters the count is 0, so the bar loop below never touches the null pointer.
    const int bars = layers.meters ? LevelMeters::BarCount(layers.meterPage, layers.cardKind) : 0;
    {
        // Made only when something is drawn: most ticks draw a few bars or nothing.
        std::optional<QPainter> painter;
        const auto frame = [&]() -> QPainter& {
            if (!painter)
                painter.emplace(&frame_);
            return *painter;
        };
        if (full) {
            controls::CopyPictureRect(frame(), picture, page);
            dirty_.push_back(page);
        } else {
            // Wherever something no longer shows, or the picture changed, the
            // page's picture comes back.
            if (stepped)
                for (const QRect& rect : *layers.pictureChanges)
                    Restore(frame(), picture, rect);
            // The old bounds get the picture back. The new bounds are just marked dirty: that
            // makes the rubber paint below run, and has bars, lamps and buttons there drawn again
            // over it.
            if (!SameRubber(layers.rubber)) {
                Restore(frame(), picture, shownRubber_);
                if (layers.rubber)
                    dirty_.push_back(layers.rubber->RubberBounds());
            }
            if (metersMoved)
                for (int bar = 0; bar < static_cast<int>(shownLit_.size()); ++bar)
                    Restore(frame(), picture,
                            LevelMeters::BarRect(shownMeterPage_, shownCardKind_, bar));
            // Only a lamp that went out needs the picture back; one that changed its picture is
            // simply drawn over.
            for (int lamp = 0; lamp < 2; ++lamp)
                if (shownLamps_[static_cast<std::size_t>(lamp)] != 0 &&
                    layers.lamps[static_cast<std::size_t>(lamp)] == 0)
                    Restore(frame(), picture, LevelMeters::LampRect(lamp));
            // Uses the old button's extent, since the new one may lie elsewhere, be smaller or be
            // absent.
            for (std::size_t i = 0; i < layers.header.size(); ++i)
                if (layers.header[i] != shownHeader_[i])
                    Restore(frame(), picture, Extent(shownHeader_[i]));
        }

        // The rubber lies over the whole page picture: drawn again wherever
        // the picture came back, and what lies over it is drawn again after.
        if (!dirty_.empty() && layers.rubber) {
            layers.rubber->PaintRubber(frame(), layers.palette);
            dirty_.push_back(layers.rubber->RubberBounds());
        }

        // Bars and lamps cover their rectangles whole.
        if (metersMoved || !shownMeters_)
            shownLit_.assign(static_cast<std::size_t>(bars), -1);
        shownLit_.resize(static_cast<std::size_t>(bars), -1);
        for (int bar = 0; bar < bars; ++bar) {
            const int lit = layers.meters->BarLit(layers.meterPage, layers.cardKind, bar);
            int& shown = shownLit_[static_cast<std::size_t>(bar)];
            // A bar that is new or lies on a dirty place is painted whole; otherwise a changed
            // level repaints just the part between the old and the new level, and an unchanged one
            // draws nothing.
            if (shown < 0 || (!dirty_.empty() &&
                              Dirty(LevelMeters::BarRect(layers.meterPage, layers.cardKind, bar))))
                layers.meters->PaintBar(frame(), layers.palette, layers.meterPage, layers.cardKind,
                                        bar);
            else if (lit != shown)
                layers.meters->PaintBar(
                    frame(), layers.palette, layers.meterPage, layers.cardKind, bar,
                    LevelMeters::BarChange(layers.meterPage, layers.cardKind, bar, shown, lit));
            shown = lit;
        }
        for (int lamp = 0; lamp < 2; ++lamp) {
            const int lampPicture = layers.lamps[static_cast<std::size_t>(lamp)];
            const QRect rect = LevelMeters::LampRect(lamp);
            if (lampPicture != 0 &&
                (lampPicture != shownLamps_[static_cast<std::size_t>(lamp)] || Dirty(rect)))
                controls::DrawBitmapAt(frame(), layers.palette, lampPicture, rect.x(), rect.y());
        }
        for (std::size_t i = 0; i < layers.header.size(); ++i) {
            const HeaderPicture& button = layers.header[i];
            if (button.picture != 0 &&
                (button != shownHeader_[i] || (!dirty_.empty() && Dirty(Extent(button)))))
                controls::DrawBitmapAt(frame(), layers.palette, button.picture, button.at.x(),
                                       button.at.y());
        }
    }

    // Recorded only now, as the comparisons above need the previous state. The painter on frame_
    // has ended with its block, before frame_ serves as the source of the copy below.
    shownPicture_ = &picture;
    shownGeneration_ = layers.pictureGeneration;
    if (layers.rubber) {
        shownLineStart_ = layers.rubber->rubberStart;
        shownLineEnd_ = layers.rubber->rubberEnd;
        shownCurves_.clear();
        for (const routing::CurveItem& curve : layers.rubber->curveList.Items())
            shownCurves_.push_back({curve.start, curve.end, curve.visible});
        shownRubber_ = layers.rubber->RubberBounds();
    } else {
        shownLineStart_ = shownLineEnd_ = QPoint();
        shownCurves_.clear();
        shownRubber_ = QRect();
    }
    shownMeters_ = layers.meters != nullptr;
    shownMeterPage_ = layers.meterPage;
    shownCardKind_ = layers.cardKind;
    shownLamps_ = layers.lamps;
    shownHeader_ = layers.header;

    controls::CopyPictureArea(target, frame_, area);
}

// Works out which part of the page the current levels would change, without drawing or updating
// the record. Bars not in the frame count with their whole rectangle, others with the strip
// between the shown and the current level.
QRegion PanelFrame::MeterChanges(const LevelMeters& meters, LevelMeters::Page page,
                                 int cardKind) const
{
    const bool shown = shownMeters_ && shownMeterPage_ == page && shownCardKind_ == cardKind;
    QRegion changes;
    for (int bar = 0; bar < LevelMeters::BarCount(page, cardKind); ++bar) {
        const auto i = static_cast<std::size_t>(bar);
        if (!shown || i >= shownLit_.size() || shownLit_[i] < 0)
            changes += LevelMeters::BarRect(page, cardKind, bar);
        else
            changes += LevelMeters::BarChange(page, cardKind, bar, shownLit_[i],
                                              meters.BarLit(page, cardKind, bar));
    }
    // The lamps are added whether or not they changed, as their new state is not passed in.
    if (page == LevelMeters::Page::Routing && cardKind == 6)
        for (int lamp = 0; lamp < 2; ++lamp)
            changes += LevelMeters::LampRect(lamp);
    return changes;
}

// The precondition for DrawMeterChanges with the same page and kind. The ratio must be 1 because
// that method copies pixels one to one, and no level may be -1 because it takes the difference
// from the shown level.
bool PanelFrame::ShowsMeters(LevelMeters::Page page, int cardKind) const
{
    return shownMeters_ && shownMeterPage_ == page && shownCardKind_ == cardKind &&
           !frame_.isNull() && frame_.devicePixelRatio() == 1.0 &&
           shownLit_.size() == static_cast<std::size_t>(LevelMeters::BarCount(page, cardKind)) &&
           std::none_of(shownLit_.begin(), shownLit_.end(), [](int lit) { return lit < 0; });
}

// Loads each picture once and keeps it, so later ticks need no loading. Use the returned reference
// before the next call, which may add to the list.
const PanelFrame::TickPicture& PanelFrame::TickPictureOf(int number)
{
    const auto kept = std::find_if(tickPictures_.begin(), tickPictures_.end(),
                                   [number](const auto& entry) { return entry.number == number; });
    if (kept != tickPictures_.end())
        return *kept;
    QImage image = controls::LoadBitmapResource(number);
    // The pixels are shared, not moved, when the list grows.
    const controls::ConstRgb32Pixels pixels = controls::PixelsOf(image);
    return tickPictures_.emplace_back(TickPicture{number, std::move(image), pixels});
}

// Updates frame_ without a QPainter and returns the rectangles written, in a list that the next
// call clears. It checks nothing itself: ShowsMeters must be true for this page and kind.
const std::vector<QRect>& PanelFrame::DrawMeterChanges(const LevelMeters& meters,
                                                       LevelMeters::Page page, int cardKind,
                                                       const std::array<int, 2>& lamps)
{
    tickChanges_.clear();
    const controls::Rgb32Pixels frame = controls::WritablePixels(frame_);
    for (int bar = 0; bar < static_cast<int>(shownLit_.size()); ++bar) {
        int& shown = shownLit_[static_cast<std::size_t>(bar)];
        const int lit = meters.BarLit(page, cardKind, bar);
        if (lit == shown)
            continue;
        const QRect change = LevelMeters::BarChange(page, cardKind, bar, shown, lit);
        // A changed strip can take pixels from several pictures; each piece names its picture, its
        // place in the frame and where to read from.
        for (const LevelMeters::BarPiece& piece : meters.BarPieces(page, cardKind, bar, change))
            if (!piece.dest.isEmpty())
                controls::CopyBitmapPart(frame, piece.dest, TickPictureOf(piece.picture).pixels,
                                         piece.source);
        tickChanges_.push_back(change);
        // Keeps the record in step, so the next Paint finds this bar already up to date.
        shown = lit;
    }
    for (int lamp = 0; lamp < 2; ++lamp) {
        const int picture = lamps[static_cast<std::size_t>(lamp)];
        // A 0 leaves both the frame and shownLamps_ as they are; a lamp still recorded as shown is
        // then taken away by the next Paint.
        if (picture == 0)
            continue;
        const TickPicture& image = TickPictureOf(picture);
        const QRect rect(LevelMeters::LampRect(lamp).topLeft(), image.image.size());
        // A lamp with a picture is copied and reported on each call, even when it has not changed.
        controls::CopyBitmapPart(frame, rect, image.pixels, QPoint(0, 0));
        shownLamps_[static_cast<std::size_t>(lamp)] = picture;
        tickChanges_.push_back(rect);
    }
    return tickChanges_;
}

} // namespace app
