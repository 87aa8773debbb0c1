#pragma once

namespace platform {

// What a user's change may alter, so the undo history snapshots just that.
namespace steppart {
constexpr int Routing = 1;      // the routing rows, box slots and ADAT buttons of the card
constexpr int Mixer = 2;        // the card's volumes, pans, mutes and solos, the solo bookkeeping
constexpr int Sources = 4;      // the output-mixer editions' two source selections
constexpr int Speakers = 8;     // the DVD edition's speaker flags and the mode the card takes
constexpr int Hardware = 16;    // the card's clock, rate, Auto Rate, buffer size, wave driver gang
constexpr int LineColours = 32; // the twelve connection-line colours of the profile
constexpr int Solos = 64;       // the solo bookkeeping a settings file holds of the card
constexpr int MapperPort = 128; // the mapper port a settings file holds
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
    // A change over several cards (a file open) addresses each itself: the
    // card it is about to change, and each card it is done with, is the
    // addressed one then, so what the step may alter on it is read there.
    virtual void CardBefore(int card) = 0;
    virtual void CardAfter(int card) = 0;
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

    // Whether a history records the change: a check that only the history
    // needs reads the card only then.
    bool Recording() const { return recorder_ != nullptr; }

    // Passes a gesture's result on: false, a refused clock change, is no step.
    bool Done(bool done)
    {
        refused_ = refused_ || !done;
        return done;
    }

    // The card the change is about to alter, or is done with, addressed now.
    void CardBefore(int card)
    {
        if (recorder_)
            recorder_->CardBefore(card);
    }
    void CardAfter(int card)
    {
        if (recorder_)
            recorder_->CardAfter(card);
    }

private:
    StepRecorder* recorder_;
    bool refused_ = false;
};

} // namespace platform
