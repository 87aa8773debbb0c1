#pragma once

#include <array>

// Bitmap, icon and cursor resource numbers, so that drawing code reads as
// words. Every number listed here is drawn by the skin generator
// (resources/skingen) and embedded in quillon_resources; the inventory with
// each picture's size, depth and purpose is resources/SkinInventory.h.
namespace res {

// Header of every page: strips, banners and buttons.
constexpr int kHeaderStripWide = 368;   // 623 x 48, routing strip from column 1; mixer title
constexpr int kHeaderStripNarrow = 369; // 418 x 48, routing strip from column 1 (417 shown)
constexpr int kKind6HeaderStrip = 538;  // 709 x 48, card kind 6, routing strip from column 1
constexpr int kCompactBanner = 370;     // 623 x 48, kinds 2 and 4: mixer, DVD and hardware title
constexpr int kKind6Banner = 463;       // 623 x 48, kind 6: mixer and hardware title

constexpr int kWirefieldButton = 319;
constexpr int kWirefieldButtonLit = 321; // its page is current, or it is pressed
constexpr int kKind6WirefieldButton = 549;
constexpr int kKind6WirefieldButtonLit = 550;
constexpr int kMixerButton = 324;
constexpr int kMixerButtonLit = 151;
constexpr int kKind6MixerButton = 322;
constexpr int kKind6MixerButtonLit = 323;
constexpr int kOutputMixerButton = 461; // card kind 2
constexpr int kOutputMixerButtonLit = 462;
constexpr int kHardwareButton = 328;
constexpr int kHardwareButtonLit = 329;
constexpr int kDvdButton = 355;
constexpr int kDvdButtonLit = 356;

// Card-select buttons 1..4.
struct CardButtonPictures
{
    int absent;   // the machine has fewer cards
    int selected; // also the pressed look
    int notSelected;
};
constexpr std::array<CardButtonPictures, 4> kCardButtons{{
    {435, 425, 426},
    {427, 428, 429},
    {430, 431, 432},
    {433, 434, 424},
}};

// Routing page: the card in each layout.
constexpr int kCardPicture = 138;      // the card with its jacks, general layout, at (10, 56)
constexpr int kDvdCardPicture = 564;   // card kind 4
constexpr int kKind6CardPicture = 467; // card kind 6
constexpr int kAdatCardPicture = 381;  // card kind 3, general layout

// Clock and sample-rate display.
constexpr int kClockInternal = 170;
constexpr int kClockExternal = 169;
constexpr int kKind6ClockInternal = 540;
constexpr int kKind6ClockExternal = 541;
constexpr int kRateLabel = 176;       // the rate follows the application
constexpr int kRateLabelLocked = 554; // the rate is locked
constexpr int kKind6RateLabel = 539;
constexpr int kKind6RateLabelLocked = 555;
constexpr int kDigitStrip = 174; // glyphs 0..9, 6 x 8 each
constexpr int kKind6DigitStrip = 173;

// Routing-page buttons.
constexpr int kResetButton = 568;
constexpr int kResetButtonPressed = 567;
constexpr int kDefaultButtonPressed = 553; // its normal look is part of picture 467
constexpr int kAdatInternal = 386;
constexpr int kAdatInternalLit = 387;
constexpr int kAdatAdat = 380;
constexpr int kAdatAdatLit = 385;
constexpr int kAdatSpdif = 383;
constexpr int kAdatSpdifLit = 382;
constexpr int kAdatMasterPressed = 537; // Master and Slave look normal in picture 381
constexpr int kAdatSlavePressed = 536;

// Highlights of the press in progress, drawn at a jack rectangle's corner.
constexpr int kLitExtMixer = 160; // Ext.Mixer, a target of S/PDIF Out and Output 1/2
constexpr int kLitSource = 148;   // an allowed source, or S/PDIF Out as a target
constexpr int kLitOutput12 = 159;
constexpr int kLitOutput34 = 158;
constexpr int kLitOutput56 = 162;
constexpr int kLitOutput78 = 161;
constexpr int kLitInputPort = 147; // S/PDIF In .. Input 7/8 ports
constexpr int kLitMidiPort = 167;  // MIDI 1
constexpr int kKind6LitSource = 542;
constexpr int kKind6LitInputSource = 544; // S/PDIF In and Input 1/2 sources of kind 6
constexpr int kKind6LitSpdifOut = 543;
constexpr int kKind6LitOutput = 523;

// Card kind 6: activity lamps of meter pair 11.
constexpr int kLampOff = 559;
constexpr int kLampOn = 560;

// External boxes: each kind's picture shares its number with its name string
// (geometry::BoxKindInfo::picture); the number pictures 1..5 follow 139.
constexpr int kFirstBoxNumberPicture = 140;
constexpr int kLastBoxNumberPicture = 144;
constexpr int kBoxLitJack = 136;      // audio jack of a four-jack box
constexpr int kBoxLitMidiJack = 137;  // MIDI jack
constexpr int kBoxLitSmallJack = 146; // the jacks of kinds 3, 4 and 6

// Mixer page.
constexpr int kMixerSecondHeader = 300;   // at (0, 56)
constexpr int kCompactSecondHeader = 359; // kinds 2 and 4
constexpr int kKind6SecondHeader = 464;
constexpr int kMixerBackground = 268;       // at (0, 112), the master section with it
constexpr int kStripPanel = 267;            // one channel strip
constexpr int kFirstStripCaption = 276;     // 276 + strip 0..9
constexpr int kMidiStripCaption = 524;      // card kind 6, at x 461
constexpr int kSpdifSelectorCaption = 438;  // card kind 2
constexpr int kOutputSelectorCaption = 443; // card kind 2

constexpr int kChannelFaderTrack = 271;
constexpr int kChannelFaderThumb = 286;
constexpr int kMasterFaderTrack = 269;
constexpr int kMasterFaderThumb = 289;
constexpr int kPanTrack = 270;
constexpr int kPanThumb = 287;
constexpr int kMuteOff = 272;
constexpr int kMuteOn = 273;
constexpr int kSoloOff = 274;
constexpr int kSoloOn = 275;
constexpr int kMasterMuteOff = 291;
constexpr int kMasterMuteOn = 292;

struct PresetPictures
{
    int normal;
    int selected;
};
constexpr std::array<PresetPictures, 4> kPresetButtons{
    {{301, 311}, {304, 303}, {307, 306}, {310, 309}}};
constexpr int kSaveButton = 317;
constexpr int kSaveButtonPressed = 316;

// Output source selectors (card kind 2): items in the order Output Mixer,
// S/PDIF In, the wave playback, Input 1/2.
constexpr int kSelectorBackground = 448;
constexpr int kSelectorDrop = 436;
constexpr int kSelectorDropPressed = 437;
constexpr std::array<int, 4> kSpdifSourceItems{439, 440, 441, 442};
constexpr std::array<int, 4> kOutputSourceItems{444, 445, 446, 447};

// DVD Output page: the speaker picture of mode 0..3 (bit 0 rear, bit 1 centre).
constexpr std::array<int, 4> kSpeakerPictures{348, 350, 349, 351};
constexpr const char* kCentreButtonUp = "IDB_CENTER_UP";
constexpr const char* kCentreButtonDown = "IDB_CENTER_DN";
constexpr const char* kRearButtonUp = "IDB_REAR_UP";
constexpr const char* kRearButtonDown = "IDB_REAR_DN";

// Hardware Settings page badges.
constexpr int kSamplerBadge = 263;
constexpr int kAsioBadge = 265;

// About box: the maker's logo in the credits panel.
constexpr const char* kMakerLogo = "KORVANE_LOGO";

// Icons (16, 32, 48, 64, 128 and 256 pixels) and the cursor.
constexpr int kPanelIcon = 128;   // window and notification icon
constexpr int kStartupIcon = 129; // notification icon until start-up is done
constexpr int kHandCursor = 245;  // pointing hand of the skinned controls

// Pictures with exactly known pixels for the bitmap helper tests, numbered
// far above every picture of the panel itself.
constexpr int kTestPicture8BitFullTable = 60001;  // 8 bpp, colour count 0 (256 entries)
constexpr int kTestPicture8BitShortTable = 60002; // 8 bpp, colour count 16
constexpr int kTestPicture4Bit = 60003;           // 4 bpp, colour count 0 (16 entries)
constexpr int kTestPicture24Bit = 60004;          // 24 bpp, no colour table

} // namespace res
