/*
 * Sends clock, rate, rate lock and buffer changes to the card, and can capture and bring back
 * those values. Each setter opens a StepScope before it calls the card, so the change belongs to
 * one history step. Take and Restore open no scope themselves. The clock goes through SendClock on
 * both paths, which keeps the DVD edition's output setting in step with it.
 */
#include "hwsettings/HardwareSettings.h"

#include "hwsettings/HardwareRules.h"
#include "platform/StepRecorder.h"
#include "settings/ProfileKeys.h"

namespace hwsettings {

namespace part = platform::steppart;
namespace profilekey = settings::profile;

HardwareSettings::HardwareSettings(const card::CardApi& ctl, platform::Profile& profile)
    : ctl_(ctl), profile_(profile)
{
}

void HardwareSettings::SetClock(int source)
{
    platform::StepScope step(steps, part::Hardware);
    SendClock(source);
    // Only the history asks whether the card took it.
    if (step.Recording())
        step.Done(ctl_.iClockSource() == source);
}

void HardwareSettings::SendClock(int source)
{
    // The clock is switched first, then on the DVD edition the stored output mode is sent again.
    ctl_.SetSysClock(source);
    if (dvdEdition)
        ctl_.SetOutput(profilekey::Read(profile_, profilekey::kDvd));
}

void HardwareSettings::SetRate(int rate)
{
    platform::StepScope step(steps, part::Hardware);
    ctl_.SetInternalClkSampleRate(rate);
}

void HardwareSettings::SetRateLocked(int locked)
{
    platform::StepScope step(steps, part::Hardware);
    ctl_.SetRateLocked(locked);
}

void HardwareSettings::SetBufferSize(int samples)
{
    platform::StepScope step(steps, part::Hardware);
    ctl_.SetAsioBufLatency(samples);
}

// The card number is only stored as given; the values come from whichever card is addressed at the
// time of the call.
HardwareSnapshot HardwareSettings::Take(int card) const
{
    return {card,
            ctl_.iClockSource(),
            ctl_.iCodecSampleRate(0),
            ctl_.GetRateLocked(),
            ctl_.GetASIOLatency(),
            ctl_.GetWaveDrvGang()};
}

bool HardwareSettings::Restore(const HardwareSnapshot& snapshot)
{
    // The clock goes first because the meaning of the codec rate depends on it. It is read back
    // after sending, and a refusal ends the restore before another value is sent.
    if (ctl_.iClockSource() != snapshot.clockSource) {
        SendClock(snapshot.clockSource);
        if (ctl_.iClockSource() != snapshot.clockSource)
            return false;
    }
    // The codec rate read on the S/PDIF clock is the input's, not one to set.
    if (snapshot.clockSource == kInternalClockSource &&
        ctl_.iCodecSampleRate(0) != snapshot.sampleRate)
        ctl_.SetInternalClkSampleRate(snapshot.sampleRate);
    if (ctl_.GetRateLocked() != snapshot.rateLocked)
        ctl_.SetRateLocked(snapshot.rateLocked);
    if (ctl_.GetASIOLatency() != snapshot.bufferSize)
        ctl_.SetAsioBufLatency(snapshot.bufferSize);
    if (ctl_.GetWaveDrvGang() != snapshot.waveDrvGang)
        ctl_.SetWaveDrvGang(snapshot.waveDrvGang);
    // True means the clock matches the snapshot; the other values are not read back after being
    // sent.
    return true;
}

} // namespace hwsettings
