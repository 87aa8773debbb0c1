/*
 * Holds the standard controls and the two badges of a settings page as constant tables and hands
 * them out as read-only spans. Each row joins an id, a kind, a caption, a client rectangle and a
 * visibility group, so the layout can be changed here without touching the code that creates the
 * widgets. Row order is creation order. The ids tie the rows to the command rules, and the clock
 * radios' captions are also read back as the display names of the clock sources.
 */
#include "hwsettings/HardwarePageTable.h"

#include "hwsettings/HardwareRules.h"
#include "resources/ResourceIds.h"

namespace hwsettings {
namespace {

using enum ControlKind;
using enum ControlGroup;

// Rectangles are left, top, right, bottom. The Spdif and Clock rows cover the same area from y 226
// down, so those two groups are not meant to be visible together. A rate radio's offset from
// kRate22050 must match its place in kRadioRates: offset 3 is captioned 48,000 and kRadioRates[3]
// is 48000. Rows with id 0 are group boxes and labels, which send no command.
constexpr ControlRow kControls[] = {
    {id::kClockSettings,
     PushButton,
     "&Clock Settings",
     {20, 131, 160, 154},
     SubPageButtons,
     "clockSettingsButton"},
    {id::kEtc, PushButton, "&Etc.", {170, 131, 310, 154}, SubPageButtons, "etcButton"},

    {0, GroupBox, " SPDIF Out (AC-3) ", {20, 226, 520, 286}, Spdif, "spdifGroup"},
    {id::kConsumerMode, Radio, "Consumer Mode", {40, 246, 500, 261}, Spdif, "consumerMode"},
    {id::kProfessionalMode,
     Radio,
     "Professional Mode(Non-Audio)",
     {40, 261, 500, 281},
     Spdif,
     "professionalMode"},

    {0, GroupBox, " Driver Informations ", {20, 56, 520, 126}, Information, "informationGroup"},
    {0, RightLabel, "Driver Version :", {30, 72, 230, 88}, Information, "driverVersionLabel"},
    {0, RightLabel, "ASIO Latency :", {30, 88, 230, 104}, Information, "asioLatencyLabel"},
    {0,
     RightLabel,
     "Convert Resolution :",
     {30, 104, 230, 120},
     Information,
     "convertResolutionLabel"},
    {0, VersionText, nullptr, {240, 72, 400, 88}, Information, "driverVersion"},
    {0, LatencyReadout, nullptr, {240, 88, 400, 104}, Information, "latencyReadout"},
    {0, Text, "24 bit", {240, 104, 400, 120}, Information, "convertResolution"},

    {0, GroupBox, " Clock And Sample Rates (Hertz) ", {20, 226, 520, 376}, Clock, "clockGroup"},
    {0, GroupBox, "     ", {25, 246, 515, 316}, Clock, "internalClockGroup"},
    {id::kInternalClock,
     Radio,
     "Internal Master Clock (Hz)",
     {35, 246, 257, 266},
     Clock,
     "internalClock"},
    {id::kRate22050, Radio, "22,050", {40, 271, 110, 286}, Clock, "rate22050"},
    {id::kRate22050 + 1, Radio, "32,000", {120, 271, 190, 286}, Clock, "rate32000"},
    {id::kRate22050 + 2, Radio, "44,100", {200, 271, 270, 286}, Clock, "rate44100"},
    {id::kRate22050 + 3, Radio, "48,000", {280, 271, 350, 286}, Clock, "rate48000"},
    {id::kRate22050 + 4, Radio, "88,200", {360, 271, 430, 286}, Clock, "rate88200"},
    {id::kRate22050 + 5, Radio, "96,000", {440, 271, 510, 286}, Clock, "rate96000"},
    {id::kAutoRate, CheckBox, "Auto Rate", {36, 291, 200, 306}, Clock, "autoRate"},
    {id::kExternalClock,
     Radio,
     "External Master Clock (Hz)",
     {35, 321, 260, 341},
     Clock,
     "externalClock"},

    {0, GroupBox, " Waveout Driver ", {20, 156, 520, 221}, WaveDriver, "waveDriverGroup"},
    {0, RightLabel, "MME/ASIO Buffer", {25, 176, 115, 216}, WaveDriver, "bufferLabel"},
    {id::kBufferList, DropList, nullptr, {120, 181, 190, 306}, WaveDriver, "bufferList"},
    {0, Text, "Samples Per Second", {195, 176, 290, 216}, WaveDriver, "samplesPerSecond"},
};

// Badges have their own row type because they carry a bitmap resource instead of a caption, kind
// and group.
constexpr BadgeRow kBadges[] = {
    {id::kSamplerBadge, res::kSamplerBadge, geometry::kSamplerBadge},
    {id::kAsioBadge, res::kAsioBadge, geometry::kAsioBadge},
};

} // namespace

// The span points into a constant array of static storage, so callers may keep it or iterators
// into it.
std::span<const ControlRow> PageControls()
{
    return kControls;
}

std::span<const BadgeRow> PageBadges()
{
    return kBadges;
}

} // namespace hwsettings
