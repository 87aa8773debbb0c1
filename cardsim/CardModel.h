#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace quillonsim {

inline constexpr int kMaxCards = 4;

// Channel numbers 0..10 (10 is the master), each with a left (1) and a right
// (2) side; a channel code is channel * 65536 + side.
inline constexpr int kChannelCount = 11;
inline constexpr int kMasterChannel = 10;
inline constexpr int kSideCount = 2;
inline constexpr int32_t kMasterBothCode = kMasterChannel * 65536 + 3;

inline constexpr int32_t kVolumeFullyDown = 288;
inline constexpr int32_t kPanLeft = -100;
inline constexpr int32_t kPanRight = 100;

// Router outputs in the order Output 1/2, 3/4, 5/6, 7/8, S/PDIF Out.
inline constexpr int kOutputCount = 5;
inline constexpr int kSpdifOutput = 4;

// External boxes 1..5, each with channel pairs 1..4 and two MIDI flags.
inline constexpr int kBoxCount = 5;
inline constexpr int kBoxPairCount = 4;

inline constexpr int32_t kClockInternal = 1;
inline constexpr int32_t kClockSpdif = 2;
inline constexpr std::array<int32_t, 6> kInternalRates{22050, 32000, 44100, 48000, 88200, 96000};
// The S/PDIF input behaves as if a source were always connected.
inline constexpr int32_t kSpdifInputRate = 44100;

inline constexpr std::array<int32_t, 8> kAsioLatencyList{64, 128, 256, 512, 1024, 2048, 0, 0};
inline constexpr int32_t kDefaultAsioLatency = 256;
inline constexpr int32_t kDefaultInternalRate = 48000;
inline constexpr int32_t kSpeakerModeCount = 4;
inline constexpr std::array<int32_t, 5> kRouterModes{0, 2, 4, 6, 8};
// The general-purpose outputs remember a value for this many distinct masks.
inline constexpr std::size_t kMaxGpioMasks = 16;

inline constexpr int32_t kLibraryVersion = 0x0801;
inline constexpr std::array<int32_t, 3> kDriverVersion{8, 1, 0};

// The (channel, side index 0/1) a volume, pan, mute or solo code addresses;
// empty for any other code, the master's both-sides code included.
struct ChannelSide
{
    int channel = 0;
    int side = 0;
};
std::optional<ChannelSide> DecodeChannel(int32_t code);

bool IsInternalRate(int32_t hertz);
bool IsAsioLatency(int32_t samples);
bool IsRouterMode(int32_t mode);

using PerSide = std::array<std::array<int32_t, kSideCount>, kChannelCount>;

constexpr PerSide FilledPerSide(int32_t left, int32_t right)
{
    PerSide values{};
    for (auto& channel : values)
        channel = {left, right};
    return values;
}

// Everything one card remembers. A default-made card is a freshly powered
// one: every volume fully down, every mute on, left pans full left and right
// pans full right (the mixer's own reset positions), no solo.
struct CardState
{
    PerSide volume = FilledPerSide(kVolumeFullyDown, kVolumeFullyDown);
    PerSide pan = FilledPerSide(kPanLeft, kPanRight);
    PerSide mute = FilledPerSide(1, 1);
    PerSide solo = FilledPerSide(0, 0);
    // The master mute on both sides (code 0xA0003) reads back what was last
    // set on that code; setting it also sets both master sides.
    int32_t masterBothMute = 1;
    std::array<int32_t, kOutputCount> sources{1, 0, 0, 0, 1};
    int32_t routerMode = 0;
    std::array<std::array<int32_t, kBoxPairCount>, kBoxCount> boxChannels{};
    std::array<std::array<int32_t, 2>, kBoxCount> boxMidi{};
    int32_t daRear = 0;
    int32_t spdif = 0;
    int32_t clockSource = kClockInternal;
    int32_t internalRate = kDefaultInternalRate;
    int32_t rateLocked = 0;
    int32_t waveDriverGang = 0;
    int32_t asioLatency = kDefaultAsioLatency;
    int32_t speakerOutput = 0;
    std::map<int32_t, int32_t> gpio; // mask -> last value written with it

    bool AnySolo() const;

    bool operator==(const CardState&) const = default;
};

// The cards of one machine and the card the calls address.
struct Machine
{
    std::vector<CardState> cards;
    int currentCard = 0;

    // cardCount is clamped to 1..kMaxCards.
    static Machine Fresh(int cardCount);

    CardState& Current() { return cards[static_cast<std::size_t>(currentCard)]; }
    const CardState& Current() const { return cards[static_cast<std::size_t>(currentCard)]; }

    bool operator==(const Machine&) const = default;
};

int ClampCardCount(int cardCount);

} // namespace quillonsim
