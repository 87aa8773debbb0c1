/*
 * Builds the 42 volume and pan entries of the mixer page at compile time and picks the set that
 * fits the card kind. Volume and Pan fill in an entry from strip, side and tooltip, so the table
 * states just what differs. The two sets differ in four tooltips, and as tooltips are also the
 * keys in mixer files, they differ in those keys too. FaderValueText puts a fader's shown value
 * into words.
 */
#include "mixer/MixerFaderTable.h"

#include "mixer/MixerButtonTable.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <cstdlib>

namespace mixer {
namespace {

constexpr int kFaderStyle = 0;
constexpr int kPanStyle = 1;

constexpr MixerFaderEntry Volume(int strip, int side, const char* tooltip)
{
    // The master strip has its own placement and pictures, while the channel strips share one set.
    // A side other than kLeft is taken as right.
    const bool master = strip == geometry::kMasterStrip;
    const geometry::FaderPlacement& place =
        master ? geometry::kMasterVolumeFader : geometry::kChannelVolumeFader;
    const geometry::Point at = side == kLeft ? place.left : place.right;
    const int track = master ? res::kMasterFaderTrack : res::kChannelFaderTrack;
    // The values follow the field order of MixerFaderEntry: track appears twice because
    // thirdBitmap equals it, and positions - 1 makes the last position the default.
    return {StripChannelCode(strip, side),
            (side == kLeft ? controlid::LeftVolume : controlid::RightVolume) + strip,
            track,
            master ? res::kMasterFaderThumb : res::kChannelFaderThumb,
            track,
            at.x,
            at.y,
            place.positions,
            place.travel,
            place.captionHeight,
            place.areaHeight,
            place.positions - 1,
            tooltip,
            "",
            kFaderStyle,
            kVolumeKind,
            strip};
}

// A pan control rests at its own side: full left for the left one, full right
// for the right one.
constexpr MixerFaderEntry Pan(int strip, int side, const char* tooltip)
{
    const geometry::FaderPlacement& place = geometry::kPanControl;
    const geometry::Point at = side == kLeft ? place.left : place.right;
    // The mixer file code subtracts kPanCentre from the default position, so the left control's 0
    // becomes pan -100.
    return {StripChannelCode(strip, side),
            (side == kLeft ? controlid::LeftPan : controlid::RightPan) + strip,
            res::kPanTrack,
            res::kPanThumb,
            res::kPanTrack,
            at.x,
            at.y,
            place.positions,
            place.travel,
            place.captionHeight,
            place.areaHeight,
            side == kLeft ? 0 : place.positions - 1,
            tooltip,
            "",
            kPanStyle,
            kPanKind,
            strip};
}

constexpr int M = geometry::kMasterStrip;

// Entries 0 to 29 are the master and strips 0 to 6, 30 to 33 strip 7, 34 to 41 strips 8 and 9.
// ActiveEntryCounts cuts from the end, so moving an entry can change which controls a smaller
// edition gets.
constexpr std::array<MixerFaderEntry, kFaderTableEntries> kFaders{{
    Volume(M, kLeft, "Master Left Volume"),
    Volume(0, kLeft, "Wave1 Left Volume"),
    Volume(1, kLeft, "Wave2 Left Volume"),
    Volume(2, kLeft, "Wave3 Left Volume"),
    Volume(3, kLeft, "Wave4 Left Volume"),
    Volume(4, kLeft, "S/PDIF Out Left Volume"),
    Volume(5, kLeft, "S/PDIF In Left Volume"),
    Volume(6, kLeft, "Input1 Left Volume"),

    Volume(M, kRight, "Master Right Volume"),
    Volume(0, kRight, "Wave1 Right Volume"),
    Volume(1, kRight, "Wave2 Right Volume"),
    Volume(2, kRight, "Wave3 Right Volume"),
    Volume(3, kRight, "Wave4 Right Volume"),
    // The key mixer files have always carried for this fader.
    Volume(4, kRight, "S/PDIF Out RightVolume"),
    Volume(5, kRight, "S/PDIF In Right Volume"),
    Volume(6, kRight, "Input1 Right Volume"),

    Pan(0, kLeft, "Wave1 Left Pan"),
    Pan(0, kRight, "Wave1 Right Pan"),
    Pan(1, kLeft, "Wave2 Left Pan"),
    Pan(1, kRight, "Wave2 Right Pan"),
    Pan(2, kLeft, "Wave3 Left Pan"),
    Pan(2, kRight, "Wave3 Right Pan"),
    Pan(3, kLeft, "Wave4 Left Pan"),
    Pan(3, kRight, "Wave4 Right Pan"),
    Pan(4, kLeft, "S/PDIF Out Left Pan"),
    Pan(4, kRight, "S/PDIF Out Right Pan"),
    Pan(5, kLeft, "S/PDIF In Left Pan"),
    Pan(5, kRight, "S/PDIF In Right Pan"),
    Pan(6, kLeft, "Input1 Left Pan"),
    Pan(6, kRight, "Input1 Right Pan"),

    Volume(7, kLeft, "Input2 Left Volume"),
    Volume(7, kRight, "Input2 Right Volume"),
    Pan(7, kLeft, "Input2 Left Pan"),
    Pan(7, kRight, "Input2 Right Pan"),

    Volume(8, kLeft, "Input3 Left Volume"),
    Volume(9, kLeft, "Input4 Left Volume"),
    Volume(8, kRight, "Input3 Right Volume"),
    Volume(9, kRight, "Input4 Right Volume"),
    Pan(8, kLeft, "Input3 Left Pan"),
    Pan(8, kRight, "Input3 Right Pan"),
    Pan(9, kLeft, "Input4 Left Pan"),
    Pan(9, kRight, "Input4 Right Pan"),
}};

// The 7.1 edition's Input2 strip carries the MIDI playback.
constexpr std::size_t kInput2First = 30;
// The order has to match entries 30 to 33: left volume, right volume, left pan, right pan.
constexpr std::array<const char*, 4> kMidiTooltips{"Midi Left Volume", "Midi Right Volume",
                                                   "Midi Left Pan", "Midi Right Pan"};

constexpr std::array<MixerFaderEntry, kFaderTableEntries> MakeKind6Faders()
{
    std::array<MixerFaderEntry, kFaderTableEntries> faders = kFaders;
    // Ids, channel codes and places stay those of Input2; just the tooltip changes.
    for (std::size_t i = 0; i < kMidiTooltips.size(); ++i)
        faders[kInput2First + i].tooltip = kMidiTooltips[i];
    return faders;
}
constexpr std::array<MixerFaderEntry, kFaderTableEntries> kKind6Faders = MakeKind6Faders();

} // namespace

// The result refers to one of two constants, so it stays valid for the whole run. An index means
// the same strip, side and kind in either table.
const std::array<MixerFaderEntry, kFaderTableEntries>& MixerFaderTable(int cardKind)
{
    return card::EditionOf(cardKind).pageLayout == card::PageLayout::Kind6 ? kKind6Faders : kFaders;
}

QString FaderValueText(const MixerFaderEntry& entry, int value)
{
    if (entry.IsVolume())
        return QStringLiteral("%1 dB").arg(value);
    if (value == 0)
        return QStringLiteral("centre");
    // A pan of -30 gives "L 30": the letter carries the sign and abs drops it.
    return QStringLiteral("%1 %2")
        .arg(value < 0 ? QLatin1Char('L') : QLatin1Char('R'))
        .arg(std::abs(value));
}

} // namespace mixer
