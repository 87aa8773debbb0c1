#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "mixer/MixerButtonTable.h"

#include <array>

namespace mixer {

// Where the model shows a button state; the mixer page's buttons implement it.
class ButtonDisplay
{
public:
    virtual ~ButtonDisplay() = default;
    virtual void ShowButtonState(int entry, int state) = 0;
};

// The mixer state the panel keeps beside the card's own: the solo count and
// the per-card solo and mute snapshots.
class MixerModel
{
public:
    static constexpr int kCards = card::CardContext::kMaxCards;
    using Snapshot = std::array<int, kButtonEntries>;

    MixerModel(const card::CardApi& ctl, card::CardContext& cards);

    int faderCount = kFaderEntries;
    int buttonCount = kButtonEntries;
    int m_nSolo = 0;
    std::array<int, kCards> soloCount{};
    std::array<Snapshot, kCards> soloSnapshot{};
    std::array<Snapshot, kCards> muteSnapshot{};
    int volBoth = 0;
    int selectRange = 0;

    void SetButtonDisplay(ButtonDisplay* display) { display_ = display; }

    // The active entries of the button table (the first buttonCount).
    int ActiveButtons() const;

    // m_nSolo from the current card's count; every active solo entry shows and
    // sends the state of the current card's solo snapshot.
    void RestoreSolos();
    // No solo in force: every active solo button off, every solo of the card cleared.
    void ClearSolos();

private:
    const card::CardApi& ctl_;
    card::CardContext& cards_;
    ButtonDisplay* display_ = nullptr;
};

} // namespace mixer
