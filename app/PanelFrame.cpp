/*
 * Keeps an off-screen frame in step with the stacked layers by comparing them with a record of
 * what it last showed. Paint first puts the page picture back where something left or changed and
 * notes those rectangles in dirty_, then goes through the layers bottom up, drawing again those
 * that differ or touch a noted rectangle. The record is renewed in the same call, each part only
 * after the comparisons that need its old value. PaintMeters skips everything but the meters, so
 * it relies on MetersCover having accepted the same area and meters just before.
 */
#include "app/PanelFrame.h"

#include "controls/BitmapHelpers.h"
#include "controls/FocusMark.h"
#include "routing/RoutingPage.h"

#include <QPainter>
#include <algorithm>

namespace app {
namespace {

using mixer::LevelMeters;

// An undrawn button yields a null rectangle, which Restore skips and which intersects nothing in
// Dirty.
QRect Extent(const HeaderPicture& button)
{
    return button.picture != 0 ? QRect(button.at, controls::BitmapResourceSize(button.picture))
                               : QRect();
}

} // namespace

bool PanelFrame::SameRubber(const routing::RoutingPage* rubber) const
{
    // No rubber matches a frame without curves whose line has equal ends, the state Paint records
    // when there is none.
    if (rubber == nullptr)
        return shownLineStart_ == shownLineEnd_ && shownCurves_.empty();
    const auto& curves = rubber->curveList.Items();
    // The four-iterator form also compares the lengths, so an added or removed curve counts as a
    // difference.
    return rubber->rubberStart == shownLineStart_ && rubber->rubberEnd == shownLineEnd_ &&
           std::equal(curves.begin(), curves.end(), shownCurves_.begin(), shownCurves_.end(),
                      [](const routing::CurveItem& a, const ShownCurve& b) {
                          return ShownCurve{a.start, a.end, a.visible} == b;
                      });
}

// The copy and the entry in dirty_ belong together: the copy wipes every layer above the picture
// in rect, and the entry is what gets them drawn again.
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
    // The picture is compared by address, so another image object forces a full copy even when its
    // size and generation match.
    const bool samePicture = frame_.size() == picture.size() &&
                             frame_.devicePixelRatio() == picture.devicePixelRatio() &&
                             shownPicture_ == &picture;
    // The picture's next generation, with the places where it changed.
    const bool stepped = samePicture && layers.pictureChanges != nullptr &&
                         layers.pictureGeneration == shownGeneration_ + 1;
    // With generation 7 shown and a change list given, 7 copies nothing, 8 copies only the listed
    // places, and 9 copies the whole page, because the list covers a single step.
    const bool full = !samePicture || (shownGeneration_ != layers.pictureGeneration && !stepped);
    // The new image's pixels are uninitialised; a size change also makes full true, so the page
    // copy below fills them all.
    if (frame_.size() != picture.size())
        frame_ = QImage(picture.size(), QImage::Format_RGB32);
    // Set before the page size is taken: 1600 by 1200 pixels at ratio 2 make a page of 800 by 600.
    frame_.setDevicePixelRatio(picture.devicePixelRatio());
    dirty_.clear();
    const QRect page(QPoint(0, 0), frame_.deviceIndependentSize().toSize());
    // True only for bars already in the frame that must go; meters that newly appear are handled
    // by the shownMeters_ test further down.
    const bool metersMoved =
        shownMeters_ && (layers.meters == nullptr || layers.meterPage != shownMeterPage_ ||
                         layers.cardKind != shownCardKind_);
    {
        QPainter frame(&frame_);
        if (full) {
            controls::CopyPictureRect(frame, picture, page);
            // Marking the whole page makes Dirty true for everything on it, so the layers above
            // need no full-redraw case of their own.
            dirty_.push_back(page);
        } else {
            // Wherever something no longer shows, or the picture changed, the
            // page's picture comes back.
            if (stepped)
                for (const QRect& rect : *layers.pictureChanges)
                    Restore(frame, picture, rect);
            if (!SameRubber(layers.rubber)) {
                // The old bounds come from the record, as the page's own points have already moved
                // on.
                Restore(frame, picture, shownRubber_);
                if (layers.rubber)
                    dirty_.push_back(layers.rubber->RubberBounds());
            }
            if (metersMoved) {
                for (int bar = 0; bar < static_cast<int>(shownLit_.size()); ++bar)
                    Restore(frame, picture,
                            LevelMeters::BarRect(shownMeterPage_, shownCardKind_, bar));
                for (int lamp = 0; lamp < 2; ++lamp)
                    if (shownLamps_[static_cast<std::size_t>(lamp)] != 0)
                        Restore(frame, picture, LevelMeters::LampRect(lamp));
            }
            for (std::size_t i = 0; i < layers.header.size(); ++i)
                if (layers.header[i] != shownHeader_[i])
                    Restore(frame, picture, Extent(shownHeader_[i]));
            // The mark is drawn over what lies below it, so wherever it left or
            // something below it is drawn again, the picture comes back under
            // all of it first.
            if (layers.focusMark != shownFocusMark_)
                Restore(frame, picture, shownFocusMark_ & page);
            // Meter bars change at every tick and are drawn whole: where one
            // lies under the mark, the mark is drawn again over it each time.
            const auto underBars = [&layers] {
                if (layers.meters == nullptr)
                    return false;
                for (int bar = 0; bar < LevelMeters::BarCount(layers.meterPage, layers.cardKind);
                     ++bar)
                    if (LevelMeters::BarRect(layers.meterPage, layers.cardKind, bar)
                            .intersects(layers.focusMark))
                        return true;
                return false;
            };
            // Stands after the other restores so that Dirty sees all the places they added.
            if (!layers.focusMark.isEmpty() &&
                (layers.focusMark != shownFocusMark_ || Dirty(layers.focusMark) || underBars()))
                Restore(frame, picture, layers.focusMark & page);
        }

        // The rubber lies over the whole page picture: drawn again wherever
        // the picture came back, and what lies over it is drawn again after.
        if (!dirty_.empty() && layers.rubber) {
            layers.rubber->PaintRubber(frame);
            // The rubber may also have crossed bars or buttons outside the restored places, so its
            // bounds are noted for the layers above.
            dirty_.push_back(layers.rubber->RubberBounds());
        }

        if (metersMoved || !shownMeters_) {
            // DrawMeters fills the emptied list with -1, which stands for a bar not drawn.
            shownLit_.clear();
            shownLamps_ = {};
        }
        // DrawMeters takes the page and card kind from these fields, so they change before it
        // runs, but after the restores that needed the old layout.
        shownMeters_ = layers.meters != nullptr;
        shownMeterPage_ = layers.meterPage;
        shownCardKind_ = layers.cardKind;
        if (layers.meters)
            DrawMeters(frame, *layers.meters);

        for (std::size_t i = 0; i < layers.header.size(); ++i) {
            const HeaderPicture& button = layers.header[i];
            if (button.picture != 0 &&
                (button != shownHeader_[i] || (!dirty_.empty() && Dirty(Extent(button)))))
                controls::DrawBitmapAt(frame, button.picture, button.at.x(), button.at.y());
        }

        // A mark whose place stayed untouched is still in the frame and is left alone.
        if (!layers.focusMark.isEmpty() && Dirty(layers.focusMark))
            controls::DrawFocusMark(frame, layers.focusMark);
    }

    // Kept only for the address comparison, never dereferenced.
    shownPicture_ = &picture;
    shownGeneration_ = layers.pictureGeneration;
    if (layers.rubber) {
        // Copied by value, since the page goes on changing its line and curves between paints.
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
    shownHeader_ = layers.header;
    shownFocusMark_ = layers.focusMark;

    // The painter on frame_ has ended with its scope, so the finished image can be read.
    controls::CopyPictureArea(target, frame_, area);
}

void PanelFrame::DrawMeters(QPainter& frame, const LevelMeters& meters)
{
    // Bars and lamps cover their rectangles whole.
    const int bars = LevelMeters::BarCount(shownMeterPage_, shownCardKind_);
    // Only added entries get -1; existing ones keep the lit length last drawn.
    shownLit_.resize(static_cast<std::size_t>(bars), -1);
    for (int bar = 0; bar < bars; ++bar) {
        const int lit = meters.BarLit(shownMeterPage_, shownCardKind_, bar);
        int& shown = shownLit_[static_cast<std::size_t>(bar)];
        // With 12 shown, a bar at 12 is skipped unless its place is dirty, while one at 13 is
        // drawn whole.
        if (lit != shown || Dirty(LevelMeters::BarRect(shownMeterPage_, shownCardKind_, bar)))
            meters.PaintBar(frame, shownMeterPage_, shownCardKind_, bar);
        shown = lit;
    }
    if (shownMeterPage_ != LevelMeters::Page::Routing)
        return;
    const std::array<int, 2> lamps = meters.LampPictures(shownCardKind_);
    for (int lamp = 0; lamp < 2; ++lamp) {
        const auto i = static_cast<std::size_t>(lamp);
        const QRect rect = LevelMeters::LampRect(lamp);
        if (lamps[i] != 0 && (lamps[i] != shownLamps_[i] || Dirty(rect)))
            controls::DrawBitmapAt(frame, lamps[i], rect.x(), rect.y());
    }
    shownLamps_ = lamps;
}

bool PanelFrame::MetersCover(const QRegion& area, const LevelMeters& meters, LevelMeters::Page page,
                             int cardKind) const
{
    // The frame must already hold these meters in this layout, as PaintMeters restores nothing
    // beneath them.
    if (!shownMeters_ || shownMeterPage_ != page || shownCardKind_ != cardKind || frame_.isNull())
        return false;
    // The bars are drawn whole, and would cover the mark.
    if (area.intersects(shownFocusMark_))
        return false;
    QRegion covered;
    for (int bar = 0; bar < LevelMeters::BarCount(page, cardKind); ++bar)
        covered += LevelMeters::BarRect(page, cardKind, bar);
    if (page == LevelMeters::Page::Routing) {
        const std::array<int, 2> lamps = meters.LampPictures(cardKind);
        for (int lamp = 0; lamp < 2; ++lamp)
            if (lamps[static_cast<std::size_t>(lamp)] != 0)
                covered += LevelMeters::LampRect(lamp);
    }
    // An area made up of two bars passes; one pixel beyond the bars and shown lamps leaves a
    // remainder and calls for a full Paint.
    return (area - covered).isEmpty();
}

void PanelFrame::PaintMeters(QPainter& target, const QRegion& area, const LevelMeters& meters)
{
    // Rectangles left from the last Paint would make unchanged bars look dirty and be drawn again.
    dirty_.clear();
    {
        QPainter frame(&frame_);
        DrawMeters(frame, meters);
    }
    controls::CopyPictureArea(target, frame_, area);
}

} // namespace app
