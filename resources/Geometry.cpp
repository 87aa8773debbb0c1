/*
 * Answers where things lie on the panel's pages: jacks, socket plates, input boxes, meters, mixer
 * strips and buttons. A card kind goes through card::EditionOf, whose layout picks a constant
 * table or a starting x; LayoutForCardKind hands that layout to callers of the jack and meter
 * functions. The general and DVD meter tables are built at compile time from one row table, so a
 * changed row reaches both. Box positions are computed from a row number and clamped to int.
 * Nothing here changes at run time, so calls need no order and returned spans stay valid for the
 * whole run.
 */
#include "resources/Geometry.h"

#include "resources/CommandIds.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <limits>

namespace geometry {
namespace {

// Marks a jack that a layout lacks: no width or height, and left of the page's edge. Such a jack
// keeps its entry, so the three tables list the same kCardJackCount codes.
constexpr Rect kNone{-20, 0, -20, 0};

// clang-format off
constexpr std::array<CardJack, kCardJackCount> kGeneral{{
    {17, {146, 143, 157, 154}}, {18, {146, 195, 157, 206}}, {19, {146, 227, 157, 238}},
    {20, {146, 256, 157, 267}}, {21, {146, 287, 157, 298}},
    {33, {233, 119, 244, 130}}, {34, {233, 142, 244, 153}}, {35, {233, 177, 244, 188}},
    {36, {233, 211, 244, 222}}, {37, {233, 245, 244, 256}}, {38, {233, 279, 244, 290}},
    {39, {233, 192, 244, 203}}, {40, {233, 226, 244, 237}}, {41, {233, 260, 244, 271}},
    {42, {233, 294, 244, 305}}, {43, {233, 157, 244, 168}},
    {49, {305, 142, 320, 157}}, {50, {305, 177, 320, 192}}, {51, {305, 211, 320, 226}},
    {52, {305, 245, 320, 260}}, {53, {305, 279, 320, 294}},
    {69, {366, 260, 386, 280}}, {70, {366, 285, 386, 305}},
}};

// Without jacks 34 to 38, jacks 39 to 42 sit 8 pixels higher than in kGeneral and jack 43 sits 6
// higher. The remaining rects repeat kGeneral, so moving one of those means editing both tables.
constexpr std::array<CardJack, kCardJackCount> kDvd{{
    {17, {146, 143, 157, 154}}, {18, {146, 195, 157, 206}}, {19, {146, 227, 157, 238}},
    {20, {146, 256, 157, 267}}, {21, {146, 287, 157, 298}},
    {33, {233, 119, 244, 130}}, {34, kNone}, {35, kNone}, {36, kNone}, {37, kNone}, {38, kNone},
    {39, {233, 184, 244, 195}}, {40, {233, 218, 244, 229}}, {41, {233, 252, 244, 263}},
    {42, {233, 286, 244, 297}}, {43, {233, 151, 244, 162}},
    {49, {305, 142, 320, 157}}, {50, {305, 177, 320, 192}}, {51, {305, 211, 320, 226}},
    {52, {305, 245, 320, 260}}, {53, {305, 279, 320, 294}},
    {69, {366, 260, 386, 280}}, {70, {366, 285, 386, 305}},
}};

// Jacks 49 to 53, 69 and 70 repeat the rects of the other two tables; the rest have places of
// their own, and 37 and 38 are absent.
constexpr std::array<CardJack, kCardJackCount> kKind6{{
    {17, {392, 278, 404, 290}}, {18, {425, 180, 437, 192}}, {19, {373, 180, 385, 192}},
    {20, {320, 180, 332, 192}}, {21, {268, 180, 280, 192}},
    {33, {546, 147, 558, 159}}, {34, {336, 323, 348, 335}}, {35, {255, 323, 267, 335}},
    {36, {546, 293, 558, 305}}, {37, kNone}, {38, kNone},
    {39, {546, 182, 558, 194}}, {40, {546, 202, 558, 214}}, {41, {546, 224, 558, 236}},
    {42, {546, 245, 558, 257}}, {43, {546, 266, 558, 278}},
    {49, {305, 142, 320, 157}}, {50, {305, 177, 320, 192}}, {51, {305, 211, 320, 226}},
    {52, {305, 245, 320, 260}}, {53, {305, 279, 320, 294}},
    {69, {366, 260, 386, 280}}, {70, {366, 285, 386, 305}},
}};

// FindBoxKind takes entry kind - 1, so the entries must stay in order of kind without a gap. The
// fourth and fifth values must agree with BoxJackRects: how many audio rects it fills for the
// kind, and whether it fills the midi one. Kind 3, for example, has 2 and false.
constexpr std::array<BoxKindInfo, 9> kBoxKinds{{
    {1, 131, cmd::AddVeyraA, 4, true, res::kBoxLitJack, -1},
    {2, 175, cmd::AddUniversalBox, 4, true, res::kBoxLitJack, -1},
    {3, 133, cmd::AddCorralMaster, 2, false, res::kBoxLitSmallJack, 0},
    {4, 134, cmd::AddPlinthSynth, 1, false, res::kBoxLitSmallJack, 0},
    {5, 177, cmd::AddOrmandStation, 4, true, res::kBoxLitJack, -1},
    {6, 179, cmd::AddTesselInput, 1, false, res::kBoxLitSmallJack, 4},
    {7, 185, cmd::AddStrandModulator, 4, true, res::kBoxLitJack, -1},
    {8, 186, cmd::AddStelleConverter, 4, true, res::kBoxLitJack, -1},
    {9, 566, cmd::AddVeyraBContext, 4, true, 0, -1},
}};
// clang-format on

// Routing-page meters of the general layout: per row the channel, the y of
// the left and right bars and the (unlit, lit, full) pictures of each.
struct MeterRow
{
    int channel;
    int leftY;
    int rightY;
    int dvdLeftY; // 0 = the row is left out on the DVD edition
    // Read only when dvdLeftY is not 0; that field alone decides whether the row is kept.
    int dvdRightY;
    std::array<int, 3> left;
    std::array<int, 3> right;
};
// Five of the eleven rows have a dvdLeftY of 0, which leaves six rows and so the 12 bars of
// kDvdMeters. Adding a row or changing which ones are left out means changing the array sizes
// below as well.
constexpr std::array<MeterRow, 11> kMeterRows{{
    {10, 118, 124, 118, 124, {196, 197, 423}, {198, 199, 422}},
    {9, 142, 148, 0, 0, {203, 204, 421}, {206, 207, 419}},
    {4, 157, 163, 150, 156, {208, 209, 420}, {211, 212, 418}},
    {5, 176, 182, 0, 0, {213, 214, 398}, {228, 227, 399}},
    {0, 191, 197, 183, 189, {244, 243, 417}, {242, 241, 416}},
    {6, 210, 216, 0, 0, {226, 225, 402}, {224, 223, 403}},
    {1, 225, 231, 217, 223, {240, 239, 411}, {238, 237, 405}},
    {7, 244, 250, 0, 0, {222, 221, 406}, {220, 219, 407}},
    {2, 259, 265, 251, 257, {236, 235, 408}, {234, 233, 409}},
    {8, 278, 284, 0, 0, {218, 217, 410}, {216, 215, 404}},
    {3, 293, 299, 285, 291, {232, 231, 415}, {230, 229, 414}},
}};
// The right edge of jacks 33 to 43 in kGeneral, and of those that kDvd has: a bar starts where its
// jack ends, and 60 pixels on, at 304, it stops just short of the jacks at 305.
constexpr int kMeterX = 244;
constexpr int kMeterLength = 60;

// Row i fills bars 2i and 2i + 1, the left side (1) before the right (2). Row 3, channel 5, gives
// bars 6 and 7 at y 176 and 182.
constexpr std::array<MeterBar, 22> GeneralMeterBars()
{
    std::array<MeterBar, 22> bars{};
    for (std::size_t i = 0; i < kMeterRows.size(); ++i) {
        const MeterRow& row = kMeterRows[i];
        bars[2 * i] = {row.channel, 1,           {kMeterX, row.leftY}, kMeterLength,
                       row.left[0], row.left[1], row.left[2]};
        bars[2 * i + 1] = {
            row.channel,  2,           {kMeterX, row.rightY}, kMeterLength, row.right[0],
            row.right[1], row.right[2]};
    }
    return bars;
}

constexpr std::array<MeterBar, 12> DvdMeterBars()
{
    std::array<MeterBar, 12> bars{};
    // Counts bars written, not rows seen, so a skipped row leaves no hole: the third row, channel
    // 4, lands in bars 2 and 3. A row too many would index past the array, which stops the build
    // because kDvdMeters is evaluated at compile time.
    std::size_t n = 0;
    for (const MeterRow& row : kMeterRows) {
        if (row.dvdLeftY == 0)
            continue;
        bars[n++] = {row.channel, 1,          {kMeterX, row.dvdLeftY}, kMeterLength, row.left[0],
                     row.left[1], row.left[2]};
        bars[n++] = {
            row.channel,  2,           {kMeterX, row.dvdRightY}, kMeterLength, row.right[0],
            row.right[1], row.right[2]};
    }
    return bars;
}

constexpr std::array<MeterBar, 22> kGeneralMeters = GeneralMeterBars();
constexpr std::array<MeterBar, 12> kDvdMeters = DvdMeterBars();

// clang-format off
constexpr std::array<MeterBar, 18> kKind6Meters{{
    {10, 1, {558, 147}, 112, 468, 470, 472}, {10, 2, {558, 153}, 112, 469, 471, 473},
    {0, 1, {558, 181}, 112, 498, 500, 502},  {0, 2, {558, 187}, 112, 499, 501, 503},
    {1, 1, {558, 202}, 112, 504, 506, 508},  {1, 2, {558, 208}, 112, 505, 507, 509},
    {2, 1, {558, 223}, 112, 510, 512, 514},  {2, 2, {558, 229}, 112, 511, 513, 515},
    {3, 1, {558, 244}, 112, 516, 518, 520},  {3, 2, {558, 250}, 112, 517, 519, 521},
    {4, 1, {558, 265}, 112, 480, 482, 484},  {4, 2, {558, 271}, 112, 481, 483, 485},
    {6, 1, {558, 293}, 112, 492, 494, 496},  {6, 2, {558, 299}, 112, 493, 495, 497},
    {5, 1, {202, 337}, 84, 486, 488, 490},   {5, 2, {202, 343}, 84, 487, 489, 491},
    {9, 1, {313, 337}, 57, 474, 476, 478},   {9, 2, {313, 343}, 57, 475, 477, 479},
}};

constexpr std::array<ActivityLamp, 2> kActivityLamps{{{1, {84, 138}}, {2, {40, 138}}}};

// Each x is a base plus a shift of 10, so the first button covers x 50 to 102. The last two
// buttons sit 2 pixels higher than the first three and are a pixel lower in height.
constexpr std::array<Rect, kAdatButtonCount> kAdatButtons{{
    {40 + 10, 98, 92 + 10, 113}, {96 + 10, 98, 148 + 10, 113}, {152 + 10, 98, 204 + 10, 113},
    {212 + 10, 96, 262 + 10, 110}, {268 + 10, 96, 318 + 10, 110},
}};
// clang-format on

constexpr std::array<MixerMeterBar, 22> MakeMixerMeterBars()
{
    std::array<MixerMeterBar, 22> bars{{
        {kMasterStrip, 1, 30, 10, 266, 264},
        {kMasterStrip, 2, 65, 10, 266, 264},
    }};
    // Strip k takes bars 2 + 2k and 3 + 2k, behind the master strip's two; strip 9 ends at index
    // 21, the last one.
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<std::size_t>(2 + 2 * k);
        bars[i] = {k, 1, 110 + kMixerStripPitch * k, 5, 333, 295};
        bars[i + 1] = {k, 2, 115 + kMixerStripPitch * k, 5, 332, 296};
    }
    return bars;
}
constexpr std::array<MixerMeterBar, 22> kMixerMeters = MakeMixerMeterBars();

// Pins a value beyond int to the nearest limit. Callers must form the sum in long long, as 1LL * y
// + top does, or it would overflow before it gets here.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

JackLayout LayoutForCardKind(int cardKind)
{
    return card::EditionOf(cardKind).jackLayout;
}

std::span<const CardJack, kCardJackCount> CardJacks(JackLayout layout)
{
    // General leaves the switch instead of returning inside it, so a value that names no
    // enumerator also gets a table. With no default label, a compiler can warn when a new layout
    // is not handled.
    switch (layout) {
    case JackLayout::Dvd:
        return kDvd;
    case JackLayout::Kind6:
        return kKind6;
    case JackLayout::General:
        break;
    }
    return kGeneral;
}

Rect CardJackRect(JackLayout layout, int jackCode)
{
    for (const CardJack& jack : CardJacks(layout))
        if (jack.code == jackCode)
            return jack.rect;
    // An unknown code looks the same to the caller as a jack the layout lacks.
    return kNone;
}

// Grows the jack by kSocketPlateMargin on each side, then cuts back the sides that face close
// neighbours so that two plates do not overlap. In kGeneral, jack 43 ends at y 168 and jack 35
// starts at 177: half of the gap of 9 is 4, so the plate of 43 goes no lower than 172 and that of
// 35 no higher than 173.
Rect SocketPlate(JackLayout layout, int jackCode)
{
    const Rect jack = CardJackRect(layout, jackCode);
    // A jack the layout lacks must come back ungrown; the margin would give it an area and so a
    // visible size.
    if (jack.IsEmpty())
        return jack;
    const auto grown = [](const Rect& r) {
        return Rect{r.left - kSocketPlateMargin, r.top - kSocketPlateMargin,
                    r.right + kSocketPlateMargin, r.bottom + kSocketPlateMargin};
    };
    Rect plate = grown(jack);
    // The overlap test uses the full grown rects, not the plate as cut so far, so the result does
    // not depend on table order and both jacks of a pair reach the same verdict. Jacks that
    // overlap each other have no gap to share and are passed over. The min and max below keep the
    // tightest cut when several neighbours face one side.
    for (const CardJack& other : CardJacks(layout)) {
        const Rect& r = other.rect;
        if (other.code == jackCode || r.IsEmpty() || r.Intersects(jack) ||
            !grown(r).Intersects(grown(jack)))
            continue;
        // Apart along x, else along y: each of the two plates takes its
        // half of the gap, rounded down, on that side.
        if (r.left >= jack.right)
            plate.right = std::min(plate.right, jack.right + (r.left - jack.right) / 2);
        else if (r.right <= jack.left)
            plate.left = std::max(plate.left, jack.left - (jack.left - r.right) / 2);
        else if (r.top >= jack.bottom)
            plate.bottom = std::min(plate.bottom, jack.bottom + (r.top - jack.bottom) / 2);
        else
            plate.top = std::max(plate.top, jack.top - (jack.top - r.bottom) / 2);
    }
    return plate;
}

// An unknown code gives a default Point, unlike a jack the layout lacks, which gives the centre of
// kNone, left of the page.
Point CardJackCentre(JackLayout layout, int jackCode)
{
    for (const CardJack& jack : CardJacks(layout))
        if (jack.code == jackCode)
            return jack.rect.Centre();
    return {};
}

const BoxKindInfo* FindBoxKind(int kind)
{
    // A kind outside 1 to 9 gives null, so a caller with an unchecked number has to test the
    // result.
    if (kind < 1 || kind > static_cast<int>(kBoxKinds.size()))
        return nullptr;
    return &kBoxKinds[static_cast<std::size_t>(kind - 1)];
}

std::span<const BoxKindInfo> BoxKinds()
{
    return kBoxKinds;
}

Point BoxOrigin(int row)
{
    // A row far off the page still leaves room below the origin for the
    // whole box, so nothing drawn inside it passes the largest int.
    constexpr long long kHighest = std::numeric_limits<int>::max() - kBoxHeight;
    constexpr long long kLowest = std::numeric_limits<int>::min();
    // Rows are 68 pixels apart: row 1 starts at y 56, row 2 at 124. 68LL widens the product before
    // the clamp, so no row number can overflow it.
    return {kBoxColumnX, static_cast<int>(std::clamp(68LL * row - 12, kLowest, kHighest))};
}

Rect BoxRect(int row)
{
    const Point origin = BoxOrigin(row);
    // Row 0 gives a rect without area, at y -12.
    if (row == 0)
        return {origin.x, origin.y, origin.x, origin.y};
    return {origin.x, origin.y, origin.x + kBoxWidth, ClampToInt(1LL * origin.y + kBoxHeight)};
}

BoxJacks BoxJackRects(int kind, int row)
{
    const int y0 = BoxOrigin(row).y;
    // The x values are page positions, while top and bottom count from the box's origin. In row 1,
    // where y0 is 56, the second audio jack of a four-jack box is at (461, 95) to (482, 116).
    const auto at = [y0](int left, int top, int right, int bottom) {
        return Rect{left, ClampToInt(1LL * y0 + top), right, ClampToInt(1LL * y0 + bottom)};
    };
    // Jacks the kind does not have stay at this rect without area in the box's top-left corner;
    // for an unknown kind that is all five.
    const Rect none = at(kBoxColumnX, 0, kBoxColumnX, 0);
    BoxJacks jacks{{none, none, none, none}, none};
    switch (kind) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
        for (int i = 0; i < 4; ++i)
            jacks.audio[static_cast<std::size_t>(i)] = at(431 + 30 * i, 39, 452 + 30 * i, 60);
        jacks.midi = at(566, 38, 591, 63);
        break;
    case 3:
        jacks.audio[0] = at(473, 20, 488, 35);
        jacks.audio[1] = at(473, 39, 488, 54);
        break;
    case 4:
    case 6:
        jacks.audio[0] = at(473, 25, 488, 40);
        break;
    default:
        break;
    }
    return jacks;
}

std::array<Rect, kPageButtonCount> PageButtonRects(int cardKind)
{
    constexpr Rect first{15, 6, 81, 43};
    constexpr Rect second{85, 6, 148, 43};
    constexpr Rect third{155, 6, 215, 43};
    constexpr Rect fourth{225, 6, 282, 43};
    const card::Edition& edition = card::EditionOf(cardKind);
    // The index tells which button a rect belongs to, so an absent button keeps its slot as an
    // empty rect. Without the Wirefield page the buttons at 1 and 2 move up to the first two
    // places, and slot 3 stays empty whatever hasDvdPage says.
    if (!edition.hasWirefieldPage)
        return {Rect{}, first, second, Rect{}};
    return {first, second, third, edition.hasDvdPage ? fourth : Rect{}};
}

std::array<Rect, 4> CardButtonRects(bool narrowRoutingPage)
{
    // The narrow page moves the row 200 pixels left: the first button covers x 290 to 319 instead
    // of 490 to 519.
    const int x0 = narrowRoutingPage ? 290 : 490;
    std::array<Rect, 4> rects{};
    for (int i = 0; i < 4; ++i)
        rects[static_cast<std::size_t>(i)] = {x0 + kCardButtonPitch * i, 14,
                                              x0 + kCardButtonPitch * i + 29, 42};
    return rects;
}

std::span<const Rect, kAdatButtonCount> AdatButtonRects()
{
    return kAdatButtons;
}

Point ClockDisplayCorner(int cardKind)
{
    return card::EditionOf(cardKind).jackLayout == JackLayout::Kind6 ? kKind6ClockDisplay
                                                                     : kClockDisplay;
}

// The span has no fixed extent because the tables differ in length: 22 bars for General, 12 for
// Dvd and 18 for Kind6.
std::span<const MeterBar> RoutingMeterBars(JackLayout layout)
{
    switch (layout) {
    case JackLayout::Dvd:
        return kDvdMeters;
    case JackLayout::Kind6:
        return kKind6Meters;
    case JackLayout::General:
        break;
    }
    return kGeneralMeters;
}

std::span<const ActivityLamp, 2> ActivityLamps()
{
    return kActivityLamps;
}

Point StripOrigin(int strip)
{
    // The master strip's number is not a position in the row; it has to be caught before the pitch
    // is applied. Other numbers are not checked against a range.
    if (strip == kMasterStrip)
        return {0, kMixerStripTop};
    return {kFirstStripX + kMixerStripPitch * strip, kMixerStripTop};
}

std::span<const MixerMeterBar> MixerMeterBars()
{
    return kMixerMeters;
}

PresetButtonRow PresetButtonRects(int cardKind)
{
    // The row is the same on every edition, moved left on the narrower pages.
    int x0 = 480;
    switch (card::EditionOf(cardKind).pageLayout) {
    case card::PageLayout::Compact:
        x0 = 320;
        break;
    case card::PageLayout::Kind6:
        x0 = 370;
        break;
    case card::PageLayout::Wide:
        break;
    }
    PresetButtonRow row{};
    // Buttons 19 wide at a pitch of 20 leave one pixel between them. With x0 at 480 the last
    // preset ends at 559 and the save button runs from 565 to 608.
    for (int i = 0; i < 4; ++i)
        row.presets[static_cast<std::size_t>(i)] = {x0 + 20 * i, 76, x0 + 20 * i + 19, 96};
    row.save = {x0 + 85, 78, x0 + 128, 94};
    return row;
}

} // namespace geometry
