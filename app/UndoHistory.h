#pragma once

#include "mixer/MixerSnapshot.h"
#include "platform/StepRecorder.h"
#include "routing/RoutingSnapshot.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

namespace card {
struct CardContext;
}
namespace mixer {
class MixerModel;
}
namespace routing {
class RouteEditor;
class RoutingModel;
} // namespace routing

namespace app {

// The panel's one undo history. Each step is a change a user made (through
// the pages, the menus or qlnmsg's requests) with the card it was made on
// and what it changed as it was before and after: the routing and boxes,
// the mixer and its solo bookkeeping, the selected preset. Undo and redo
// select the step's card first, as its card button does, and bring the
// models and the card to the snapshot. It lasts while the panel runs.
class UndoHistory : public platform::StepRecorder
{
public:
    static constexpr std::size_t kCapacity = 100; // the oldest step goes beyond

    struct Context
    {
        card::CardContext& cards;
        routing::RoutingModel& routing;
        // Probes the clock an undone link needs, refused as the gesture is.
        routing::RouteEditor& editor;
        mixer::MixerModel& mixer;
        int& selectedPreset;
        // The card button's path (PanelWindow::SelectCard).
        std::function<void(int card)> selectCard;
        // The page shows what was brought back (menus, preset buttons, paint).
        std::function<void()> showRestored;
    };

    explicit UndoHistory(Context context);

    void BeginStep(int parts, int run) override;
    void EndStep(bool refused) override;

    // False when there is nothing to undo (or redo), a change is still being
    // made, or the card refused the clock the step needs; a refused step stays.
    bool Undo();
    bool Redo();
    std::size_t UndoCount() const { return done_; }
    std::size_t RedoCount() const { return steps_.size() - done_; }

private:
    struct State
    {
        std::optional<routing::RoutingSnapshot> routing;
        std::optional<mixer::MixerSnapshot> mixer;
        int selectedPreset = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    struct Step
    {
        int card = 0;
        int parts = 0;
        int run = 0;
        State before;
        State after;
    };

    // Adds the parts not yet captured to the open step's before-state.
    void Capture(int parts);
    State Take(int parts) const;
    bool Bring(const Step& step, const State& state);

    Context ctx_;
    std::deque<Step> steps_;
    std::size_t done_ = 0; // steps_[0 .. done_) are undone newest first
    // The last step may take in the next change of its run.
    bool runOpen_ = false;
    bool restoring_ = false;
    int depth_ = 0;
    Step open_;
    bool refused_ = false;
};

} // namespace app
