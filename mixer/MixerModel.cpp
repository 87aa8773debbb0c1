/*
 * Keeps the mixer controls and the card in step and carries out the rules for ganged sides, solos
 * and mutes. A move or press comes in by control id, is looked up in the table, written to the
 * card through ctl_ and shown through controls_, which may be null. m_nSolo is the solo count in
 * force, while soloCount, soloSnapshot and muteSnapshot hold a slot per card. Solo presses fill
 * those slots, and RestoreSolos and RestoreMutes write them back.
 */
#include "mixer/MixerModel.h"

#include "platform/StepRecorder.h"

#include <algorithm>

namespace mixer {

MixerModel::MixerModel(const card::CardApi& ctl, card::CardContext& cards)
    : ctl_(ctl), cards_(cards)
{
}

int MixerModel::ActiveFaders() const
{
    // The count bounds loops over fixed arrays, so it is held within the table size here rather
    // than at each loop.
    return std::clamp(faderCount, 0, kFaderEntries);
}

int MixerModel::ActiveButtons() const
{
    return std::clamp(buttonCount, 0, kButtonEntries);
}

const std::array<MixerFaderEntry, kFaderTableEntries>& MixerModel::Faders() const
{
    return MixerFaderTable(cards_.cardKind);
}

bool MixerModel::FaderPresent(int entry) const
{
    // Without controls all entries count as present, so the card is still read and written;
    // ShowFaderValue and ShowButtonState then do nothing.
    return !controls_ || controls_->HasFader(entry);
}

bool MixerModel::ButtonPresent(int entry) const
{
    return !controls_ || controls_->HasButton(entry);
}

void MixerModel::ShowFaderValue(int entry, int value) const
{
    if (controls_ && controls_->HasFader(entry))
        controls_->ShowFader(entry, value);
}

void MixerModel::ShowButtonState(int entry, int state) const
{
    if (controls_ && controls_->HasButton(entry))
        controls_->ShowButton(entry, state);
}

int MixerModel::ButtonState(const MixerButtonEntry& entry) const
{
    return entry.IsMute() ? ctl_.GetMuteState(entry.channelCode)
                          : ctl_.GetSoloState(entry.channelCode);
}

MixerModel::Snapshot& MixerModel::CurrentSnapshot(std::array<Snapshot, kCards>& snapshots) const
{
    return snapshots[static_cast<std::size_t>(cards_.currentCard)];
}

void MixerModel::TakeSnapshot(Snapshot& snapshot) const
{
    // Mutes and solos are stored together under their table index; RestoreMutes and RestoreSolos
    // pick out their own kind. Entries past the active count keep what they held.
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i)
        snapshot[static_cast<std::size_t>(i)] = ButtonState(table[static_cast<std::size_t>(i)]);
}

int MixerModel::FindFader(int id) const
{
    const auto& table = Faders();
    // Unlike FindButton, this does not ask whether the control exists.
    for (int i = 0; i < ActiveFaders(); ++i)
        if (table[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

int MixerModel::FindButton(int id) const
{
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i)
        if (table[static_cast<std::size_t>(i)].id == id && ButtonPresent(i))
            return i;
    return -1;
}

// Finds the other side's button: same kind, same strip, different id. The master mute is alone on
// its strip, so it gives -1 and a ganged press stays single. The entry must be a valid table
// index.
int MixerModel::FindPartnerButton(int entry, bool mute) const
{
    const auto& table = MixerButtonTable();
    const MixerButtonEntry& pressed = table[static_cast<std::size_t>(entry)];
    for (int i = 0; i < ActiveButtons(); ++i) {
        const MixerButtonEntry& other = table[static_cast<std::size_t>(i)];
        const bool sameKind = mute ? other.IsMute() : other.IsSolo();
        if (sameKind && other.id != pressed.id && other.strip == pressed.strip)
            return i;
    }
    return -1;
}

void MixerModel::OnVolumeMoved(int id, int magnitude)
{
    OnVolumeMoved(id, magnitude, volBoth != 0);
}

void MixerModel::OnVolumeMoved(int id, int magnitude, bool ganged)
{
    platform::StepScope step(steps, platform::steppart::Mixer, id);
    const int moved = FindFader(id);
    if (moved < 0)
        return;
    const auto& table = Faders();
    const MixerFaderEntry& entry = table[static_cast<std::size_t>(moved)];
    // The card takes twice the dB: a magnitude of 6 is written as 12 and shown on the other side
    // as -6. The moved fader itself is not set again.
    ctl_.SetVolume(entry.channelCode, 2 * magnitude);
    if (!ganged)
        return;
    // The other side's volume of the same strip.
    for (int i = 0; i < ActiveFaders(); ++i) {
        const MixerFaderEntry& other = table[static_cast<std::size_t>(i)];
        if (other.IsVolume() && other.id != id && other.strip == entry.strip) {
            ctl_.SetVolume(other.channelCode, 2 * magnitude);
            ShowFaderValue(i, -magnitude);
            return;
        }
    }
}

void MixerModel::OnPanMoved(int id, int position)
{
    platform::StepScope step(steps, platform::steppart::Mixer, id);
    const int moved = FindFader(id);
    if (moved < 0)
        return;
    // Position 130 becomes pan 30. A pan acts on its own side, whatever volBoth says.
    ctl_.SetPan(Faders()[static_cast<std::size_t>(moved)].channelCode, position - kPanCentre);
}

bool MixerModel::MuteLocked(int entry) const
{
    return m_nSolo != 0 &&
           MixerButtonTable()[static_cast<std::size_t>(entry)].strip != geometry::kMasterStrip;
}

int MixerModel::FaderPositions(int entry) const
{
    const MixerFaderEntry& fader = Faders()[static_cast<std::size_t>(entry)];
    if (!fader.IsVolume())
        return fader.positions;
    // Channel volumes follow selectRange from the start, but the master keeps its table value
    // until rangeChosen is set, as SelectRange does.
    if (rangeChosen || fader.strip != geometry::kMasterStrip)
        return selectRange == 1 ? kWideRangePositions : kNarrowRangePositions;
    return fader.positions;
}

void MixerModel::OnMutePressed(int id, int state)
{
    OnMutePressed(id, state, volBoth != 0);
}

void MixerModel::OnMutePressed(int id, int state, bool ganged)
{
    platform::StepScope step(steps, platform::steppart::Mixer);
    const int pressed = FindButton(id);
    if (pressed >= 0) {
        const MixerButtonEntry& entry = MixerButtonTable()[static_cast<std::size_t>(pressed)];
        // A locked press does not reach the card; the button is put back to the opposite of the
        // state it asked for.
        if (MuteLocked(pressed)) {
            // A solo in force locks the channel mutes.
            ShowButtonState(pressed, state ? 0 : 1);
        } else {
            ctl_.SetMute(entry.channelCode, state);
            const int partner = ganged ? FindPartnerButton(pressed, true) : -1;
            if (partner >= 0) {
                ctl_.SetMute(MixerButtonTable()[static_cast<std::size_t>(partner)].channelCode,
                             state);
                ShowButtonState(partner, state);
            }
        }
    }
    RefreshButtons();
}

void MixerModel::OnSoloPressed(int id, int state)
{
    OnSoloPressed(id, state, volBoth != 0);
}

void MixerModel::OnSoloPressed(int id, int state, bool ganged)
{
    platform::StepScope step(steps, platform::steppart::Mixer);
    const int pressed = FindButton(id);
    if (pressed >= 0) {
        // Taken before the first solo reaches the card, so it holds the mutes that RestoreMutes
        // writes back when the last solo ends. Presses made while the count is not 0 leave it
        // alone.
        if (m_nSolo == 0)
            TakeSnapshot(CurrentSnapshot(muteSnapshot));
        // A state of 1 adds one, other values take one away. Ganged solos on two strips count 0,
        // 1, 2, and releasing both ends at 0, which brings RestoreMutes into play.
        m_nSolo += state == 1 ? 1 : -1;
        const MixerButtonEntry& entry = MixerButtonTable()[static_cast<std::size_t>(pressed)];
        ctl_.SetSoloState(entry.channelCode, state);
        // The ganged pair counts as one press.
        const int partner = ganged ? FindPartnerButton(pressed, false) : -1;
        if (partner >= 0) {
            ctl_.SetSoloState(MixerButtonTable()[static_cast<std::size_t>(partner)].channelCode,
                              state);
            ShowButtonState(partner, state);
        }
        if (m_nSolo == 0)
            RestoreMutes();
    }
    RefreshButtons();
    // Taken after the card has had all its writes, restored mutes included, so the snapshot and
    // the count below describe the same moment.
    TakeSnapshot(CurrentSnapshot(soloSnapshot));
    soloCount[static_cast<std::size_t>(cards_.currentCard)] = m_nSolo;
}

void MixerModel::RefreshFaders()
{
    const auto& table = Faders();
    for (int i = 0; i < ActiveFaders(); ++i) {
        if (!FaderPresent(i))
            continue;
        const MixerFaderEntry& entry = table[static_cast<std::size_t>(i)];
        // Halving drops an odd step, as saving does: 13 on the card shows as -6.
        if (entry.IsVolume())
            ShowFaderValue(i, -(ctl_.GetVolume(entry.channelCode) / 2));
        else
            ShowFaderValue(i, ctl_.GetPan(entry.channelCode) + kPanCentre);
    }
}

void MixerModel::RefreshButtons()
{
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i)
        if (ButtonPresent(i))
            ShowButtonState(i, ButtonState(table[static_cast<std::size_t>(i)]));
}

// Compares without changing anything; the first button that differs ends the search, and with no
// controls there is nothing to differ.
bool MixerModel::ButtonsShowCard() const
{
    if (controls_ == nullptr)
        return true;
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i)
        if (controls_->HasButton(i) &&
            !controls_->ShowsButton(i, ButtonState(table[static_cast<std::size_t>(i)])))
            return false;
    return true;
}

void MixerModel::RestoreSolos()
{
    const auto card = static_cast<std::size_t>(cards_.currentCard);
    // The stored count is used as it is, not recounted from the snapshot: a ganged pair has two
    // solo buttons on but counts once.
    m_nSolo = soloCount[card];
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = table[static_cast<std::size_t>(i)];
        if (!entry.IsSolo())
            continue;
        const int state = soloSnapshot[card][static_cast<std::size_t>(i)];
        ShowButtonState(i, state);
        ctl_.SetSoloState(entry.channelCode, state);
    }
}

void MixerModel::ClearSolos()
{
    // Clears the count in force but not soloCount or soloSnapshot, so RestoreSolos can still bring
    // those back.
    m_nSolo = 0;
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i)
        if (table[static_cast<std::size_t>(i)].IsSolo())
            ShowButtonState(i, 0);
    ctl_.InitSolo();
}

void MixerModel::RestoreMutes()
{
    const Snapshot& snapshot = CurrentSnapshot(muteSnapshot);
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = table[static_cast<std::size_t>(i)];
        if (!entry.IsMute())
            continue;
        const int state = snapshot[static_cast<std::size_t>(i)];
        ShowButtonState(i, state);
        ctl_.SetMute(entry.channelCode, state);
    }
}

void MixerModel::SelectRange(int range)
{
    const int positions = range == 1 ? kWideRangePositions : kNarrowRangePositions;
    const auto& table = Faders();
    if (controls_)
        for (int i = 0; i < ActiveFaders(); ++i)
            if (table[static_cast<std::size_t>(i)].IsVolume() && controls_->HasFader(i))
                controls_->SetFaderPositions(i, positions);
    // Comes after the new position counts are set, so that the values are shown on the new scale.
    RefreshFaders();
    selectRange = range;
    rangeChosen = true;
    if (storeSelectRange)
        storeSelectRange(range);
}

void MixerModel::OnCardSelected()
{
    // Expects the new card to be current already, while m_nSolo is still the previous card's
    // count. The old solos are therefore cleared before RestoreSolos loads the new card's own
    // count and states.
    RefreshFaders();
    if (m_nSolo != 0)
        ClearSolos();
    RestoreSolos();
    RefreshButtons();
}

MixerSnapshot MixerModel::Take() const
{
    const auto card = static_cast<std::size_t>(cards_.currentCard);
    // Fader values are raw card numbers, not the halved ones on show, so an odd volume such as 13
    // survives Take and Restore. Entries past the active count stay 0.
    MixerSnapshot snapshot{cards_.currentCard, {}, {}, m_nSolo, soloCount[card], soloSnapshot[card],
                           muteSnapshot[card]};
    const auto& faders = Faders();
    for (int i = 0; i < ActiveFaders(); ++i) {
        const MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        snapshot.faders[static_cast<std::size_t>(i)] =
            entry.IsVolume() ? ctl_.GetVolume(entry.channelCode) : ctl_.GetPan(entry.channelCode);
    }
    const auto& buttons = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i)
        snapshot.buttons[static_cast<std::size_t>(i)] =
            ButtonState(buttons[static_cast<std::size_t>(i)]);
    return snapshot;
}

void MixerModel::Restore(const MixerSnapshot& snapshot)
{
    // Entries that already match are not written again. The writes go to the current card, while
    // the solo fields go to the slot of snapshot.card, so the snapshot must come from the card
    // that is current now.
    const MixerSnapshot now = Take();
    const auto& faders = Faders();
    for (int i = 0; i < ActiveFaders(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (now.faders[index] == snapshot.faders[index])
            continue;
        const MixerFaderEntry& entry = faders[index];
        if (entry.IsVolume())
            ctl_.SetVolume(entry.channelCode, snapshot.faders[index]);
        else
            ctl_.SetPan(entry.channelCode, snapshot.faders[index]);
    }
    const auto& buttons = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (now.buttons[index] == snapshot.buttons[index])
            continue;
        const MixerButtonEntry& entry = buttons[index];
        if (entry.IsMute())
            ctl_.SetMute(entry.channelCode, snapshot.buttons[index]);
        else
            ctl_.SetSoloState(entry.channelCode, snapshot.buttons[index]);
    }
    const auto card = static_cast<std::size_t>(snapshot.card);
    m_nSolo = snapshot.m_nSolo;
    soloCount[card] = snapshot.soloCount;
    soloSnapshot[card] = snapshot.soloSnapshot;
    muteSnapshot[card] = snapshot.muteSnapshot;
    RefreshFaders();
    RefreshButtons();
}

SavedSolos MixerModel::TakeSavedSolos(int card) const
{
    const auto c = static_cast<std::size_t>(card);
    return {card, soloCount[c], soloSnapshot[c]};
}

// Changes the stored slot but neither m_nSolo nor the card; for the current card, RestoreSolos
// puts it into force. The card number in solos must be a valid index.
void MixerModel::RestoreSavedSolos(const SavedSolos& solos)
{
    const auto c = static_cast<std::size_t>(solos.card);
    soloCount[c] = solos.soloCount;
    soloSnapshot[c] = solos.soloSnapshot;
}

} // namespace mixer
