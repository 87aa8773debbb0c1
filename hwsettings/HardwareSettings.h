#pragma once

#include "card/CardApi.h"

namespace platform {
class Profile;
class StepRecorder;
} // namespace platform

namespace hwsettings {

// What a Hardware Settings change may alter on one card, as the card answers
// it: what an undo brings back (HardwareSettings::Take, Restore).
struct HardwareSnapshot
{
    int card = 0;
    int clockSource = 0; // _iClockSource
    int sampleRate = 0;  // _iCodecSampleRate, the internal rate on the internal clock
    int rateLocked = 0;  // _GetRateLocked: "Auto Rate" is its opposite
    int bufferSize = 0;  // _GetASIOLatency
    int waveDrvGang = 0; // _GetWaveDrvGang, which a settings file sets
    friend bool operator==(const HardwareSnapshot&, const HardwareSnapshot&) = default;
};

// The Hardware Settings page's changes of the addressed card, each one step:
// the master clock, the internal rate, the rate lock ("Auto Rate") and the
// ASIO buffer size.
class HardwareSettings
{
public:
    HardwareSettings(const card::CardApi& ctl, platform::Profile& profile);

    // The undo history the changes are recorded in; null records nothing.
    platform::StepRecorder* steps = nullptr;
    // On the DVD edition the stored speaker mode follows a clock change.
    bool dvdEdition = false;

    // A clock the card keeps (its drivers in use) is no step.
    void SetClock(int source);
    void SetRate(int rate);
    void SetRateLocked(int locked);
    void SetBufferSize(int samples);

    // The addressed card's values, and the way back to them: each value
    // that differs sent as the page sends it, the clock first; false when
    // the card keeps its clock, and then nothing else is sent.
    HardwareSnapshot Take(int card) const;
    bool Restore(const HardwareSnapshot& snapshot);

private:
    void SendClock(int source);

    const card::CardApi& ctl_;
    platform::Profile& profile_;
};

} // namespace hwsettings
