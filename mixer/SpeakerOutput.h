#pragma once

#include "card/CardApi.h"

namespace platform {
class Profile;
class StepRecorder;
} // namespace platform

namespace mixer {

// The DVD edition's speaker flags and the mode the card and the profile
// hold: what an undo brings back (SpeakerOutput::Take, SpeakerOutput::Restore).
struct SpeakerSnapshot
{
    bool rear = false;
    bool centre = false;
    int stored = 0; // "Settings"/"DVD", the mode the card was last sent
    friend bool operator==(const SpeakerSnapshot&, const SpeakerSnapshot&) = default;
};

// The DVD edition's speaker mode: the two flags (rear, centre) and the mode
// the card and the profile take from them, rear 1 + centre 2. A speaker
// button toggles its flag and sends the mode; the notification menu's
// modes set the flags only. Each is one step.
class SpeakerOutput
{
public:
    SpeakerOutput(const card::CardApi& ctl, platform::Profile& profile, bool& rear, bool& centre,
                  platform::StepRecorder* const& steps);

    static int Mode(bool rear, bool centre);

    // The flags from the stored mode (0..3); any other value leaves them.
    void TakeStoredMode();
    // The card and the stored mode take the flags' mode.
    void Apply();
    // A speaker button: its flag toggled and the mode applied.
    void Toggle(bool rearButton);
    // A menu's mode: the flags only, the card and the profile following at
    // the next button press.
    void SetFlags(bool rear, bool centre);

    // The flags and the stored mode, and the way back to them: the flags as
    // they were, the stored mode sent again where it differs.
    SpeakerSnapshot Take() const;
    void Restore(const SpeakerSnapshot& snapshot);

private:
    void Send(int mode);

    const card::CardApi& ctl_;
    platform::Profile& profile_;
    bool& rear_;
    bool& centre_;
    platform::StepRecorder* const& steps_;
};

} // namespace mixer
