#pragma once

#include "hwsettings/HardwareSettings.h"
#include "mixer/MixerSnapshot.h"
#include "mixer/OutputSources.h"
#include "mixer/SpeakerOutput.h"
#include "platform/StepRecorder.h"
#include "routing/RoutingSnapshot.h"

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace card {
struct CardContext;
}
namespace mixer {
class MixerModel;
}
namespace platform {
class Profile;
}
namespace routing {
class RouteEditor;
class RoutingModel;
} // namespace routing

namespace app {

struct PanelPages;

// The panel's one undo history. Each step is a change a user made (through
// the pages, the menus, the file commands or qlnmsg's requests) with the
// cards it changed and what it changed on each as it was before and after:
// the routing and boxes, the mixer and its solo bookkeeping, the selected
// preset, the source selections, the speaker mode, the hardware values, the
// line colours, the mapper port. Undo and redo select each card of the step
// first, as its card button does, and bring the models and the card to the
// snapshot. It lasts while the panel runs.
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
        // The source choice, the speaker mode and the hardware values live
        // with their pages.
        PanelPages& pages;
        platform::Profile& profile;
        std::array<int, 12>& lineColors;
        // The card button's path (PanelWindow::SelectCard).
        std::function<void(int card)> selectCard;
        // The page shows what was brought back (menus, preset buttons, paint).
        std::function<void()> showRestored;
    };

    explicit UndoHistory(Context context);

    void BeginStep(int parts, int run) override;
    void EndStep(bool refused) override;
    void CardBefore(int card) override;
    void CardAfter(int card) override;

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
        std::optional<mixer::SourceSnapshot> sources;
        std::optional<mixer::SpeakerSnapshot> speakers;
        std::optional<hwsettings::HardwareSnapshot> hardware;
        std::optional<std::array<int, 12>> lineColours;
        std::optional<mixer::SavedSolos> solos;
        std::optional<int> mapperPort;
        friend bool operator==(const State&, const State&) = default;
    };
    // One card a step changed, as it was before and after the step.
    struct CardStates
    {
        int card = 0;
        State before;
        std::optional<State> after;
        friend bool operator==(const CardStates&, const CardStates&) = default;
    };
    struct Step
    {
        int card = 0;    // current when the step began
        int endCard = 0; // current when it ended (a file open chooses its own)
        int parts = 0;
        int run = 0;
        std::vector<CardStates> cards; // cards[0] is the step's own card
    };

    // Adds the parts not yet captured to the open step's own card.
    void Capture(int parts);
    // Whether a change of run on card, altering parts, goes on from the last step.
    bool ContinuesRun(int card, int run, int parts) const;
    // What the parts hold of the card, which is the addressed one now. The
    // step's own card carries the parts of no single card too.
    State Take(int card, int parts, bool ownCard) const;
    bool Bring(const Step& step, bool toAfter);
    bool BringCard(const State& state);
    CardStates* OpenCard(int card);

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
