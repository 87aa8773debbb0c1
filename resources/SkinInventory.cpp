/*
 * Builds one list that describes the skin's pictures: format, number or name, size in pixels,
 * colour depth, and short texts on what a picture shows, what draws it and why it has that size. A
 * set of Add functions appends to the list page by page, taking many sizes from the geometry
 * tables so that a picture and the rectangle it fills come from one source. SkinInventory builds
 * the list on first use and keeps it. The Find functions walk it from the front and return a
 * pointer into it, or null when nothing matches.
 */
#include "resources/SkinInventory.h"

#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace res {
namespace {

using geometry::Rect;

// Shared reasons, so every picture of a family gives the same one.
constexpr const char* kWhyCard =
    "page 418 wide minus the 10-pixel margin; page height 396 minus 56";
constexpr const char* kWhyBanner =
    "the Hardware Settings banner: 622 x 48 shown from source column 1, so 623 wide; every "
    "header strip and title shares the height";
constexpr const char* kWhyPageButton =
    "the page button's hit rectangle (left, top)-(right, bottom)";
// The two directions are counted differently: the columns include both ends, 519 - 490 + 1 = 30,
// while the rows are a plain difference, 42 - 14 = 28. That gives the 30 x 28 of the card button
// pictures.
constexpr const char* kWhyCardButton =
    "card buttons at x 490-519, 520-549 ... (a 30-pixel pitch), y 14 to 42";
constexpr const char* kWhyCardJack = "the jack rectangle it is drawn at";
// For r = 1 the top is 68 - 12 = 56, level with the top of the routing page, and r = 2 starts at
// 124.
constexpr const char* kWhyBox = "a box occupies 192 x 68 from (418, 68 r - 12)";
constexpr const char* kWhyClock =
    "at the display corner; the rate row starts 20 rows lower; wide enough for the two words";
// 76 - 6 gives the 70 columns of the rate label pictures.
constexpr const char* kWhyRateLabel =
    "from corner + 6 to the digits at corner + 76, as tall as the 6 x 8 glyphs";
constexpr const char* kWhyDigits = "ten 6 x 8 glyphs, digit d at source x = 6 d";
constexpr const char* kWhyMeterRouting = "the bar's length from the meter table, 6 rows tall";
constexpr const char* kWhyMeterMixer = "117 rows from y 193 to 310; the bar's width";
constexpr const char* kWhyPreset =
    "presets at x 480-499, 500-519 ... (a 20-pixel pitch), y 76 to 96";
// The list is 4 pixels larger than its items each way: 77 + 4 = 81 across and 4 x 12 + 4 = 52
// down.
constexpr const char* kWhyItem = "77 x 12 items; the list of four is 81 x 52";

// Fills SkinPicture by position, so the order here has to follow the order of its members. The
// name stays empty, which marks the picture as one found by number, and the depth is fixed at 8
// bits. The members after the reason keep their defaults.
SkinPicture Bitmap(int number, int width, int height, std::string shows, std::string drawnBy,
                   std::string why)
{
    return {SkinFormat::Bitmap, number,        {}, width, height, 8, std::move(shows),
            std::move(drawnBy), std::move(why)};
}

// Takes only the size from the rectangle and drops its position. A change to the geometry
// therefore changes the size listed here, and the picture itself has to be redrawn to match.
SkinPicture AtRect(int number, const Rect& r, std::string shows, std::string drawnBy,
                   std::string why)
{
    return Bitmap(number, r.Width(), r.Height(), std::move(shows), std::move(drawnBy),
                  std::move(why));
}

// Lists a bitmap that is found by name. Its number is 0, so a search by number has to skip entries
// with a name, and Key returns the name for it.
SkinPicture Named(const char* name, int width, int height, const char* shows, const char* drawnBy,
                  const char* why)
{
    return {SkinFormat::Bitmap, 0, name, width, height, 8, shows, drawnBy, why};
}

// The same code can mean different jacks in different layouts, so the layout has to be the one the
// picture belongs to.
Rect Jack(geometry::JackLayout layout, int code)
{
    return geometry::CardJackRect(layout, code);
}

// Side 1 is left and any other value reads as right; nothing checks the range.
const char* SideName(int side)
{
    return side == 1 ? "left" : "right";
}

// Channels 0 to 11 have names. Any other value gives an empty text instead of an index outside the
// array, so the meter's description just lacks the name.
const char* ChannelName(int channel)
{
    constexpr std::array<const char*, 12> kNames{"Wave1",      "Wave2",     "Wave3",  "Wave4",
                                                 "S/PDIF Out", "Input1",    "Input2", "Input3",
                                                 "Input4",     "S/PDIF In", "Master", "extra pair"};
    return channel >= 0 && channel < 12 ? kNames[static_cast<std::size_t>(channel)] : "";
}

void AddHeader(std::vector<SkinPicture>& all)
{
    const char* routing = "routing page header strip from column 1";
    // The strips are shown from source column 1, so a picture needs one column more than the page
    // shows: 622 + 1 = 623, 417 + 1 = 418 and 708 + 1 = 709.
    all.push_back(Bitmap(
        kHeaderStripWide, 623, 48, "header banner, brushed anthracite with the name Wirefield",
        "routing page strip (622 shown), mixer title, Hardware Settings banner", kWhyBanner));
    all.push_back(Bitmap(kHeaderStripNarrow, 418, 48,
                         "the banner for the narrow page, name between page and card buttons",
                         routing, "417 columns shown from column 1; the banner's height"));
    all.push_back(Bitmap(kKind6HeaderStrip, 709, 48, "the banner of card kind 6 (Orvia 7.1)",
                         routing, "the 708-pixel routing page of kind 6 from column 1"));
    // The title shows 463 columns, yet the picture has the full 623 because the Hardware Settings
    // banner uses it too. The name has to lie within the first 463 columns or the title would cut
    // it off. The kind 6 banner follows the same rule with 516.
    all.push_back(Bitmap(
        kCompactBanner, 623, 48, "the banner of kinds 2 and 4, name within the first 463 columns",
        "mixer and DVD Output title (463 shown), Hardware Settings banner", kWhyBanner));
    all.push_back(Bitmap(kKind6Banner, 623, 48,
                         "the banner of kind 6, name within the first 516 columns",
                         "mixer title (516 shown), Hardware Settings banner", kWhyBanner));

    // The argument is the card kind and the index picks the button. Kind 0 supplies the three
    // common buttons, kind 4 the DVD Output button at index 3, and kind 2 its own Mixer button at
    // index 1, which sits in a different rectangle from kind 0's.
    const auto buttons = geometry::PageButtonRects(0);
    const Rect wirefield = buttons[0];
    const Rect mixer = buttons[1];
    const Rect hardware = buttons[2];
    const Rect dvd = geometry::PageButtonRects(4)[3];
    const Rect outputMixer = geometry::PageButtonRects(2)[1];
    const char* header = "header page button";
    all.push_back(
        AtRect(kWirefieldButton, wirefield, "page button Wirefield", header, kWhyPageButton));
    all.push_back(AtRect(kWirefieldButtonLit, wirefield,
                         "page button Wirefield, current or pressed", header, kWhyPageButton));
    // Kind 6's buttons take their size from kind 0's rectangles, so the two families of pictures
    // have equal sizes.
    all.push_back(AtRect(kKind6WirefieldButton, wirefield, "page button Wirefield 7.1 (kind 6)",
                         header, kWhyPageButton));
    all.push_back(AtRect(kKind6WirefieldButtonLit, wirefield,
                         "page button Wirefield 7.1 (kind 6), current or pressed", header,
                         kWhyPageButton));
    all.push_back(
        AtRect(kMixerButton, mixer, "page button External Mixer", header, kWhyPageButton));
    all.push_back(AtRect(kMixerButtonLit, mixer, "page button External Mixer, current or pressed",
                         header, kWhyPageButton));
    all.push_back(AtRect(kKind6MixerButton, mixer, "page button Output Mixer 7.1 (kind 6)", header,
                         kWhyPageButton));
    all.push_back(AtRect(kKind6MixerButtonLit, mixer,
                         "page button Output Mixer 7.1 (kind 6), current or pressed", header,
                         kWhyPageButton));
    all.push_back(AtRect(kOutputMixerButton, outputMixer, "page button Output Mixer (kind 2)",
                         header,
                         "kind 2's Mixer button takes the first rectangle (15, 6)-(81, 43)"));
    all.push_back(AtRect(kOutputMixerButtonLit, outputMixer,
                         "page button Output Mixer (kind 2), current or pressed", header,
                         "kind 2's Mixer button takes the first rectangle (15, 6)-(81, 43)"));
    // Sized from kind 0's rectangle, 215 - 155 = 60 columns, by the same measure that makes kind
    // 2's 148 - 85 = 63. The one pair of pictures is listed for both.
    all.push_back(
        AtRect(kHardwareButton, hardware, "page button Hardware Settings", header,
               "(155, 6)-(215, 43); on kind 2 it sits in the 63-pixel (85, 6)-(148, 43)"));
    all.push_back(
        AtRect(kHardwareButtonLit, hardware, "page button Hardware Settings, current or pressed",
               header, "(155, 6)-(215, 43); on kind 2 it sits in the 63-pixel (85, 6)-(148, 43)"));
    all.push_back(AtRect(kDvdButton, dvd, "page button DVD Output", header, kWhyPageButton));
    all.push_back(AtRect(kDvdButtonLit, dvd, "page button DVD Output, current or pressed", header,
                         kWhyPageButton));

    // Each card has three pictures, and a pressed button uses the selected one. The index counts
    // from 0 and the label from 1, so entry 0 is card button 1.
    for (std::size_t i = 0; i < kCardButtons.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const CardButtonPictures& pictures = kCardButtons[i];
        const char* drawnBy = "header card button";
        all.push_back(Bitmap(pictures.absent, 30, 28, "card button " + n + ", no such card",
                             drawnBy, kWhyCardButton));
        all.push_back(Bitmap(pictures.selected, 30, 28,
                             "card button " + n + ", selected (also pressed)", drawnBy,
                             kWhyCardButton));
        all.push_back(Bitmap(pictures.notSelected, 30, 28, "card button " + n + ", not selected",
                             drawnBy, kWhyCardButton));
    }
}

void AddRoutingPage(std::vector<SkinPicture>& all)
{
    using geometry::JackLayout;
    const char* page = "routing page at (10, 56)";
    // 418 - 10 = 408 columns and 396 - 56 = 340 rows. Kind 6 has the wider page, so its card below
    // is 708 - 10 = 698 columns at the same height.
    all.push_back(Bitmap(kCardPicture, 408, 340,
                         "the card, general layout: a socket with its label on every jack",
                         "routing page at (10, 56), kinds 0, 1, 5, 7 and the rest", kWhyCard));
    all.push_back(Bitmap(kDvdCardPicture, 408, 340,
                         "the DVD edition's card: no input sources, wave sources moved up", page,
                         kWhyCard));
    all.push_back(Bitmap(kAdatCardPicture, 408, 340,
                         "the ADAT edition's card, general jacks, clock source panel with "
                         "Master and Slave",
                         page, kWhyCard));
    all.push_back(Bitmap(kKind6CardPicture, 698, 340,
                         "the Orvia 7.1 card (kind 6) with its Default button", page,
                         "the 708-pixel page minus the margin: its meters reach x 670"));

    const char* clock = "routing page clock display";
    all.push_back(Bitmap(kClockInternal, 128, 18, "Internal MasterClock", clock, kWhyClock));
    all.push_back(Bitmap(kClockExternal, 128, 18, "External MasterClock", clock, kWhyClock));
    all.push_back(
        Bitmap(kKind6ClockInternal, 128, 18, "Internal MasterClock (kind 6)", clock, kWhyClock));
    all.push_back(
        Bitmap(kKind6ClockExternal, 128, 18, "External MasterClock (kind 6)", clock, kWhyClock));
    all.push_back(Bitmap(kRateLabel, 70, 8, "rate label: SAMPLE RATE", clock, kWhyRateLabel));
    all.push_back(Bitmap(kRateLabelLocked, 70, 8, "rate label: LOCKED RATE", clock, kWhyRateLabel));
    all.push_back(Bitmap(kKind6RateLabel, 70, 8, "rate label (kind 6)", clock, kWhyRateLabel));
    all.push_back(
        Bitmap(kKind6RateLabelLocked, 70, 8, "rate label, locked (kind 6)", clock, kWhyRateLabel));
    all.push_back(Bitmap(kDigitStrip, 60, 8, "digit strip 0..9", clock, kWhyDigits));
    all.push_back(Bitmap(kKind6DigitStrip, 60, 8, "digit strip 0..9 (kind 6)", clock, kWhyDigits));

    const char* buttons = "routing page button";
    const char* whyButton = "the button's rectangle";
    all.push_back(
        AtRect(kResetButton, geometry::kResetButton, "Reset button (kind 0)", buttons, whyButton));
    all.push_back(AtRect(kResetButtonPressed, geometry::kResetButton, "Reset button, pressed",
                         buttons, whyButton));
    // Only the pressed state is listed, since the kind 6 card picture already shows the button at
    // rest. The ADAT edition's Master and Slave buttons below work the same way, as its card
    // picture includes them.
    all.push_back(AtRect(kDefaultButtonPressed, geometry::kDefaultButton,
                         "Default button (kind 6), pressed", buttons, whyButton));
    const auto adat = geometry::AdatButtonRects();
    using geometry::AdatButton;
    // Uses the enum value as the index, so the order of AdatButton has to match the order in which
    // AdatButtonRects returns its rectangles.
    const auto rect = [&](AdatButton b) { return adat[static_cast<std::size_t>(b)]; };
    all.push_back(AtRect(kAdatInternal, rect(AdatButton::Internal), "ADAT edition: Internal",
                         buttons, whyButton));
    all.push_back(AtRect(kAdatInternalLit, rect(AdatButton::Internal),
                         "ADAT edition: Internal, lit", buttons, whyButton));
    all.push_back(
        AtRect(kAdatAdat, rect(AdatButton::Adat), "ADAT edition: ADAT", buttons, whyButton));
    all.push_back(AtRect(kAdatAdatLit, rect(AdatButton::Adat), "ADAT edition: ADAT, lit", buttons,
                         whyButton));
    all.push_back(
        AtRect(kAdatSpdif, rect(AdatButton::Spdif), "ADAT edition: S/PDIF", buttons, whyButton));
    all.push_back(AtRect(kAdatSpdifLit, rect(AdatButton::Spdif), "ADAT edition: S/PDIF, lit",
                         buttons, whyButton));
    all.push_back(AtRect(kAdatMasterPressed, rect(AdatButton::Master),
                         "ADAT edition: Master, pressed", buttons, whyButton));
    all.push_back(AtRect(kAdatSlavePressed, rect(AdatButton::Slave), "ADAT edition: Slave, pressed",
                         buttons, whyButton));

    // A lit picture may serve several jacks, and the code passed to Jack names just one of them to
    // get the size. Code 34 stands for the sources and S/PDIF Out. The outputs are separate in the
    // general layout, codes 18 to 21 for pairs 1/2 to 7/8, because each picture carries its own
    // label.
    const char* lit = "routing page, jack highlight of a press";
    all.push_back(
        AtRect(kLitExtMixer, Jack(JackLayout::General, 33), "Ext.Mixer, lit", lit, kWhyCardJack));
    all.push_back(AtRect(kLitSource, Jack(JackLayout::General, 34), "source or S/PDIF Out, lit",
                         lit, kWhyCardJack));
    all.push_back(
        AtRect(kLitOutput12, Jack(JackLayout::General, 18), "Output 1/2, lit", lit, kWhyCardJack));
    all.push_back(
        AtRect(kLitOutput34, Jack(JackLayout::General, 19), "Output 3/4, lit", lit, kWhyCardJack));
    all.push_back(
        AtRect(kLitOutput56, Jack(JackLayout::General, 20), "Output 5/6, lit", lit, kWhyCardJack));
    all.push_back(
        AtRect(kLitOutput78, Jack(JackLayout::General, 21), "Output 7/8, lit", lit, kWhyCardJack));
    all.push_back(
        AtRect(kLitInputPort, Jack(JackLayout::General, 50), "input port, lit", lit, kWhyCardJack));
    all.push_back(
        AtRect(kLitMidiPort, Jack(JackLayout::General, 69), "MIDI 1 port, lit", lit, kWhyCardJack));
    // Codes belong to a layout: 33 is Ext.Mixer in the general one and a source here. Kind 6 has
    // one lit picture for its output pairs, sized from code 18.
    all.push_back(AtRect(kKind6LitSource, Jack(JackLayout::Kind6, 33), "source, lit (kind 6)", lit,
                         kWhyCardJack));
    all.push_back(AtRect(kKind6LitInputSource, Jack(JackLayout::Kind6, 35),
                         "S/PDIF In or Input 1/2 source, lit (kind 6)", lit, kWhyCardJack));
    all.push_back(AtRect(kKind6LitSpdifOut, Jack(JackLayout::Kind6, 17), "S/PDIF Out, lit (kind 6)",
                         lit, kWhyCardJack));
    all.push_back(AtRect(kKind6LitOutput, Jack(JackLayout::Kind6, 18), "output pair, lit (kind 6)",
                         lit, kWhyCardJack));
    all.push_back(Bitmap(kLampOff, 10, 10, "activity lamp, dark (kind 6)",
                         "routing page meters, kind 6", "a 10-pixel lamp"));
    all.push_back(Bitmap(kLampOn, 10, 10, "activity lamp, lit (kind 6)",
                         "routing page meters, kind 6", "a 10-pixel lamp"));
}

void AddMeters(std::vector<SkinPicture>& all)
{
    // Both layouts are walked because each has its own bar table with its own picture numbers. The
    // suffix keeps the descriptions apart, as in "level meter Wave1 left, unlit (kind 6)".
    for (const auto layout : {geometry::JackLayout::General, geometry::JackLayout::Kind6}) {
        const std::string edition = layout == geometry::JackLayout::Kind6 ? " (kind 6)" : "";
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout)) {
            const std::string what = std::string("level meter ") + ChannelName(bar.channel) + " " +
                                     SideName(bar.side) + ", ";
            // Adds one state of the current bar. The lambda holds references to the loop's
            // variables, so it may only be called within the same pass.
            const auto add = [&](int number, const char* state) {
                all.push_back(Bitmap(number, bar.length, geometry::kRoutingMeterHeight,
                                     what + state + edition, "routing page level meters",
                                     kWhyMeterRouting));
            };
            add(bar.unlit, "unlit");
            add(bar.lit, "lit");
            add(bar.full, "full");
        }
    }
    // Every channel strip shares one pair of pictures per side.
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars()) {
        // Strip 0 stands for all channel strips. Without this test, every further strip would list
        // the same pictures again. Both sides of strip 0 pass, so the channels get a left pair and
        // a right pair.
        if (bar.strip != geometry::kMasterStrip && bar.strip != 0)
            continue;
        if (bar.strip == geometry::kMasterStrip && bar.side == 2)
            continue; // the master's two bars share one pair too
        const std::string what =
            bar.strip == geometry::kMasterStrip
                ? std::string("mixer meter, master, ")
                : std::string("mixer meter, channel ") + SideName(bar.side) + ", ";
        // Mixer meters stand upright: the bar's width is the picture's width and the fixed length
        // is its height. The routing meters above lie flat, with the bar's length as the width.
        // There is also no "full" state here.
        all.push_back(Bitmap(bar.unlit, bar.width, geometry::kMixerMeterLength, what + "unlit",
                             "mixer page level meters", kWhyMeterMixer));
        all.push_back(Bitmap(bar.lit, bar.width, geometry::kMixerMeterLength, what + "lit",
                             "mixer page level meters", kWhyMeterMixer));
    }
}

void AddBoxes(std::vector<SkinPicture>& all)
{
    // Ordered by box kind, with kind 1 first. The lookup below uses kind - 1 without a check, so
    // the kinds in the geometry table have to stay within 1 to 9, and a new kind needs a name here
    // as well.
    constexpr std::array<const char*, 9> kModels{
        "Veyra A",          "Universal Box",    "Corral Master (Front, Rear)",
        "Plinth Synth",     "Ormand Station",   "Tessel Input",
        "Strand Modulator", "Stelle Converter", "Veyra B"};
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds())
        all.push_back(
            Bitmap(kind.picture, geometry::kBoxWidth, geometry::kBoxHeight,
                   std::string("box: ") + kModels[static_cast<std::size_t>(kind.kind - 1)],
                   "routing page, box of its row", kWhyBox));
    // The picture numbers must run without a gap, as the digit is worked out from the distance to
    // the first one: the first picture shows 1, the next 2, and the last number is included.
    for (int number = kFirstBoxNumberPicture; number <= kLastBoxNumberPicture; ++number)
        all.push_back(Bitmap(number, 40, 11,
                             "box number switch set to " +
                                 std::to_string(number - kFirstBoxNumberPicture + 1),
                             "box at (x + 129, y + 3)", "a switch block with the digit, 40 x 11"));
    // Kind 1 supplies the larger jacks and kind 3 the small ones that kinds 3, 4 and 6 share.
    // AtRect keeps only the size, so it makes no difference where on the page these boxes lie.
    const geometry::BoxJacks four = geometry::BoxJackRects(1, 1);
    const geometry::BoxJacks small = geometry::BoxJackRects(3, 1);
    const char* lit = "box jack a pressed card port can link to";
    all.push_back(AtRect(kBoxLitJack, four.audio[0], "audio jack of a four-jack box, lit", lit,
                         "the box jack rectangle (21 x 21)"));
    all.push_back(AtRect(kBoxLitMidiJack, four.midi, "MIDI jack of a box, lit", lit,
                         "the MIDI jack rectangle (25 x 25)"));
    all.push_back(AtRect(kBoxLitSmallJack, small.audio[0], "jack of kinds 3, 4 and 6, lit", lit,
                         "the jack rectangle of kinds 3, 4 and 6 (15 x 15)"));
}

void AddMixerPage(std::vector<SkinPicture>& all)
{
    // From the strips at y 112 to the page bottom at 396, which is 284 rows. The background and
    // the strip panel share this height so that a panel covers the background right down to the
    // end of the page.
    const int height = geometry::kPageHeight - geometry::kMixerStripTop;
    all.push_back(Bitmap(kMixerSecondHeader, 623, 56, "second header: presets row, title",
                         "mixer page at (0, 56)", "the 623 page; y 56 to the strips at 112"));
    all.push_back(Bitmap(kCompactSecondHeader, 463, 56,
                         "second header of kinds 2 and 4, room for the source selectors",
                         "mixer page at (0, 56)", "the 463 page; y 56 to 112"));
    all.push_back(Bitmap(kKind6SecondHeader, 516, 56, "second header of kind 6",
                         "mixer page at (0, 56)", "the 516 page; y 56 to 112"));
    all.push_back(Bitmap(kMixerBackground, 623, height, "mixer background with the master section",
                         "mixer page at (0, 112)",
                         "the widest mixer page, y 112 to the page bottom 396"));
    all.push_back(Bitmap(kStripPanel, geometry::kMixerStripPitch, height, "one channel strip panel",
                         "mixer page at (90 + 53 k, 112)", "the strip pitch, y 112 to 396"));
    // The strips are in a different order from the channels in ChannelName: S/PDIF In is at index
    // 5 here and at 9 there, and the inputs follow it here. An index from one table can't be used
    // in the other.
    constexpr std::array<const char*, 10> kStripNames{
        "Wave 1",    "Wave 2",  "Wave 3",  "Wave 4",  "S/PDIF Out",
        "S/PDIF In", "Input 1", "Input 2", "Input 3", "Input 4"};
    // Caption numbers are consecutive from kFirstStripCaption, in the order of kStripNames. Strip
    // k is drawn at x = 90 + 53 k, so S/PDIF In, k = 5, starts at x 355.
    for (int k = 0; k < 10; ++k)
        all.push_back(
            Bitmap(kFirstStripCaption + k, geometry::kMixerStripPitch, 16,
                   std::string("strip caption ") + kStripNames[static_cast<std::size_t>(k)],
                   "mixer page at (90 + 53 k, 113)", "the strip's width; 16 rows"));
    // x 461 is 90 + 53 x 7, so the MIDI strip takes the place of strip 7 on kind 6's page.
    all.push_back(Bitmap(kMidiStripCaption, geometry::kMixerStripPitch, 16, "strip caption MIDI",
                         "mixer page of kind 6 at (461, 113)", "the strip's width; 16 rows"));
    // 56 columns from x 97 end at 152, which leaves column 96 free on the left and column 153 on
    // the right before the next selector at 154.
    all.push_back(Bitmap(kSpdifSelectorCaption, 56, 11, "caption: to S/PDIF Out",
                         "mixer page of kind 2 at (97, 91)",
                         "between the selector's end at 96 and the next selector at 154; its "
                         "height"));
    all.push_back(Bitmap(kOutputSelectorCaption, 56, 11, "caption: to Output 1/2",
                         "mixer page of kind 2 at (247, 91)", "the same size as caption 438"));

    // The readout band starts at row 116 + 10 = 126, so a track of 142 rows leaves 16 rows for it.
    const char* slider = "CSlider";
    const char* whyTrack =
        "the travel of 117 plus the 10-row thumb from row 1, and the readout band from row 126 "
        "(area height 116 + 10); 18 wide between the fader's x and the meters";
    all.push_back(
        Bitmap(kChannelFaderTrack, 18, 142, "channel volume fader track", slider, whyTrack));
    all.push_back(Bitmap(kChannelFaderThumb, 13, 10, "channel volume fader thumb", slider,
                         "13 wide from the thumb x 4 around the fill bar x 9..12; 10 rows start "
                         "the travel at row 1: (116 - 13 - 117 - 10) / 2 = -12"));
    all.push_back(
        Bitmap(kMasterFaderTrack, 18, 142, "master volume fader track", slider, whyTrack));
    all.push_back(Bitmap(kMasterFaderThumb, 13, 10, "master volume fader thumb", slider,
                         "as the channel thumb"));
    // 12 + 8 + 2 = 22 columns: the travel, the thumb and a pixel at each side.
    all.push_back(Bitmap(kPanTrack, 22, 9, "pan control track", slider,
                         "travel 12 + thumb 8 + a pixel each side; the thumb row"));
    // The sum relies on integer division, which cuts towards zero: -19 / 2 is -9 and not -9.5 or
    // -10, so 9 - 9 gives row 0. A thumb of another height would land on a different row.
    all.push_back(Bitmap(kPanThumb, 8, 9, "pan control thumb", slider,
                         "9 rows put the thumb at row 0: 9 + (-1 - 9 - 9) / 2 = 0"));

    const char* toggle = "CToggleButton";
    all.push_back(Bitmap(kMuteOff, 24, 18, "mute button, off", toggle, "24 x 18 mute button"));
    all.push_back(Bitmap(kMuteOn, 24, 18, "mute button, on", toggle, "24 x 18 mute button"));
    all.push_back(Bitmap(kSoloOff, 24, 18, "solo button, off", toggle, "24 x 18 solo button"));
    all.push_back(Bitmap(kSoloOn, 24, 18, "solo button, on", toggle, "24 x 18 solo button"));
    // 71 - 19 = 52 and 269 - 245 = 24, so the bitmap is one column and one row smaller than its
    // rectangle and leaves the last of each uncovered.
    const char* whyMaster =
        "51 x 23 master mute bitmap, drawn at (0, 0) in its 52 x 24 rectangle (19, 245)-(71, 269)";
    all.push_back(Bitmap(kMasterMuteOff, 51, 23, "master mute button, off", toggle, whyMaster));
    all.push_back(Bitmap(kMasterMuteOn, 51, 23, "master mute button, on", toggle, whyMaster));

    const char* presets = "preset buttons (owner-drawn bitmap buttons)";
    for (std::size_t i = 0; i < kPresetButtons.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        all.push_back(Bitmap(kPresetButtons[i].normal, 20, 20, "preset " + n, presets, kWhyPreset));
        all.push_back(Bitmap(kPresetButtons[i].selected, 20, 20, "preset " + n + ", selected",
                             presets, kWhyPreset));
    }
    // 608 - 565 + 1 = 44 columns with both ends counted, and 94 - 78 = 16 rows as a plain
    // difference.
    const char* whySave = "save button at x 565-608 (44 columns), y 78 to 94";
    all.push_back(Bitmap(kSaveButton, 44, 16, "save button", presets, whySave));
    all.push_back(Bitmap(kSaveButtonPressed, 44, 16, "save button, pressed", presets, whySave));

    const char* selector = "CDropDownSelector (card kind 2)";
    all.push_back(AtRect(kSelectorBackground, geometry::kSpdifSourceSelector, "selector background",
                         selector, "the selector's rectangle (4, 91)-(96, 102)"));
    // The selector's 92 columns are a 2-pixel border, the 77 of an item, the 11 of the drop button
    // and another 2-pixel border. Changing the width of one of these parts means changing the
    // others or the rectangle.
    const char* whyDrop = "92 = 2 + 77 + 11 + 2 with the items; as tall as the selector";
    all.push_back(Bitmap(kSelectorDrop, 11, 11, "selector drop button", selector, whyDrop));
    all.push_back(
        Bitmap(kSelectorDropPressed, 11, 11, "selector drop button, list open", selector, whyDrop));
    constexpr std::array<const char*, 4> kSpdifItems{
        "item Output Mixer (S/PDIF Out)", "item S/PDIF In (S/PDIF Out)",
        "item Wave S/PDIF Out (S/PDIF Out)", "item Input 1/2 In (S/PDIF Out)"};
    constexpr std::array<const char*, 4> kOutputItems{
        "item Output Mixer (Output 1/2)", "item S/PDIF In (Output 1/2)",
        "item Wave Out (Output 1/2)", "item Input 1/2 In (Output 1/2)"};
    // The two selectors have separate item pictures even where the choices read alike. Each text
    // goes with the picture number at the same index, so the order of these arrays has to follow
    // kSpdifSourceItems and kOutputSourceItems.
    for (std::size_t i = 0; i < 4; ++i) {
        all.push_back(Bitmap(kSpdifSourceItems[i], 77, 12, kSpdifItems[i], selector, kWhyItem));
        all.push_back(Bitmap(kOutputSourceItems[i], 77, 12, kOutputItems[i], selector, kWhyItem));
    }
}

void AddOtherPages(std::vector<SkinPicture>& all)
{
    const int width = geometry::kCompactMixerPageWidth;
    const int height = geometry::kPageHeight - geometry::kSpeakerPictureOrigin.y;
    const char* why = "the 463-pixel DVD Output page from y 56 to 396";
    const char* dvd = "DVD Output page at (0, 56)";
    // The index works out as 1 for the rear speakers plus 2 for centre/woofer: 0 is front only, 1
    // adds the rear, 2 adds centre/woofer and 3 has both.
    all.push_back(Bitmap(kSpeakerPictures[0], width, height, "speakers: front only", dvd, why));
    all.push_back(Bitmap(kSpeakerPictures[1], width, height, "speakers: front and rear", dvd, why));
    all.push_back(
        Bitmap(kSpeakerPictures[2], width, height, "speakers: front and centre/woofer", dvd, why));
    all.push_back(Bitmap(kSpeakerPictures[3], width, height,
                         "speakers: front, rear and centre/woofer", dvd, why));
    const Rect centre = geometry::kCentreSpeakerButton;
    const Rect rear = geometry::kRearSpeakerButton;
    const char* button = "DVD Output page speaker button";
    // The speaker buttons have names instead of numbers, so they are found through the
    // FindSkinBitmap that takes a name.
    all.push_back(Named(kCentreButtonUp, centre.Width(), centre.Height(),
                        "centre/woofer button, off", button, "(233, 231)-(280, 264)"));
    all.push_back(Named(kCentreButtonDown, centre.Width(), centre.Height(),
                        "centre/woofer button, on", button, "(233, 231)-(280, 264)"));
    all.push_back(Named(kRearButtonUp, rear.Width(), rear.Height(), "rear button, off", button,
                        "(160, 231)-(193, 275)"));
    all.push_back(Named(kRearButtonDown, rear.Width(), rear.Height(), "rear button, on", button,
                        "(160, 231)-(193, 275)"));

    const char* badge = "Hardware Settings page badge (CBitmapPushButton)";
    // The badge's rectangle is 615 - 525 = 90 columns wide, 4 more than the picture, while the
    // height fits exactly: 339 - 274 = 65. The ASIO badge is the same, with 376 - 344 = 32 rows.
    all.push_back(Bitmap(kSamplerBadge, 86, 65, "sampler-compatibility badge", badge,
                         "86 x 65 in the rectangle (525, 274)-(615, 339)"));
    all.push_back(Bitmap(kAsioBadge, 86, 32, "ASIO Driver badge", badge,
                         "86 x 32 in the rectangle (525, 344)-(615, 376)"));

    all.push_back(Named(kMakerLogo, 150, 40, "the maker's logo, Korvane", "About box credits panel",
                        "drawn centred on the white credits panel (about 306 pixels wide)"));
}

void AddIconsAndCursor(std::vector<SkinPicture>& all)
{
    // One icon number covers several entries, one for each size, so the number alone doesn't
    // identify an entry. FindSkinIcon and Key both use the width as well.
    for (const int size : kIconSizes) {
        all.push_back({SkinFormat::Icon,
                       kPanelIcon,
                       {},
                       size,
                       size,
                       32,
                       "panel icon: patch cables between two sockets",
                       "window icon, notification icon, desktop icon theme",
                       "the icon sizes of the window, tray and desktop theme"});
        all.push_back({SkinFormat::Icon,
                       kStartupIcon,
                       {},
                       size,
                       size,
                       32,
                       "start-up icon: the panel icon dimmed, an amber lamp",
                       "notification icon until start-up is done",
                       "the icon sizes of the window, tray and desktop theme"});
    }
    // The last two values, 9 and 1, are the hot spot the text mentions. Other entries leave these
    // members at their defaults.
    all.push_back({SkinFormat::Cursor,
                   kHandCursor,
                   {},
                   32,
                   32,
                   32,
                   "pointing hand, hot spot at the fingertip",
                   "CSlider travel, CToggleButton, CDropDownSelector",
                   "the standard cursor size",
                   9,
                   1});
}

// Small pictures for the tests, filled in directly because Bitmap fixes the depth at 8. In the
// Windows bitmap format rows are padded to 4 bytes, and none of these widths fills its row: 5 and
// 6 bytes become 8, 20 bits become 4 bytes and 9 bytes become 12. A colour count of 0 there stands
// for the full table, 256 colours at 8 bits.
void AddTestPictures(std::vector<SkinPicture>& all)
{
    const char* test = "bitmap helper tests";
    all.push_back({SkinFormat::Bitmap,
                   kTestPicture8BitFullTable,
                   {},
                   5,
                   3,
                   8,
                   "test: 8 bpp, colour count 0",
                   test,
                   "known pixels"});
    all.push_back({SkinFormat::Bitmap,
                   kTestPicture8BitShortTable,
                   {},
                   6,
                   2,
                   8,
                   "test: 8 bpp, colour count 16",
                   test,
                   "known pixels"});
    all.push_back(
        {SkinFormat::Bitmap, kTestPicture4Bit, {}, 5, 3, 4, "test: 4 bpp", test, "known pixels"});
    all.push_back({SkinFormat::Bitmap,
                   kTestPicture24Bit,
                   {},
                   3,
                   2,
                   24,
                   "test: 24 bpp",
                   test,
                   "known pixels"});
}

// The order of the calls is the order of the list. It also decides which entry a search returns if
// two of them match, since the first one wins.
std::vector<SkinPicture> Build()
{
    std::vector<SkinPicture> all;
    AddHeader(all);
    AddRoutingPage(all);
    AddMeters(all);
    AddBoxes(all);
    AddMixerPage(all);
    AddOtherPages(all);
    AddIconsAndCursor(all);
    AddTestPictures(all);
    return all;
}

// Compares without regard to case. The sizes are tested first because this form of std::equal
// reads as many characters from b as a has, and would run past a shorter b. The casts matter
// because toupper is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

// A name wins over a number. Icons add their width, so icon 7 at 32 pixels gives "7@32" and its
// sizes stay apart. The format isn't part of the text: a bitmap and a cursor with equal numbers
// give the same key.
std::string SkinPicture::Key() const
{
    if (!name.empty())
        return name;
    if (format == SkinFormat::Icon)
        return std::to_string(number) + "@" + std::to_string(width);
    return std::to_string(number);
}

std::span<const SkinPicture> SkinInventory()
{
    // Built on the first call, and the language makes this initialisation happen once even with
    // several threads. The vector isn't changed afterwards, so spans and pointers into it stay
    // valid until the program's statics are destroyed.
    static const std::vector<SkinPicture> inventory = Build();
    return inventory;
}

const SkinPicture* FindSkinBitmap(int number)
{
    // The test for an empty name keeps out the named pictures, which all carry number 0 and would
    // otherwise answer a search for 0.
    for (const SkinPicture& p : SkinInventory())
        if (p.format == SkinFormat::Bitmap && p.name.empty() && p.number == number)
            return &p;
    return nullptr;
}

const SkinPicture* FindSkinBitmap(std::string_view name)
{
    // Numbered bitmaps have an empty name, which SameName would find equal to an empty search
    // text. Skipping them makes an empty name return null instead of the first numbered picture.
    for (const SkinPicture& p : SkinInventory())
        if (p.format == SkinFormat::Bitmap && !p.name.empty() && SameName(p.name, name))
            return &p;
    return nullptr;
}

// Needs the exact width and doesn't fall back to the nearest size, so a caller with a size outside
// kIconSizes gets null and has to choose another itself.
const SkinPicture* FindSkinIcon(int number, int size)
{
    for (const SkinPicture& p : SkinInventory())
        if (p.format == SkinFormat::Icon && p.number == number && p.width == size)
            return &p;
    return nullptr;
}

const SkinPicture* FindSkinCursor(int number)
{
    for (const SkinPicture& p : SkinInventory())
        if (p.format == SkinFormat::Cursor && p.number == number)
            return &p;
    return nullptr;
}

// False for icons, cursors and the bitmaps numbered from kTestPicture8BitFullTable up. Named
// pictures count with their number 0. A new skin bitmap therefore needs a number below that
// constant, or it is treated like a test picture here.
bool DrawnAtEveryScale(const SkinPicture& picture)
{
    return picture.format == SkinFormat::Bitmap && picture.number < kTestPicture8BitFullTable;
}

} // namespace res
