#pragma once

#include "mixer/MixerButtonTable.h"
#include "mixer/MixerFaderTable.h"

#include <array>

namespace mixer {

// One card's mixer as the card holds it (the volume or pan of every active
// fader entry, the mute or solo of every active button entry) with the
// solo bookkeeping the panel keeps beside it: what an undo brings back
// (MixerModel::Take, MixerModel::Restore).
struct MixerSnapshot
{
    int card = 0;
    std::array<int, kFaderTableEntries> faders{}; // _GetVolume or _GetPan
    std::array<int, kButtonEntries> buttons{};    // _GetMuteState or _GetSoloState
    int m_nSolo = 0;
    int soloCount = 0;
    std::array<int, kButtonEntries> soloSnapshot{};
    std::array<int, kButtonEntries> muteSnapshot{};

    friend bool operator==(const MixerSnapshot&, const MixerSnapshot&) = default;
};

// The solo bookkeeping of one card as a settings file holds it, which a
// Wirefield file's open replaces on every card (MixerModel::TakeSavedSolos,
// MixerModel::RestoreSavedSolos).
struct SavedSolos
{
    int card = 0;
    int soloCount = 0;
    std::array<int, kButtonEntries> soloSnapshot{};

    friend bool operator==(const SavedSolos&, const SavedSolos&) = default;
};

} // namespace mixer
