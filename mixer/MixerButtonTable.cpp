#include "mixer/MixerButtonTable.h"

#include "card/Edition.h"

namespace mixer {
namespace {

// Strip index -> channel number: Wave1-4, S/PDIF Out, S/PDIF In, Input1-4.
constexpr std::array<int, 10> kStripChannel{0, 1, 2, 3, 4, 9, 5, 6, 7, 8};

constexpr geometry::Rect kLeftMute{1, 236, 25, 254};
constexpr geometry::Rect kRightMute{25, 236, 49, 254};
constexpr geometry::Rect kLeftSolo{1, 255, 25, 273};
constexpr geometry::Rect kRightSolo{25, 255, 49, 273};

// clang-format off
#define QUILLON_MUTE_L(strip, name) {ChannelCode(kStripChannel[strip], kLeft), 3000 + (strip), 272, 273, kLeftMute, "Mute " name " Left", strip}
#define QUILLON_MUTE_R(strip, name) {ChannelCode(kStripChannel[strip], kRight), 4000 + (strip), 272, 273, kRightMute, "Mute " name " Right", strip}
#define QUILLON_SOLO_L(strip, name) {ChannelCode(kStripChannel[strip], kLeft), 6000 + (strip), 274, 275, kLeftSolo, "Solo " name " Left", strip}
#define QUILLON_SOLO_R(strip, name) {ChannelCode(kStripChannel[strip], kRight), 7000 + (strip), 274, 275, kRightSolo, "Solo " name " Right", strip}

constexpr std::array<MixerButtonEntry, kButtonEntries> kButtons{{
    {ChannelCode(10, kBoth), 3011, 291, 292, {19, 245, 71, 269}, "Mute Master Volume", 11},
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
    return {kFaderEntries - unused, kButtonEntries - unused};
}

} // namespace mixer
