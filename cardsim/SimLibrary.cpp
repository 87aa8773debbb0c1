/*
 * Implements the mixer, meter, clock and hardware calls as small lambdas handed to OnCard or Call,
 * which lock, save and log around them. Whether a lambda takes its card or simulator as const
 * decides if the call can change state and so cause a save. Setters that can refuse check their
 * arguments before writing, so their 0 means nothing changed. Channel getters also return 0 for a
 * code they can't decode.
 */
#include "cardsim/SimLibrary.h"

#include "cardsim/CardModel.h"
#include "cardsim/Meters.h"
#include "cardsim/SimCall.h"

#include <algorithm>
#include <optional>

// The mixer, meter, clock and hardware operations of the simulated card.
namespace quillonsim {

using namespace internal;

namespace {

// There is no range check here, so the position must come from a successful decode.
int32_t& At(PerSide& values, ChannelSide at)
{
    return values[Index(at.channel)][Index(at.side)];
}

int32_t At(const PerSide& values, ChannelSide at)
{
    return values[Index(at.channel)][Index(at.side)];
}

// A pan or solo code: the master has neither.
std::optional<ChannelSide> DecodeStripChannel(int32_t code)
{
    const auto at = DecodeChannel(code);
    // The master's sides, such as 10 * 65536 + 1 = 655361, are valid for volume and mute, so
    // DecodeChannel accepts them and they have to be turned away here.
    if (at && at->channel == kMasterChannel)
        return std::nullopt;
    return at;
}

// Each value takes four bytes and a partial one is dropped: 10 bytes hold 2 values, 100 bytes are
// cut to 24, and a negative size gives 0.
int32_t MeterCount(int32_t bytes)
{
    return std::clamp(bytes / 4, 0, kMeterValueCount);
}

// The count is fixed before the call so that the log shows just the values that were filled. All
// levels come from one reading of the clock, so they belong to the same moment. A null buffer
// returns 0, while a buffer too small for one value still returns 1.
template <typename Convert>
int32_t FillMeters(std::string_view name, int32_t* buffer, int32_t bytes, Convert convert)
{
    const int32_t count = MeterCount(bytes);
    return OnCard(
        name,
        [&](const CardState& card) {
            if (buffer == nullptr)
                return 0;
            const MeterLevels levels = CardMeterLevels(card, MeterClockSeconds());
            for (int32_t i = 0; i < count; ++i)
                buffer[i] = convert(levels[Index(i)]);
            return 1;
        },
        Contents{buffer, count}, bytes);
}

} // namespace

// A higher number is quieter: 0 leaves the signal as it is and 288 is fully down, both ends
// allowed.
int32_t SetVolume(int32_t channel, int32_t attenuation)
{
    return OnCard(
        "_SetVolume",
        [&](CardState& card) {
            const auto at = DecodeChannel(channel);
            if (!at || attenuation < 0 || attenuation > kVolumeFullyDown)
                return 0;
            At(card.volume, *at) = attenuation;
            return 1;
        },
        channel, attenuation);
}

// The 0 for an unknown code can't be told from a real setting of no attenuation.
int32_t GetVolume(int32_t channel)
{
    return OnCard(
        "_GetVolume",
        [&](const CardState& card) {
            const auto at = DecodeChannel(channel);
            return at ? At(card.volume, *at) : 0;
        },
        channel);
}

int32_t SetPan(int32_t channel, int32_t pan)
{
    return OnCard(
        "_SetPan",
        [&](CardState& card) {
            const auto at = DecodeStripChannel(channel);
            if (!at || pan < kPanLeft || pan > kPanRight)
                return 0;
            At(card.pan, *at) = pan;
            return 1;
        },
        channel, pan);
}

int32_t GetPan(int32_t channel)
{
    return OnCard(
        "_GetPan",
        [&](const CardState& card) {
            const auto at = DecodeStripChannel(channel);
            return at ? At(card.pan, *at) : 0;
        },
        channel);
}

int32_t SetMute(int32_t channel, int32_t on)
{
    return OnCard(
        "_SetMute",
        [&](CardState& card) {
            // This code has to be caught before DecodeChannel, which gives empty for it.
            if (channel == kMasterBothCode) {
                card.masterBothMute = Flag(on);
                // Both sides follow the joint code, but setting one side later leaves
                // masterBothMute alone. After a joint mute and an unmute of the left side, the
                // joint code still reads 1.
                card.mute[Index(kMasterChannel)] = {Flag(on), Flag(on)};
                return 1;
            }
            const auto at = DecodeChannel(channel);
            if (!at)
                return 0;
            At(card.mute, *at) = Flag(on);
            return 1;
        },
        channel, on);
}

int32_t GetMuteState(int32_t channel)
{
    return OnCard(
        "_GetMuteState",
        [&](const CardState& card) {
            if (channel == kMasterBothCode)
                return card.masterBothMute;
            const auto at = DecodeChannel(channel);
            return at ? At(card.mute, *at) : 0;
        },
        channel);
}

int32_t SetSoloState(int32_t channel, int32_t on)
{
    return OnCard(
        "_SetSoloState",
        [&](CardState& card) {
            const auto at = DecodeStripChannel(channel);
            if (!at)
                return 0;
            At(card.solo, *at) = Flag(on);
            return 1;
        },
        channel, on);
}

int32_t GetSoloState(int32_t channel)
{
    return OnCard(
        "_GetSoloState",
        [&](const CardState& card) {
            const auto at = DecodeStripChannel(channel);
            return at ? At(card.solo, *at) : 0;
        },
        channel);
}

// Clears the solos of the current card only.
int32_t InitSolo()
{
    return OnCard("_InitSolo", [](CardState& card) {
        card.solo = FilledPerSide(0, 0);
        return 1;
    });
}

int32_t GetPeakMeter(int32_t* buffer, int32_t bytes)
{
    return FillMeters("_GetPeakMeter", buffer, bytes, MeterDb);
}

int32_t GetPeakMeter2(int32_t* buffer, int32_t bytes)
{
    return FillMeters("_GetPeakMeter2", buffer, bytes, MeterByte);
}

// Goes through Call instead of OnCard because it needs the busy path from the options as well as
// the card. While the card is busy, even choosing the source already in use is refused.
int32_t SetSysClock(int32_t source)
{
    return Call(
        "_SetSysClock",
        [&](Simulator& simulator) {
            if ((source != kClockInternal && source != kClockSpdif) ||
                IsBusy(simulator.options.busyPath))
                return 0;
            simulator.machine.Current().clockSource = source;
            return 1;
        },
        source);
}

int32_t iClockSource()
{
    return GetCardValue("_iClockSource", &CardState::clockSource);
}

// The purpose is only logged and doesn't affect the result. With the internal rate at 96000,
// switching to the S/PDIF clock makes this return 44100, and switching back returns 96000 again.
int32_t iCodecSampleRate(int32_t purpose)
{
    return OnCard(
        "_iCodecSampleRate",
        [](const CardState& card) {
            return card.clockSource == kClockInternal ? card.internalRate : kSpdifInputRate;
        },
        purpose);
}

int32_t iSpdifSampleRate(int32_t purpose)
{
    return OnCard(
        "_iSpdifSampleRate", [](const CardState&) { return kSpdifInputRate; }, purpose);
}

int32_t SetInternalClkSampleRate(int32_t hertz)
{
    return OnCard(
        "_SetInternalClkSampleRate",
        [&](CardState& card) {
            if (!IsInternalRate(hertz))
                return 0;
            // The rate is stored whichever clock is selected, so one set during S/PDIF operation
            // shows up once the internal clock is chosen.
            card.internalRate = hertz;
            return 1;
        },
        hertz);
}

int32_t SetRateLocked(int32_t on)
{
    return SetCardFlag("_SetRateLocked", &CardState::rateLocked, on);
}

int32_t GetRateLocked()
{
    return GetCardValue("_GetRateLocked", &CardState::rateLocked);
}

int32_t SetWaveDrvGang(int32_t on)
{
    return SetCardFlag("_SetWaveDrvGang", &CardState::waveDriverGang, on);
}

int32_t GetWaveDrvGang()
{
    return GetCardValue("_GetWaveDrvGang", &CardState::waveDriverGang);
}

int32_t GetASIOLatencyList(int32_t* list, int32_t count)
{
    // The count is in entries, not bytes as for the meters. A count of 3 copies 64, 128 and 256,
    // and a count above 8 is cut to 8 so the copy stays inside the table.
    const int32_t filled = std::clamp(count, 0, static_cast<int32_t>(kAsioLatencyList.size()));
    return OnCard(
        "_GetASIOLatencyList",
        [&](const CardState&) {
            if (list == nullptr)
                return 0;
            std::copy_n(kAsioLatencyList.begin(), filled, list);
            return 1;
        },
        Contents{list, filled}, count);
}

int32_t GetASIOLatency()
{
    return GetCardValue("_GetASIOLatency", &CardState::asioLatency);
}

int32_t SetAsioBufLatency(int32_t samples)
{
    return OnCard(
        "_SetAsioBufLatency",
        [&](CardState& card) {
            if (!IsAsioLatency(samples))
                return 0;
            card.asioLatency = samples;
            return 1;
        },
        samples);
}

int32_t SetOutput(int32_t mode)
{
    return OnCard(
        "_SetOutput",
        [&](CardState& card) {
            if (mode < 0 || mode >= kSpeakerModeCount)
                return 0;
            card.speakerOutput = mode;
            return 1;
        },
        mode);
}

int32_t WriteGPIO(int32_t value, int32_t mask)
{
    return OnCard(
        "_WriteGPIO",
        [&](CardState& card) {
            // A full table still accepts a new value for a mask it already holds. The test must
            // come before the subscript below, which would insert a missing mask.
            if (card.gpio.size() >= kMaxGpioMasks && !card.gpio.contains(mask))
                return 0;
            card.gpio[mask] = value;
            return 1;
        },
        value, mask);
}

// Changes nothing and reports success, though as the first call it still sets up the simulator.
int32_t IRP_MJ_CLOSE()
{
    return Call("_IRP_MJ_CLOSE", [](const Simulator&) { return 1; });
}

int32_t DLLGetVer()
{
    return Call("DLLGetVer", [](const Simulator&) { return kLibraryVersion; });
}

int32_t GetDriverVersion(int32_t* major, int32_t* minor, int32_t* build)
{
    return Call(
        "_GetDriverVersion",
        [&](const Simulator&) {
            // The order matches kDriverVersion, so the parts come out as 8, 1 and 0. Each pointer
            // may be null on its own; that part is skipped and logged as null.
            int32_t* parts[] = {major, minor, build};
            for (std::size_t i = 0; i < kDriverVersion.size(); ++i) {
                if (parts[i] != nullptr)
                    *parts[i] = kDriverVersion[i];
            }
            return 1;
        },
        Contents{major, 1}, Contents{minor, 1}, Contents{build, 1});
}

} // namespace quillonsim
