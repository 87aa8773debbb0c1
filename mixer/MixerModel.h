#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "mixer/MixerButtonTable.h"
#include "mixer/MixerFaderTable.h"
#include "mixer/MixerSnapshot.h"

#include <array>
#include <functional>

namespace platform {
class StepRecorder;
}

namespace mixer {

// The mixer page's controls as the model sees them: by entry index of the
// fader and button tables. The page implements it; showing never notifies.
class MixerControls
{
public:
    virtual ~MixerControls() = default;
    // Whether the entry's control (window) exists.
    virtual bool HasFader(int entry) const = 0;
    virtual bool HasButton(int entry) const = 0;
    // Volume faders take p (0 down to -R, offset mode), pan controls q (0..200).
    virtual void ShowFader(int entry, int value) = 0;
    virtual void ShowButton(int entry, int state) = 0;
    // Whether the button already shows this state, so showing it changes nothing.
    virtual bool ShowsButton(int entry, int state) const = 0;
    virtual void SetFaderPositions(int entry, int positions) = 0;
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
    // Set once SelectRange has run (a menu choice of the range).
    bool rangeChosen = false;

    // The undo history the user's changes are recorded in; null records nothing.
    platform::StepRecorder* steps = nullptr;

    // The page's controls; null until the mixer page is built.
    void SetControls(MixerControls* controls) { controls_ = controls; }
    // Where "Select Range" is stored when the range changes.
    std::function<void(int selectRange)> storeSelectRange;

    // The active entries of each table (the first faderCount / buttonCount).
    int ActiveFaders() const;
    int ActiveButtons() const;
    const std::array<MixerFaderEntry, kFaderTableEntries>& Faders() const;

    // A fader reports the magnitude m of its position (the attenuation in dB).
    // The other side of the strip follows while volBoth is set; the three-
    // argument forms say whether it follows, leaving volBoth as it is.
    void OnVolumeMoved(int id, int magnitude);
    void OnVolumeMoved(int id, int magnitude, bool ganged);
    void OnPanMoved(int id, int position);
    void OnMutePressed(int id, int state);
    void OnMutePressed(int id, int state, bool ganged);
    void OnSoloPressed(int id, int state);
    void OnSoloPressed(int id, int state, bool ganged);
    // Whether a press on this mute entry is refused: a solo in force locks
    // every mute but the master's.
    bool MuteLocked(int entry) const;
    // The positions a volume fader of this entry has: 73 or 145 by the
    // range; until a range is chosen the master keeps its table's 73.
    int FaderPositions(int entry) const;
    void RefreshFaders();
    void RefreshButtons();
    // Whether every button already shows the card's state, so that
    // RefreshButtons would change nothing. Asks the card as it does.
    bool ButtonsShowCard() const;
    // m_nSolo from the current card's count; every active solo entry shows and
    // sends the state of the current card's solo snapshot.
    void RestoreSolos();
    // No solo in force: every active solo button off, every solo of the card cleared.
    void ClearSolos();
    void RestoreMutes();
    // 0: faders cover 0 to -72 dB (73 positions), 1: 0 to -144 dB (145).
    void SelectRange(int range);
    static constexpr int kNarrowRangePositions = 73; // 0 to -72 dB
    static constexpr int kWideRangePositions = 145;  // 0 to -144 dB
    // The mixer side of a card switch.
    void OnCardSelected();

    // The current card's mixer, and the way back to it: every value that
    // differs from the snapshot sent again, the solo bookkeeping as it was,
    // the faders and buttons showing the card.
    MixerSnapshot Take() const;
    void Restore(const MixerSnapshot& snapshot);
    // Any card's solo count and solo snapshot, and the way back to them.
    SavedSolos TakeSavedSolos(int card) const;
    void RestoreSavedSolos(const SavedSolos& solos);

    // Whether an entry has its control. Without controls every entry counts
    // as present, so the card is still addressed; showing then does nothing.
    bool FaderPresent(int entry) const;
    bool ButtonPresent(int entry) const;
    void ShowFaderValue(int entry, int value) const;
    void ShowButtonState(int entry, int state) const;

private:
    int ButtonState(const MixerButtonEntry& entry) const;
    Snapshot& CurrentSnapshot(std::array<Snapshot, kCards>& snapshots) const;
    void TakeSnapshot(Snapshot& snapshot) const;
    // The first active entry with this id; a button also needs its control.
    int FindFader(int id) const;
    int FindButton(int id) const;
    // The first other active mute (or solo) of the same strip.
    int FindPartnerButton(int entry, bool mute) const;

    const card::CardApi& ctl_;
    card::CardContext& cards_;
    MixerControls* controls_ = nullptr;
};

} // namespace mixer
