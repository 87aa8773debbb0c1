#include "app/UndoHistory.h"

#include "card/CardContext.h"
#include "mixer/MixerModel.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"

namespace app {

namespace part = platform::steppart;

UndoHistory::UndoHistory(Context context) : ctx_(std::move(context)) {}

UndoHistory::State UndoHistory::Take(int parts) const
{
    State state;
    const int card = ctx_.cards.currentCard;
    if (parts & part::Routing)
        state.routing = ctx_.routing.Take(card);
    if (parts & part::Mixer) {
        state.mixer = ctx_.mixer.Take();
        state.selectedPreset = ctx_.selectedPreset;
    }
    return state;
}

void UndoHistory::Capture(int parts)
{
    const int added = parts & ~open_.parts;
    if (added == 0)
        return;
    const State taken = Take(added);
    if (taken.routing)
        open_.before.routing = taken.routing;
    if (taken.mixer) {
        open_.before.mixer = taken.mixer;
        open_.before.selectedPreset = taken.selectedPreset;
    }
    open_.parts |= added;
}

void UndoHistory::BeginStep(int parts, int run)
{
    if (restoring_)
        return;
    if (depth_++ == 0) {
        open_ = Step{ctx_.cards.currentCard, 0, run, {}, {}};
        refused_ = false;
    }
    Capture(parts);
}

void UndoHistory::EndStep(bool refused)
{
    if (restoring_)
        return;
    refused_ = refused_ || refused;
    if (--depth_ > 0)
        return;
    open_.after = Take(open_.parts);
    // A refused change, or one that left everything as it was, is no step.
    if (refused_ || open_.after == open_.before)
        return;
    const bool sameRun = runOpen_ && open_.run != 0 && done_ == steps_.size() && done_ > 0 &&
                         steps_.back().run == open_.run && steps_.back().card == open_.card &&
                         steps_.back().parts == open_.parts;
    if (sameRun) {
        steps_.back().after = open_.after;
        return;
    }
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(open_);
    if (steps_.size() > kCapacity)
        steps_.pop_front();
    done_ = steps_.size();
    runOpen_ = true;
}

bool UndoHistory::Undo()
{
    if (depth_ > 0 || done_ == 0)
        return false;
    const Step& step = steps_[done_ - 1];
    if (!Bring(step, step.before))
        return false;
    --done_;
    return true;
}

bool UndoHistory::Redo()
{
    if (depth_ > 0 || done_ == steps_.size())
        return false;
    const Step& step = steps_[done_];
    if (!Bring(step, step.after))
        return false;
    ++done_;
    return true;
}

bool UndoHistory::Bring(const Step& step, const State& state)
{
    runOpen_ = false;
    if (step.card != ctx_.cards.currentCard)
        ctx_.selectCard(step.card);
    if (state.routing) {
        // A link that needs another clock probes it, as the gesture did.
        const bool needsSpdif = state.routing->NeedsSpdifClock();
        if (needsSpdif != ctx_.routing.Take(step.card).NeedsSpdifClock() &&
            !ctx_.editor.ProbeClockSwitch(needsSpdif ? 3 : 1))
            return false;
    }
    restoring_ = true;
    if (state.routing)
        ctx_.routing.Restore(*state.routing);
    if (state.mixer) {
        ctx_.mixer.Restore(*state.mixer);
        ctx_.selectedPreset = state.selectedPreset;
    }
    restoring_ = false;
    ctx_.showRestored();
    return true;
}

} // namespace app
