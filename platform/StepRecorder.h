#pragma once

namespace platform {

// What a user's change may alter, so the undo history snapshots just that.
namespace steppart {
constexpr int Routing = 1; // the routing rows, box slots and ADAT buttons of the card
constexpr int Mixer = 2;   // the card's volumes, pans, mutes and solos, the solo bookkeeping
} // namespace steppart

// The panel's undo history as the models see it. Every change a user makes
// runs between BeginStep and EndStep; a change inside another (a fader's
// notifications within its drag, a request's gestures) belongs to the outer
// one. run names the control of a run of changes that make one step while
// nothing else comes between (a fader's key presses); 0 for a step of its own.
class StepRecorder
{
public:
    virtual ~StepRecorder() = default;
    virtual void BeginStep(int parts, int run) = 0;
    // refused: the card refused the change, which is then no step.
    virtual void EndStep(bool refused) = 0;
};

// One change from its construction to its end; nothing without a recorder.
class StepScope
{
public:
    StepScope(StepRecorder* recorder, int parts, int run = 0) : recorder_(recorder)
    {
        if (recorder_)
            recorder_->BeginStep(parts, run);
    }
    ~StepScope()
    {
        if (recorder_)
            recorder_->EndStep(refused_);
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

    // Passes a gesture's result on: false, a refused clock change, is no step.
    bool Done(bool done)
    {
        refused_ = refused_ || !done;
        return done;
    }

private:
    StepRecorder* recorder_;
    bool refused_ = false;
};

} // namespace platform
