/*
 * Packs two flags owned by the caller into a mode of 0..3, sends it to the card and stores it in
 * the profile. Toggle goes through Apply to Send, while TakeStoredMode and SetFlags change the
 * flags alone. Flags and stored mode can therefore differ until the next Apply, which is why a
 * snapshot carries both.
 */
#include "mixer/SpeakerOutput.h"

#include "platform/StepRecorder.h"
#include "settings/ProfileKeys.h"

namespace mixer {

namespace profilekey = settings::profile;

SpeakerOutput::SpeakerOutput(const card::CardApi& ctl, platform::Profile& profile, bool& rear,
                             bool& centre, platform::StepRecorder* const& steps)
    : ctl_(ctl), profile_(profile), rear_(rear), centre_(centre), steps_(steps)
{
}

int SpeakerOutput::Mode(bool rear, bool centre)
{
    return (rear ? 1 : 0) + (centre ? 2 : 0);
}

void SpeakerOutput::TakeStoredMode()
{
    const int mode = profilekey::Read(profile_, profilekey::kDvd);
    if (mode < 0 || mode > Mode(true, true))
        return;
    // Mode with one flag set serves as that flag's bit mask: a stored 2 gives rear false and
    // centre true.
    rear_ = (mode & Mode(true, false)) != 0;
    centre_ = (mode & Mode(false, true)) != 0;
}

void SpeakerOutput::Apply()
{
    Send(Mode(rear_, centre_));
}

void SpeakerOutput::Send(int mode)
{
    ctl_.SetOutput(mode);
    profilekey::Write(profile_, profilekey::kDvd, mode);
}

void SpeakerOutput::Toggle(bool rearButton)
{
    platform::StepScope step(steps_, platform::steppart::Speakers);
    bool& flag = rearButton ? rear_ : centre_;
    flag = !flag;
    Apply();
}

void SpeakerOutput::SetFlags(bool rear, bool centre)
{
    platform::StepScope step(steps_, platform::steppart::Speakers);
    rear_ = rear;
    centre_ = centre;
}

SpeakerSnapshot SpeakerOutput::Take() const
{
    return {rear_, centre_, profilekey::Read(profile_, profilekey::kDvd)};
}

void SpeakerOutput::Restore(const SpeakerSnapshot& snapshot)
{
    rear_ = snapshot.rear;
    centre_ = snapshot.centre;
    // Compares the stored mode, not the flags: after SetFlags alone the profile still matches, so
    // nothing is sent.
    if (snapshot.stored != profilekey::Read(profile_, profilekey::kDvd))
        Send(snapshot.stored);
}

} // namespace mixer
