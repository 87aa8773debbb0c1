#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace mixer {

// The kinds of fader entry.
inline constexpr int kVolumeKind = 2;
inline constexpr int kPanKind = 1;

// One volume fader or pan control of the mixer page. The tooltip text is also
// the key the mixer files store the value under.
struct MixerFaderEntry
{
    int32_t channelCode;
    int id;
    int trackBitmap;
    int thumbBitmap;
    int thirdBitmap; // carried, never drawn: equal to the track
    int x;           // within the strip
    int y;
    int positions; // N
    int travel;    // pixels
    int captionHeight;
    int areaHeight;
    int defaultPosition;
    const char* tooltip;
    const char* caption; // always empty
    int style;           // 0 vertical fader, 1 horizontal pan control
    int kind;            // kVolumeKind or kPanKind
    int strip;

    bool IsVolume() const { return kind == kVolumeKind; }
    bool IsPan() const { return kind == kPanKind; }
};

// A pan control's position less this is the card's pan, -100 (left) .. 100.
inline constexpr int kPanCentre = 100;

// The value a fader shows in words: a volume's attenuation in dB ("-6 dB";
// value is the readout, one step a dB), a pan control's side and distance
// from the centre ("L 30", "centre", "R 30"; value is the position less
// kPanCentre).
QString FaderValueText(const MixerFaderEntry& entry, int value);

inline constexpr int kFaderTableEntries = 42;

// The 42 faders in their fixed order; card kind 6 names entries 30-33 "Midi ...".
const std::array<MixerFaderEntry, kFaderTableEntries>& MixerFaderTable(int cardKind);

} // namespace mixer
