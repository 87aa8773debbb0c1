/*
 * Holds the fixed table of the mixer page's mute and solo buttons and tells how much of the button
 * and fader tables an edition uses. An entry ties a card channel code to a control id, two
 * pictures, a place and a tooltip. The mixer model addresses buttons by table index, and an
 * edition with fewer strips uses a shorter front part of the same table, so the order of entries
 * matters.
 */
#include "mixer/MixerButtonTable.h"

#include "card/Edition.h"
#include "resources/CommandIds.h"
#include "resources/ResourceIds.h"

namespace mixer {
namespace {

// clang-format off
#define QUILLON_MUTE_L(strip, name) {StripChannelCode(strip, kLeft), controlid::LeftMute + (strip), res::kMuteOff, res::kMuteOn, geometry::kLeftMuteButton, "Mute " name " Left", strip}
// The strip number is added to the id base, which IsMute and IsSolo look at to tell the kinds
// apart. The name must be a string literal, as it is joined to its neighbours at compile time:
// "Mute Wave1 Right".
#define QUILLON_MUTE_R(strip, name) {StripChannelCode(strip, kRight), controlid::RightMute + (strip), res::kMuteOff, res::kMuteOn, geometry::kRightMuteButton, "Mute " name " Right", strip}
#define QUILLON_SOLO_L(strip, name) {StripChannelCode(strip, kLeft), controlid::LeftSolo + (strip), res::kSoloOff, res::kSoloOn, geometry::kLeftSoloButton, "Solo " name " Left", strip}
#define QUILLON_SOLO_R(strip, name) {StripChannelCode(strip, kRight), controlid::RightSolo + (strip), res::kSoloOff, res::kSoloOn, geometry::kRightSoloButton, "Solo " name " Right", strip}

constexpr std::array<MixerButtonEntry, kButtonEntries> kButtons{{
    {StripChannelCode(geometry::kMasterStrip, kBoth), controlid::LeftMute + geometry::kMasterStrip, res::kMasterMuteOff, res::kMasterMuteOn, geometry::kMasterMuteButton, "Mute Master Volume", geometry::kMasterStrip},
    QUILLON_MUTE_L(0, "Wave1"), QUILLON_MUTE_R(0, "Wave1"),
    QUILLON_MUTE_L(1, "Wave2"), QUILLON_MUTE_R(1, "Wave2"),
    QUILLON_MUTE_L(2, "Wave3"), QUILLON_MUTE_R(2, "Wave3"),
    QUILLON_MUTE_L(3, "Wave4"), QUILLON_MUTE_R(3, "Wave4"),
    QUILLON_MUTE_L(4, "S/PDIF Out"), QUILLON_MUTE_R(4, "S/PDIF Out"),
    QUILLON_MUTE_L(5, "S/PDIF In"), QUILLON_MUTE_R(5, "S/PDIF In"),
    QUILLON_MUTE_L(6, "Input1"), QUILLON_MUTE_R(6, "Input1"),
    QUILLON_SOLO_L(0, "Wave1"), QUILLON_SOLO_R(0, "Wave1"),
    QUILLON_SOLO_L(1, "Wave2"), QUILLON_SOLO_R(1, "Wave2"),
    QUILLON_SOLO_L(2, "Wave3"), QUILLON_SOLO_R(2, "Wave3"),
    QUILLON_SOLO_L(3, "Wave4"), QUILLON_SOLO_R(3, "Wave4"),
    QUILLON_SOLO_L(4, "S/PDIF Out"), QUILLON_SOLO_R(4, "S/PDIF Out"),
    QUILLON_SOLO_L(5, "S/PDIF In"), QUILLON_SOLO_R(5, "S/PDIF In"),
    QUILLON_SOLO_L(6, "Input1"), QUILLON_SOLO_R(6, "Input1"),
    QUILLON_MUTE_L(7, "Input2"), QUILLON_MUTE_R(7, "Input2"),
    QUILLON_SOLO_L(7, "Input2"), QUILLON_SOLO_R(7, "Input2"),
    QUILLON_MUTE_L(8, "Input3"), QUILLON_MUTE_R(8, "Input3"),
    QUILLON_MUTE_L(9, "Input4"), QUILLON_MUTE_R(9, "Input4"),
    QUILLON_SOLO_L(8, "Input3"), QUILLON_SOLO_R(8, "Input3"),
    QUILLON_SOLO_L(9, "Input4"), QUILLON_SOLO_R(9, "Input4"),
}};
#undef QUILLON_MUTE_L
#undef QUILLON_MUTE_R
#undef QUILLON_SOLO_L
#undef QUILLON_SOLO_R
// clang-format on

} // namespace

const std::array<MixerButtonEntry, kButtonEntries>& MixerButtonTable()
{
    return kButtons;
}

ActiveCounts ActiveEntryCounts(int cardKind)
{
    // The strips an edition leaves out are the last ones of the tables.
    const int unused =
        (card::kChannelStrips - card::EditionOf(cardKind).channelStrips) * card::kEntriesPerStrip;
    // With seven of ten strips and four entries a strip, 12 entries fall away: 30 faders and 29
    // buttons are left, the master and strips 0 to 6. Strips 8 and 9 are interleaved at the end of
    // both tables, so they can only drop out together.
    return {kFaderEntries - unused, kButtonEntries - unused};
}

} // namespace mixer
