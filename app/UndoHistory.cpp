/*
 * Records each change as a step holding the touched cards' states before and after it, and plays
 * those states back for undo and redo. BeginStep and EndStep bracket a change and may nest: the
 * outermost pair opens and closes the step, and CardBefore and CardAfter add further cards in
 * between. Undo and Redo move done_, the border between steps to undo and steps to redo, only
 * after Bring has succeeded. While BringCard puts a state back, the recording calls return at
 * once, so the restore makes no step of its own.
 */
#include "app/UndoHistory.h"

#include "app/PanelPages.h"
#include "card/CardContext.h"
#include "mixer/MixerModel.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"
#include "settings/ProfileKeys.h"

#include <algorithm>

namespace app {

namespace part = platform::steppart;

namespace {

// What a change over several cards records of each card; the rest belongs
// to the panel or to the card the step was made on.
constexpr int kEveryCardParts = part::Routing | part::Hardware | part::Solos;

// Parts not taken this time are empty in from and must not wipe what into already holds.
template <typename T> void TakeOver(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

} // namespace

UndoHistory::UndoHistory(Context context) : ctx_(std::move(context)) {}

UndoHistory::State UndoHistory::Take(int card, int parts, bool ownCard) const
{
    State state;
    const int taken = ownCard ? parts : parts & kEveryCardParts;
    if (taken & part::Routing)
        state.routing = ctx_.routing.Take(card);
    if (taken & part::Mixer) {
        state.mixer = ctx_.mixer.Take();
        state.selectedPreset = ctx_.selectedPreset;
    }
    // Without a mixer page the part stays empty, and BringCard then skips it.
    if ((taken & part::Sources) && ctx_.pages.mixer)
        state.sources = ctx_.pages.mixer->Sources().Take();
    if ((taken & part::Speakers) && ctx_.pages.mixer)
        state.speakers = ctx_.pages.mixer->Speakers().Take();
    if ((taken & part::Hardware) && ctx_.pages.hardware)
        state.hardware = ctx_.pages.hardware->Settings().Take(card);
    if (taken & part::LineColours)
        state.lineColours = settings::profile::ReadLineColors(ctx_.profile);
    if (taken & part::Solos)
        state.solos = ctx_.mixer.TakeSavedSolos(card);
    if (taken & part::MapperPort)
        state.mapperPort = ctx_.routing.mapperPort;
    return state;
}

void UndoHistory::Capture(int parts)
{
    // Only bits not recorded yet count: with open_.parts 1 and parts 3, added is 2. A part
    // captured earlier keeps its first snapshot, the state before the whole step.
    const int added = parts & ~open_.parts;
    if (added == 0)
        return;
    const State taken = Take(open_.card, added, true);
    State& before = open_.cards.front().before;
    TakeOver(before.routing, taken.routing);
    // selectedPreset is not optional, so it travels with the mixer snapshot; copied without it, a
    // default 0 would replace the recorded preset.
    if (taken.mixer) {
        before.mixer = taken.mixer;
        before.selectedPreset = taken.selectedPreset;
    }
    TakeOver(before.sources, taken.sources);
    TakeOver(before.speakers, taken.speakers);
    TakeOver(before.hardware, taken.hardware);
    TakeOver(before.lineColours, taken.lineColours);
    TakeOver(before.solos, taken.solos);
    TakeOver(before.mapperPort, taken.mapperPort);
    open_.parts |= added;
}

UndoHistory::CardStates* UndoHistory::OpenCard(int card)
{
    const auto found = std::ranges::find(open_.cards, card, &CardStates::card);
    return found == open_.cards.end() ? nullptr : &*found;
}

void UndoHistory::BeginStep(int parts, int run)
{
    if (restoring_)
        return;
    // Only the outermost call opens a step and sets its run; a nested one just adds its parts
    // through Capture.
    if (depth_++ == 0) {
        const int card = ctx_.cards.currentCard;
        open_ = Step{card, card, 0, run, {CardStates{card, {}, {}}}};
        refused_ = false;
        // The next key of a run starts where the run's step ended: the card
        // is not read again for it (a key held down repeats many times).
        if (ContinuesRun(card, run, parts)) {
            // ContinuesRun has checked that after holds a value. With parts set here as well,
            // Capture finds nothing to add and takes no snapshot.
            open_.cards.front().before = *steps_.back().cards.front().after;
            open_.parts = parts;
        }
    }
    Capture(parts);
}

void UndoHistory::CardBefore(int card)
{
    // The first snapshot of a card stands, so repeated calls are harmless; the step's own card has
    // been in the list since BeginStep.
    if (restoring_ || depth_ == 0 || OpenCard(card))
        return;
    open_.cards.push_back({card, Take(card, open_.parts, false), {}});
}

void UndoHistory::CardAfter(int card)
{
    if (restoring_ || depth_ == 0)
        return;
    // A later call replaces the earlier result. EndStep takes the after state itself for cards
    // that got none here.
    if (CardStates* states = OpenCard(card))
        states->after = Take(card, open_.parts, card == open_.card);
}

bool UndoHistory::ContinuesRun(int card, int run, int parts) const
{
    // Run 0 never joins a step. When done_ differs from the size, steps have been undone, and the
    // last one no longer describes the present state.
    if (!runOpen_ || run == 0 || done_ == 0 || done_ != steps_.size())
        return false;
    const Step& last = steps_.back();
    return last.run == run && last.parts == parts && last.endCard == card &&
           last.cards.size() == 1 && last.cards.front().card == card &&
           last.cards.front().after.has_value();
}

void UndoHistory::EndStep(bool refused)
{
    if (restoring_)
        return;
    // A refusal at any depth sticks and drops the whole step once the outermost call ends.
    refused_ = refused_ || refused;
    if (--depth_ > 0)
        return;
    for (CardStates& states : open_.cards)
        if (!states.after)
            states.after = Take(states.card, open_.parts, states.card == open_.card);
    open_.endCard = ctx_.cards.currentCard;
    // A card the change left as it was is not brought back; a refused
    // change, or one that left everything as it was, is no step.
    std::erase_if(open_.cards,
                  [](const CardStates& states) { return states.after == states.before; });
    // With no changed card left, the step still counts if the current card is another one than at
    // its start.
    if (refused_ || (open_.cards.empty() && open_.endCard == open_.card))
        return;
    const auto oneCard = [](const Step& step, int card) {
        return step.cards.size() == 1 && step.cards.front().card == card && step.endCard == card;
    };
    const bool sameRun =
        oneCard(open_, open_.card) && ContinuesRun(open_.card, open_.run, open_.parts);
    // Only the after state moves on: keys taking a value from 5 to 6, 7 and 8 leave one step, with
    // 5 before and 8 after.
    if (sameRun) {
        steps_.back().cards.front().after = open_.cards.front().after;
        return;
    }
    // A new change discards what could be redone: with 5 steps and done_ at 3, steps_[3] and
    // steps_[4] go.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(open_);
    // Steps come in one at a time, so a single pop keeps the limit. done_ is set after it, as the
    // pop shifts the indices.
    if (steps_.size() > kCapacity)
        steps_.pop_front();
    done_ = steps_.size();
    runOpen_ = true;
}

bool UndoHistory::Undo()
{
    if (depth_ > 0 || done_ == 0)
        return false;
    if (!Bring(steps_[done_ - 1], false))
        return false;
    --done_;
    return true;
}

bool UndoHistory::Redo()
{
    if (depth_ > 0 || done_ == steps_.size())
        return false;
    if (!Bring(steps_[done_], true))
        return false;
    ++done_;
    return true;
}

bool UndoHistory::Bring(const Step& step, bool toAfter)
{
    // Undo and redo end the run, so its next key opens a step of its own.
    runOpen_ = false;
    // The card the step ends on is brought back last, so no other selection follows it.
    const int end = toAfter ? step.endCard : step.card;
    std::vector<const CardStates*> order;
    for (const CardStates& states : step.cards)
        order.push_back(&states);
    // std::stable_partition, not the ranges form: clang's libstdc++ ranges
    // reject the subrange it returns.
    std::stable_partition(order.begin(), order.end(),
                          [end](const CardStates* states) { return states->card != end; });
    for (const CardStates* states : order) {
        if (states->card != ctx_.cards.currentCard)
            ctx_.selectCard(states->card);
        if (!BringCard(toAfter ? *states->after : states->before)) {
            // Shown on failure too, since cards earlier in the order may have been brought back
            // already.
            ctx_.showRestored();
            return false;
        }
    }
    // Needed when the end card is not among the step's cards, as in a step that only changed the
    // selection.
    if (end != ctx_.cards.currentCard)
        ctx_.selectCard(end);
    ctx_.showRestored();
    return true;
}

bool UndoHistory::BringCard(const State& state)
{
    if (state.routing) {
        // A link that needs another clock probes it, as the gesture did.
        const bool needsSpdif = state.routing->NeedsSpdifClock();
        // The probe runs only if the snapshot and the present routing differ in their need. It
        // comes before the restores, so a refusal leaves this card's state unrestored.
        if (needsSpdif != ctx_.routing.Take(state.routing->card).NeedsSpdifClock() &&
            !ctx_.editor.ProbeClockSwitch(needsSpdif ? 3 : 1))
            return false;
    }
    restoring_ = true;
    // The clock comes first: a card that keeps it takes nothing else.
    const bool clockTaken = !state.hardware || !ctx_.pages.hardware ||
                            ctx_.pages.hardware->Settings().Restore(*state.hardware);
    if (clockTaken) {
        if (state.routing)
            ctx_.routing.Restore(*state.routing);
        if (state.mixer) {
            ctx_.mixer.Restore(*state.mixer);
            ctx_.selectedPreset = state.selectedPreset;
        }
        if (state.solos)
            ctx_.mixer.RestoreSavedSolos(*state.solos);
        if (state.sources && ctx_.pages.mixer)
            ctx_.pages.mixer->Sources().Restore(*state.sources);
        if (state.speakers && ctx_.pages.mixer)
            ctx_.pages.mixer->Speakers().Restore(*state.speakers);
        // The profile and the colours in use are separate copies, so both are set to keep them
        // alike.
        if (state.lineColours) {
            settings::profile::WriteLineColors(ctx_.profile, *state.lineColours);
            ctx_.lineColors = *state.lineColours;
        }
        if (state.mapperPort)
            ctx_.routing.mapperPort = *state.mapperPort;
    }
    restoring_ = false;
    return clockTaken;
}

} // namespace app
