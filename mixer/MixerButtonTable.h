#pragma once

#include "resources/CommandIds.h"
#include "resources/Geometry.h"

#include <array>
#include <cstdint>

namespace mixer {

// Channel code = channel number * 65536 + side.
constexpr int32_t ChannelCode(int channel, int side)
{
    return channel * 65536 + side;
}
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kBoth = 3;
// The channel code of a side of a strip (0..9, the master strip 11).
constexpr int32_t StripChannelCode(int strip, int side)
{
    return ChannelCode(geometry::ChannelOfStrip(strip), side);
}

// One mute or solo button of the mixer page. The tooltip text is also the key
// the mixer files store the state under.
struct MixerButtonEntry
{
    int32_t channelCode;
    int id;
    int offBitmap;
    int onBitmap;
    geometry::Rect rect; // within the strip
    const char* tooltip;
    int strip;

    bool IsMute() const
    {
        const int base = controlid::StripIdBase(id);
        return base == controlid::LeftMute || base == controlid::RightMute;
    }
    bool IsSolo() const
    {
        const int base = controlid::StripIdBase(id);
        return base == controlid::LeftSolo || base == controlid::RightSolo;
    }
};

constexpr int kButtonEntries = 41;
constexpr int kFaderEntries = 42;

// The 41 buttons in their fixed order: the master mute; mutes then solos,
// left then right, of Wave1 .. Input1; Input2's four; Input3 and Input4.
const std::array<MixerButtonEntry, kButtonEntries>& MixerButtonTable();

// How many entries of each table the edition uses.
struct ActiveCounts
{
    int faders;
    int buttons;
};
ActiveCounts ActiveEntryCounts(int cardKind);

} // namespace mixer
