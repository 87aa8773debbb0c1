/*
 * Puts range-checking getters between the panel and a card library's table of calls.
 * WithAnswersInRange keeps the given table in one static copy and returns another in which eight
 * getters are replaced; each of these calls its namesake in the kept copy and forces the answer
 * into range. The remaining entries go straight to the library.
 */
#include "card/CardAnswers.h"

#include <algorithm>

namespace card {

namespace {

CardApi& Library()
{
    static CardApi library;
    return library;
}

int32_t OnOrOff(int32_t state)
{
    // Any non-zero answer counts as on, so -1 or 255 becomes 1.
    return state != 0 ? 1 : 0;
}

// The meter values a call wrote into the caller's buffer of `bytes` bytes.
void ClampMeters(int32_t* values, int32_t bytes, int32_t lowest, int32_t highest)
{
    if (values == nullptr || bytes <= 0)
        return;
    // Whole values only: 10 bytes give 2 values, and the last 2 bytes stay as they are.
    const int32_t count = bytes / static_cast<int32_t>(sizeof(int32_t));
    for (int32_t i = 0; i < count; ++i)
        values[i] = std::clamp(values[i], lowest, highest);
}

int32_t GetVolume(int32_t channel)
{
    return std::clamp(Library().GetVolume(channel), 0, kFullyDownVolume);
}

int32_t GetPan(int32_t channel)
{
    return std::clamp(Library().GetPan(channel), kFullLeftPan, kFullRightPan);
}

int32_t GetMuteState(int32_t channel)
{
    return OnOrOff(Library().GetMuteState(channel));
}

int32_t GetSoloState(int32_t channel)
{
    return OnOrOff(Library().GetSoloState(channel));
}

int32_t GetRateLocked()
{
    return OnOrOff(Library().GetRateLocked());
}

int32_t GetWaveDrvGang()
{
    return OnOrOff(Library().GetWaveDrvGang());
}

int32_t GetPeakMeter(int32_t* buffer, int32_t bytes)
{
    const int32_t valid = Library().GetPeakMeter(buffer, bytes);
    // The whole buffer is clamped whatever the call returned, and that result is passed on
    // unchanged.
    ClampMeters(buffer, bytes, kSilentMeterDb, 0);
    return valid;
}

int32_t GetPeakMeter2(int32_t* buffer, int32_t bytes)
{
    const int32_t valid = Library().GetPeakMeter2(buffer, bytes);
    ClampMeters(buffer, bytes, 0, kLoudestMeter2);
    return valid;
}

} // namespace

CardApi WithAnswersInRange(const CardApi& library)
{
    // Kept to range already: wrapping again would have the getters call themselves.
    if (library.GetPan == &GetPan)
        return library;
    // There is one kept table per process: a later call with another unwrapped table also
    // redirects the getters handed out earlier.
    Library() = library;
    CardApi inRange = library;
    inRange.GetVolume = &GetVolume;
    inRange.GetPan = &GetPan;
    inRange.GetMuteState = &GetMuteState;
    inRange.GetSoloState = &GetSoloState;
    inRange.GetRateLocked = &GetRateLocked;
    inRange.GetWaveDrvGang = &GetWaveDrvGang;
    inRange.GetPeakMeter = &GetPeakMeter;
    inRange.GetPeakMeter2 = &GetPeakMeter2;
    return inRange;
}

} // namespace card
