/*
 * Turns jack codes, box jack positions and picture numbers into the texts printed beside them. The
 * three lookups only read constant tables and keep no state, so they can be called in any order.
 * Both jack lookups first ask the geometry whether the layout or box kind has the jack, and only
 * then choose its name. The strings are literals, valid for the whole program and not to be freed.
 */
#include "resources/JackNames.h"

#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <array>
#include <utility>

namespace geometry {
namespace {

// clang-format off
constexpr std::array<std::pair<int, const char*>, 23> kCardJackNames{{
    {17, "S/PDIF Out"}, {18, "Output 1/2"}, {19, "Output 3/4"}, {20, "Output 5/6"},
    {21, "Output 7/8"},
    {33, "Ext.Mixer"}, {34, "S/PDIF In"}, {35, "Input 1/2"}, {36, "Input 3/4"},
    {37, "Input 5/6"}, {38, "Input 7/8"}, {39, "Wave Out 1/2"}, {40, "Wave Out 3/4"},
    {41, "Wave Out 5/6"}, {42, "Wave Out 7/8"}, {43, "Wave S/PDIF Out"},
    {49, "S/PDIF In"}, {50, "Input 1/2"}, {51, "Input 3/4"}, {52, "Input 5/6"},
    {53, "Input 7/8"},
    {69, "MIDI 1"}, {70, "MIDI 2"},
}};
// clang-format on

// The Orvia 7.1 card takes the MIDI synthesizer where the others have the
// Input 3/4 source.
constexpr std::pair<int, const char*> kKind6MidiSynth{36, "MIDI Synthesizer"};

// clang-format off
constexpr std::pair<int, const char*> kPictureCaptions[] = {
    {res::kWirefieldButton, "Wirefield"}, {res::kWirefieldButtonLit, "Wirefield"},
    {res::kKind6WirefieldButton, "Wirefield"}, {res::kKind6WirefieldButtonLit, "Wirefield"},
    {res::kMixerButton, "Mixer"}, {res::kMixerButtonLit, "Mixer"},
    {res::kKind6MixerButton, "Output Mixer"}, {res::kKind6MixerButtonLit, "Output Mixer"},
    {res::kOutputMixerButton, "Output Mixer"}, {res::kOutputMixerButtonLit, "Output Mixer"},
    {res::kHardwareButton, "Hardware"}, {res::kHardwareButtonLit, "Hardware"},
    {res::kDvdButton, "DVD Output"}, {res::kDvdButtonLit, "DVD Output"},
    {res::kPresetButtons[0].normal, "1"}, {res::kPresetButtons[0].selected, "1"},
    {res::kPresetButtons[1].normal, "2"}, {res::kPresetButtons[1].selected, "2"},
    {res::kPresetButtons[2].normal, "3"}, {res::kPresetButtons[2].selected, "3"},
    {res::kPresetButtons[3].normal, "4"}, {res::kPresetButtons[3].selected, "4"},
    {res::kSaveButton, "SAVE"}, {res::kSaveButtonPressed, "SAVE"},
    {res::kResetButton, "Reset"}, {res::kResetButtonPressed, "Reset"},
    {res::kDefaultButtonPressed, "Default"},
    {res::kAdatInternal, "Internal"}, {res::kAdatInternalLit, "Internal"},
    {res::kAdatAdat, "ADAT"}, {res::kAdatAdatLit, "ADAT"},
    {res::kAdatSpdif, "S/PDIF"}, {res::kAdatSpdifLit, "S/PDIF"},
    {res::kAdatMasterPressed, "Master"}, {res::kAdatSlavePressed, "Slave"},
    {res::kSamplerBadge, "SAMPLER COMPATIBLE"}, {res::kAsioBadge, "ASIO DRIVER"},
};
// clang-format on

constexpr std::array<const char*, 5> kFourJackBox{"In 1,2", "In 3,4", "In 5,6", "In 7,8", "MIDI"};

} // namespace

// A name alone does not identify a jack: codes 35 and 50 both give "Input 1/2", one as a source
// and one as an input port.
const char* CardJackName(card::JackLayout layout, int jackCode)
{
    // The name table is shared by all layouts, so without this test a jack this card lacks would
    // still get a name.
    if (CardJackRect(layout, jackCode).IsEmpty())
        return nullptr;
    // Must come before the table search, which would answer 36 with "Input 3/4".
    if (layout == card::JackLayout::Kind6 && jackCode == kKind6MidiSynth.first)
        return kKind6MidiSynth.second;
    for (const auto& [code, name] : kCardJackNames)
        if (code == jackCode)
            return name;
    return nullptr;
}

const char* BoxJackName(int kind, int jackIndex)
{
    const BoxKindInfo* info = FindBoxKind(kind);
    // The range test also keeps a negative index from becoming a huge one in the cast below.
    if (!info || jackIndex < 0 || jackIndex > 4)
        return nullptr;
    // MIDI is settled before the audio count is compared, because index 4 lies beyond the at most
    // four audio jacks.
    if (jackIndex == 4)
        return info->midiJack ? kFourJackBox[4] : nullptr;
    if (jackIndex >= info->audioJacks)
        return nullptr;
    // Here jackIndex is below the kind's audio jack count, so "Rear" needs no test of its own.
    switch (kind) {
    case 3:
        return jackIndex == 0 ? "Front" : "Rear";
    case 4:
        return "S/PDIF";
    default:
        return kFourJackBox[static_cast<std::size_t>(jackIndex)];
    }
}

// The normal and lit pictures of a button share one caption, so its name stays the same when
// pressed: 301 and 311 both give "1".
const char* PictureCaption(int picture)
{
    for (const auto& [number, caption] : kPictureCaptions)
        if (number == picture)
            return caption;
    return nullptr;
}

} // namespace geometry
