#pragma once

// The editions of the card family and what each one shows. The machine key's
// "KindOfCard" number picks the edition; every difference between editions
// is a trait of this table, so the rest of the panel asks a trait and never
// compares a kind.
namespace card {

enum class CardKind : int
{
    Standard = 0, // boxes, the Reset button; also every kind the table does not list
    Kind1 = 1,
    PellinOutputMixer = 2,
    Adat = 3, // no boxes; the ADAT buttons
    Dvd = 4,
    Kind5 = 5,
    Orvia71 = 6, // the 7.1 output mixer
    TopMost = 7, // always starts top-most
};

// The card picture's jacks, meters and lamps.
enum class JackLayout
{
    General, // every kind but 4 and 6 (the ADAT edition too)
    Dvd,     // card kind 4
    Kind6,   // card kind 6, the 7.1 output mixer
};

// The header pictures, the page widths and the mixer's preset row.
enum class PageLayout
{
    Wide,    // 623 pixels wide
    Compact, // kinds 2 and 4: 463 pixels wide Mixer and DVD Output pages
    Kind6,   // card kind 6: pictures of its own
};

// Which items the menus lose.
enum class MenuTrim
{
    OutputMixer,  // kind 2: its own menu bar, nothing to remove
    Standard,     // the DVD Output items
    WithoutBoxes, // kinds 3 and 6: the DVD Output items and every box item
    Dvd,          // kind 4: the Wirefield items, Line Color and the box items
    TopMost,      // kind 7: the DVD Output items and the box items but Add Inputs
};

struct Edition
{
    // The window caption; %1 is the driver version text.
    const char* captionFormat;
    JackLayout jackLayout;
    PageLayout pageLayout;
    MenuTrim menuTrim;
    // Kinds 2 and 6: the Output Mode and SPDIF Mode options and fewer strips.
    bool outputMixerEdition;
    // Kind 2: its own menu bar and notification menu (with no banner).
    bool outputMixerMenus;
    // Kind 2: the two output source selectors; their modes are saved.
    bool hasOutputSourceSelectors;
    // Every kind but 2; kind 2 opens on its Mixer page.
    bool hasWirefieldPage;
    // Kind 4: the DVD Output page, its speaker modes and layout.
    bool hasDvdPage;
    // Kind 3: the ADAT buttons in place of the boxes.
    bool boxlessEdition;
    // Kind 0: Reset sends the box links again.
    bool hasResetButton;
    // Kind 6: Default gives every output its default source.
    bool hasDefaultButton;
    // Kind 6: the Hardware Settings page's two sub-pages and S/PDIF output modes.
    bool hasHardwareSubPages;
    // The card buttons take presses (every kind but 2 and 4) and are drawn
    // (every kind but 2 and 6, and not on the DVD edition).
    bool cardButtonsHit;
    bool cardButtonsShown;
    // The "&Inputs" menu of the menu bar: kinds 0, 1, 5 and the unlisted ones.
    bool hasInputsMenu;
    // Kind 7 starts top-most, whatever "Always On Top" says.
    bool startsTopMost;
    // The mixer's channel strips 0..channelStrips-1 take part: their faders,
    // buttons and meters (10 strips, 7 on kinds 2 and 4, 8 on kind 6).
    int channelStrips;
};

// The edition of a "KindOfCard" number; an unlisted number gets the standard
// edition's traits without the Reset button.
const Edition& EditionOf(int cardKind);

// The entries of the fader and button tables each mixer strip owns: its left
// and right volume and pan, its left and right mute and solo.
inline constexpr int kEntriesPerStrip = 4;
inline constexpr int kChannelStrips = 10;

} // namespace card
