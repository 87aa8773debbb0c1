/*
 * Tracks which painted part of the page area has the keyboard focus, as an id looked up in a
 * freshly built part list on each use. Step() and Enter() serve Tab, Key() serves the other keys,
 * and all of them change the part through FocusOn(), which shows the mark, repaints and announces.
 * Since the lists are rebuilt, an id may no longer match a part, and each lookup handles that.
 */
#include "app/PageFocus.h"

#include "app/HeaderBar.h"
#include "app/PanelPages.h"
#include "controls/ControlAccessibility.h"
#include "controls/FocusMark.h"
#include "resources/CommandIds.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace app {

PageFocus::PageFocus(Context context) : ctx_(std::move(context)) {}

std::vector<controls::FocusPart> PageFocus::PageParts(bool described) const
{
    if (ctx_.currentPage == page::Wirefield && ctx_.pages.routing)
        return ctx_.pages.routing->Keys().Parts(described);
    return {};
}

std::vector<controls::FocusPart> PageFocus::Parts(bool described) const
{
    std::vector<controls::FocusPart> parts = ctx_.header.FocusParts();
    std::vector<controls::FocusPart> page = PageParts(described);
    parts.insert(parts.end(), std::make_move_iterator(page.begin()),
                 std::make_move_iterator(page.end()));
    return parts;
}

std::vector<controls::FocusPart> PageFocus::Reachable() const
{
    std::vector<controls::FocusPart> parts = Parts();
    std::erase_if(parts, [](const controls::FocusPart& part) { return !part.enabled; });
    return parts;
}

void PageFocus::FocusOn(int id)
{
    // Focusing the same part again brings the mark back without a second announcement.
    const bool moved = id != focused_;
    focused_ = id;
    markShown_ = true;
    ctx_.pageArea.update();
    if (moved)
        AnnounceFocus();
}

void PageFocus::AnnounceFocus()
{
    // Three quick steps queue one call, which announces the part focused when it runs.
    if (announcing_)
        return;
    announcing_ = true;
    // After the event loop's turn: Qt tells of the page area's own focus
    // after its focus-in, and the part's must come last.
    QMetaObject::invokeMethod(
        &ctx_.pageArea,
        [this] {
            announcing_ = false;
            // The focus may have left between the queueing and this call.
            if (!ctx_.pageArea.hasFocus())
                return;
            // The index must count disabled parts, as the accessible list does: with the second of
            // four parts disabled, the third is index 2 here but would be 1 in Reachable().
            const std::vector<controls::FocusPart> parts = Parts();
            const auto part = std::ranges::find(parts, focused_, &controls::FocusPart::id);
            if (part != parts.end())
                controls::PartOwnerAccessible::AnnounceFocus(
                    ctx_.pageArea, static_cast<int>(part - parts.begin()));
        },
        Qt::QueuedConnection);
}

bool PageFocus::Step(bool next)
{
    Leave();
    const std::vector<controls::FocusPart> parts = Reachable();
    if (parts.empty())
        return false;
    const auto at = std::ranges::find(parts, focused_, &controls::FocusPart::id);
    // No part focused yet, or the focused one is gone or disabled: start from the end that Tab or
    // Backtab enters by.
    if (at == parts.end()) {
        FocusOn(next ? parts.front().id : parts.back().id);
        return true;
    }
    // focused_ stays as it is; PageArea then tries the child widgets and calls Enter() if the
    // focus comes back round.
    if (next ? at + 1 == parts.end() : at == parts.begin())
        return false;
    FocusOn(next ? (at + 1)->id : (at - 1)->id);
    return true;
}

void PageFocus::Enter(bool next)
{
    const std::vector<controls::FocusPart> parts = Reachable();
    if (parts.empty())
        return;
    FocusOn(next ? parts.front().id : parts.back().id);
    // FocusOn() is silent when the id is unchanged, as when the focus returns to the part it left,
    // so the announcement is asked for here too. If FocusOn() already queued one, announcing_
    // drops this.
    AnnounceFocus();
}

bool PageFocus::Key(const QKeyEvent& event)
{
    const int key = event.key();
    const std::vector<controls::FocusPart> page = PageParts();
    const bool onPagePart = std::ranges::any_of(
        page, [this](const controls::FocusPart& part) { return part.id == focused_; });
    // A match also proves that pages.routing is set, as PageParts() is empty otherwise.
    if (onPagePart) {
        // The page's handler moves a copy, so FocusOn() can still compare the new id with
        // focused_.
        int focused = focused_;
        if (!ctx_.pages.routing->Keys().Key(key, focused))
            return false;
        // An arrow key shows the mark even when the focus could not move.
        if (!controls::ArrowDirection(key).isNull() || focused != focused_)
            FocusOn(focused);
        return true;
    }
    const std::vector<controls::FocusPart> parts = Reachable();
    const auto part = std::ranges::find(parts, focused_, &controls::FocusPart::id);
    if (part == parts.end())
        return false;
    if (const QPoint direction = controls::ArrowDirection(key); !direction.isNull()) {
        // Every enabled part is a candidate, so an arrow can go from the header into the page.
        std::vector<int> candidates;
        for (const controls::FocusPart& each : parts)
            candidates.push_back(each.id);
        if (const std::optional<int> next =
                controls::NearestPart(parts, focused_, direction, candidates))
            FocusOn(*next);
        else
            FocusOn(focused_);
        return true;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The part belongs to the local list, so it outlives a press that changes the page.
        part->press();
        return true;
    }
    return false;
}

void PageFocus::HideMark()
{
    if (!markShown_)
        return;
    // Only the mark goes; focused_ is kept, so a later Tab continues from there.
    markShown_ = false;
    ctx_.pageArea.update();
}

void PageFocus::Leave()
{
    if (ctx_.pages.routing)
        ctx_.pages.routing->Keys().Cancel();
}

QRect PageFocus::FocusedRect() const
{
    // A disabled part is not found here, so it yields the empty rectangle and Mark() draws
    // nothing.
    const std::vector<controls::FocusPart> parts = Reachable();
    const auto part = std::ranges::find(parts, focused_, &controls::FocusPart::id);
    return part != parts.end() ? part->rect : QRect();
}

QRect PageFocus::Mark() const
{
    if (!markShown_ || !ctx_.pageArea.hasFocus())
        return {};
    const QRect part = FocusedRect();
    return part.isEmpty() ? QRect() : controls::FocusMarkBounds(part);
}

} // namespace app
