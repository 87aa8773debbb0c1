#pragma once

#include "card/Edition.h"

#include <array>
#include <cstdint>
#include <span>

// Fixed geometry of the panel, in the page area's pixel coordinates: the card
// jacks of every layout, the box column and the jacks of every box kind, the
// header's page and card buttons, the routing page's buttons, clock display
// and level meters, the mixer's strips, meters and buttons, the DVD Output and
// Hardware Settings pages' buttons. The pages, the hit tests and the skin
// generator all read it from here, so a picture is drawn exactly where it is
// shown and hit.
namespace geometry {

struct Point
{
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// Left and top inside, right and bottom outside.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Point Centre() const { return {left + (right - left) / 2, top + (bottom - top) / 2}; }
    constexpr bool Intersects(const Rect& other) const
    {
        return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right &&
               top < other.bottom && other.top < bottom;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The page area: the menu bar sits above it, every position is given in it.
constexpr int kPageHeight = 396;

// The card picture's top-left corner on the routing page.
constexpr Point kCardPictureOrigin{10, 56};

// Jack layouts of the card picture; the edition says which.
using card::JackLayout;
JackLayout LayoutForCardKind(int cardKind);

struct CardJack
{
    int code;
    Rect rect;
};

// The 23 card jacks in their fixed test order: output ports 17..21, sources
// 33..43, input ports 49..53, MIDI 69 and 70. A jack a layout does not have is
// the empty rectangle at (-20, 0), which is never hit.
constexpr std::size_t kCardJackCount = 23;
std::span<const CardJack, kCardJackCount> CardJacks(JackLayout layout);

// The rectangle of the jack with this code, or the empty one.
Rect CardJackRect(JackLayout layout, int jackCode);
// The centre of the jack with this code, or (0, 0) when the layout has no entry for it.
Point CardJackCentre(JackLayout layout, int jackCode);

// The plate a card socket that stands alone on the board is drawn on: its
// jack rectangle and kSocketPlateMargin pixels around it, except toward a
// jack of the layout nearer than that, where it reaches only halfway across
// the gap between the two rectangles. So no socket's drawing reaches another
// jack where their rectangles do not overlap: jacks edge to edge get plates
// that meet at the common edge. The empty rectangle for a jack the layout
// does not have.
constexpr int kSocketPlateMargin = 3;
Rect SocketPlate(JackLayout layout, int jackCode);

// External boxes.
constexpr int kBoxColumnX = 418;
constexpr int kBoxWidth = 192;
constexpr int kBoxHeight = 68;
constexpr int kBoxSlots = 9; // slots 1..9 per card
constexpr int kMaxBoxRow = 6;

struct BoxKindInfo
{
    int kind;
    int picture;    // bitmap and name string resource
    int addCommand; // the Add Inputs command
    int audioJacks;
    bool midiJack;
    int litJackPicture; // 0 = none
    int fixedNumber;    // -1 = the user chooses; else the number the kind always has
};

// Kinds 1..9; nullptr for every other value (an empty slot or a value from a
// damaged file).
const BoxKindInfo* FindBoxKind(int kind);
std::span<const BoxKindInfo> BoxKinds();

// The top-left corner of a box in row r: (418, 68 r - 12), computed without
// overflow for any row a file may hold; for the farthest rows it stops where
// the whole box below it still fits in an int.
Point BoxOrigin(int row);
// The rectangle a box of row r covers, 192 x 68 from its origin; an empty
// rectangle at the origin for row 0 (not shown).
Rect BoxRect(int row);

struct BoxJacks
{
    std::array<Rect, 4> audio; // jacks 1..4
    Rect midi;
    friend bool operator==(const BoxJacks&, const BoxJacks&) = default;
};
// The jack rectangles of a box of this kind in this row. A jack the kind does
// not have is an empty rectangle at x = 418, never hit and never drawn.
BoxJacks BoxJackRects(int kind, int row);

// ---------------------------------------------------------------------------
// Page widths and the header every page shares.

constexpr int kNarrowPageWidth = 418;       // routing page without boxes, ADAT and DVD editions
constexpr int kWidePageWidth = 623;         // routing page with boxes, mixer, Hardware Settings
constexpr int kKind6RoutingPageWidth = 708; // card kind 6, routing page
constexpr int kCompactMixerPageWidth = 463; // kinds 2 and 4: Mixer and DVD Output pages
constexpr int kKind6MixerPageWidth = 516;   // kind 6: Mixer page

// The header strips and banners are copied from this source column on.
constexpr int kHeaderStripSourceColumn = 1;
// The second header of the mixer page and the DVD speaker picture start here.
constexpr int kSecondHeaderTop = 56;

// Page-select buttons in the order Wirefield, Mixer, Hardware Settings, DVD
// Output; an empty rectangle where the edition has no such button.
enum class PageButton
{
    Wirefield,
    Mixer,
    HardwareSettings,
    DvdOutput,
};
constexpr std::size_t kPageButtonCount = 4;
std::array<Rect, kPageButtonCount> PageButtonRects(int cardKind);

// Card-select buttons 1..4 as the header places them: from x 290 on the narrow
// routing page, from x 490 everywhere else; 29 x 28 hit rectangles at a pitch of
// 30 pixels (their pictures are 30 wide and tile without a gap).
constexpr int kCardButtonPitch = 30;
std::array<Rect, 4> CardButtonRects(bool narrowRoutingPage);

// ---------------------------------------------------------------------------
// Routing page: buttons, clock display, level meters.

constexpr Rect kResetButton{340, 66, 399, 86};   // card kind 0
constexpr Rect kDefaultButton{397, 68, 474, 86}; // card kind 6

// The five ADAT edition buttons (card kind 3), the page's left margin included.
enum class AdatButton
{
    Internal,
    Adat,
    Spdif,
    Master,
    Slave,
};
constexpr std::size_t kAdatButtonCount = 5;
std::span<const Rect, kAdatButtonCount> AdatButtonRects();

// The clock and sample-rate display: the clock picture at its corner, the rate
// label and the five digits of "%5d" below it.
constexpr Point kClockDisplay{55, 97};
constexpr Point kKind6ClockDisplay{539, 88};
Point ClockDisplayCorner(int cardKind);
constexpr Point kRateLabelOffset{6, 20};
constexpr Point kRateDigitsOffset{76, 20};
constexpr int kRateDigitCount = 5;
constexpr int kDigitGlyphWidth = 6; // glyph d lies at x = 6 d of the digit strip
constexpr int kDigitGlyphHeight = 8;

// One horizontal level-meter bar of the routing page, lit from the left.
struct MeterBar
{
    int channel; // meter pair 0..11
    int side;    // 1 left value, 2 right value
    Point at;    // left end, top row
    int length;
    int unlit;
    int lit;
    int full; // shown when the bar is exactly at full length
};
constexpr int kRoutingMeterHeight = 6;
// Every bar of a layout, in the row order of the page: the general layout
// (the ADAT edition too), the DVD edition's six rows, card kind 6.
std::span<const MeterBar> RoutingMeterBars(JackLayout layout);

// Card kind 6: the two activity lamps of meter pair 11.
struct ActivityLamp
{
    int side; // 1 left value, 2 right value
    Point at;
};
std::span<const ActivityLamp, 2> ActivityLamps();

// ---------------------------------------------------------------------------
// Mixer page.

constexpr int kMixerStripTop = 112;
constexpr int kMixerStripPitch = 53;
constexpr int kFirstStripX = 90;
constexpr int kMasterStrip = 11;
// The origin of strip 0..9 (x = 90 + 53 k, y = 112) or of the master strip 11 (0, 112).
Point StripOrigin(int strip);
// The strip caption is drawn one pixel below the strip's top.
constexpr Point kStripCaptionOffset{0, 1};
// Card kind 6 shows one more panel, captioned MIDI, at this x (strip 7's place).
constexpr int kKind6MidiStripX = 461;
// The captions the strips show: strips 0..9, the master's name plate (in
// capitals on the page) and card kind 6's MIDI panel.
constexpr std::array<const char*, 10> kStripCaptions{
    "Wave 1",    "Wave 2",  "Wave 3",  "Wave 4",  "S/PDIF Out",
    "S/PDIF In", "Input 1", "Input 2", "Input 3", "Input 4"};
constexpr const char* kMasterStripCaption = "Master";
constexpr const char* kMidiStripCaption = "MIDI";

// Where a fader control sits in its strip and how it moves.
struct FaderPlacement
{
    Point left;
    Point right;
    int positions;
    int travel;
    int captionHeight;
    int areaHeight;
};
constexpr FaderPlacement kChannelVolumeFader{{2, 75}, {30, 75}, 145, 117, 13, 116};
constexpr FaderPlacement kMasterVolumeFader{{11, 75}, {46, 75}, 73, 117, 13, 116};
constexpr FaderPlacement kPanControl{{3, 33}, {26, 33}, 201, 12, 9, -1};
// The coloured bar under a volume fader's thumb, in the fader's own pixels,
// and the thumb column it sets.
constexpr Rect kFaderFillBar{9, 20, 12, 124};
constexpr int kFaderThumbX = 4;

// Mute and solo buttons within their strip.
constexpr Rect kLeftMuteButton{1, 236, 25, 254};
constexpr Rect kRightMuteButton{25, 236, 49, 254};
constexpr Rect kLeftSoloButton{1, 255, 25, 273};
constexpr Rect kRightSoloButton{25, 255, 49, 273};
constexpr Rect kMasterMuteButton{19, 245, 71, 269};

// Vertical meter bars of the mixer page, lit from the bottom.
constexpr int kMixerMeterTop = 193;
constexpr int kMixerMeterBottom = 310;
constexpr int kMixerMeterLength = kMixerMeterBottom - kMixerMeterTop;
struct MixerMeterBar
{
    int strip; // 0..9 or 11
    int side;  // 1 left, 2 right
    int x;
    int width;
    int unlit;
    int lit;
};
// The master's two bars, then left and right of strips 0..9.
std::span<const MixerMeterBar> MixerMeterBars();
// The channel a strip's faders and buttons address and whose meter pair it
// shows: strips 0-4 channels 0-4, 5 S/PDIF In (9), 6-9 channels 5-8, the
// master 10; -1 for no strip.
constexpr int ChannelOfStrip(int strip)
{
    constexpr std::array<int, 10> kChannels{0, 1, 2, 3, 4, 9, 5, 6, 7, 8};
    if (strip == kMasterStrip)
        return 10;
    if (strip < 0 || strip >= static_cast<int>(kChannels.size()))
        return -1;
    return kChannels[static_cast<std::size_t>(strip)];
}

// Preset buttons 1..4 and the save button, by edition.
struct PresetButtonRow
{
    std::array<Rect, 4> presets;
    Rect save;
};
PresetButtonRow PresetButtonRects(int cardKind);

// Card kind 2: the two output source selectors and their captions.
constexpr Rect kSpdifSourceSelector{4, 91, 96, 102};
constexpr Rect kOutputSourceSelector{154, 91, 246, 102};
constexpr Point kSpdifSelectorCaption{97, 91};
constexpr Point kOutputSelectorCaption{247, 91};
// The selectors' captions and the items their lists show, in list order.
constexpr const char* kSpdifSelectorText = "S/PDIF Out";
constexpr const char* kOutputSelectorText = "Output 1/2";
constexpr std::array<const char*, 4> kSpdifSourceTexts{"Output Mixer", "S/PDIF In",
                                                       "Wave S/PDIF Out", "Input 1/2 In"};
constexpr std::array<const char*, 4> kOutputSourceTexts{"Output Mixer", "S/PDIF In", "Wave Out",
                                                        "Input 1/2 In"};

// ---------------------------------------------------------------------------
// DVD Output page, Hardware Settings page, boxes.

constexpr Point kSpeakerPictureOrigin{0, 56};
constexpr Rect kCentreSpeakerButton{233, 231, 280, 264};
constexpr Rect kRearSpeakerButton{160, 231, 193, 275};

constexpr Rect kSamplerBadge{525, 274, 615, 339};
constexpr Rect kAsioBadge{525, 344, 615, 376};

// The box number picture's corner within its box.
constexpr Point kBoxNumberOffset{129, 3};

} // namespace geometry
