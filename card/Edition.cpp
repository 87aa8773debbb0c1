/*
 * Builds a constant table with one set of traits per card kind and looks a kind up in it. Each
 * edition starts as a copy of the plain one and changes only what differs, so a new trait needs a
 * value in kPlain and an override just where an edition departs from it. The table is computed at
 * compile time, and the references handed out stay valid for the whole run.
 */
#include "card/Edition.h"

#include <array>

namespace card {

namespace {

constexpr const char* kWirefieldCaption = "Wirefield %1 Fennix by Korvane";

// Kinds 1, 5 and the unlisted ones: the standard edition without Reset.
constexpr Edition kPlain{
    .captionFormat = kWirefieldCaption,
    .jackLayout = JackLayout::General,
    .pageLayout = PageLayout::Wide,
    .menuTrim = MenuTrim::Standard,
    .outputMixerEdition = false,
    .outputMixerMenus = false,
    .hasOutputSourceSelectors = false,
    .hasWirefieldPage = true,
    .hasDvdPage = false,
    .boxlessEdition = false,
    .hasResetButton = false,
    .hasDefaultButton = false,
    .hasHardwareSubPages = false,
    .cardButtonsHit = true,
    .cardButtonsShown = true,
    .hasInputsMenu = true,
    .startsTopMost = false,
    .channelStrips = kChannelStrips,
};

constexpr Edition Standard()
{
    Edition e = kPlain;
    e.hasResetButton = true;
    return e;
}

constexpr Edition Plain()
{
    return kPlain;
}

constexpr Edition PellinOutputMixer()
{
    Edition e = Plain();
    e.captionFormat = "Pellin Output Mixer %1 Fennix by Korvane";
    e.pageLayout = PageLayout::Compact;
    e.menuTrim = MenuTrim::OutputMixer;
    e.outputMixerEdition = true;
    e.outputMixerMenus = true;
    e.hasOutputSourceSelectors = true;
    e.hasWirefieldPage = false;
    e.cardButtonsHit = false;
    e.cardButtonsShown = false;
    e.hasInputsMenu = false;
    e.channelStrips = 7;
    return e;
}

// Keeps the general jacks and the wide pages of the plain edition; only the box and menu traits
// change.
constexpr Edition Adat()
{
    Edition e = Plain();
    e.menuTrim = MenuTrim::WithoutBoxes;
    e.boxlessEdition = true;
    e.hasInputsMenu = false;
    return e;
}

constexpr Edition Dvd()
{
    Edition e = Plain();
    e.jackLayout = JackLayout::Dvd;
    e.pageLayout = PageLayout::Compact;
    e.menuTrim = MenuTrim::Dvd;
    e.hasDvdPage = true;
    e.cardButtonsHit = false;
    e.cardButtonsShown = false;
    e.hasInputsMenu = false;
    e.channelStrips = 7;
    return e;
}

// Sets outputMixerEdition but leaves outputMixerMenus false, so the two traits must be asked
// separately. The Wirefield page also stays, unlike on kind 2.
constexpr Edition Orvia71()
{
    Edition e = Plain();
    e.captionFormat = "Orvia 7.1 Output Mixer %1 Fennix by Korvane";
    e.jackLayout = JackLayout::Kind6;
    e.pageLayout = PageLayout::Kind6;
    e.menuTrim = MenuTrim::WithoutBoxes;
    e.outputMixerEdition = true;
    e.hasDefaultButton = true;
    e.hasHardwareSubPages = true;
    e.cardButtonsShown = false;
    e.hasInputsMenu = false;
    e.channelStrips = 8;
    return e;
}

constexpr Edition TopMost()
{
    Edition e = Plain();
    e.menuTrim = MenuTrim::TopMost;
    e.hasInputsMenu = false;
    e.startsTopMost = true;
    return e;
}

// Entries are placed by enum value, so the order of the assignments does not matter. A further
// kind needs a larger array and its own line here: an entry left out would have a null
// captionFormat.
constexpr std::array<Edition, 8> Editions()
{
    std::array<Edition, 8> editions{};
    const auto at = [&editions](CardKind kind) -> Edition& {
        return editions[static_cast<std::size_t>(kind)];
    };
    at(CardKind::Standard) = Standard();
    at(CardKind::Kind1) = Plain();
    at(CardKind::PellinOutputMixer) = PellinOutputMixer();
    at(CardKind::Adat) = Adat();
    at(CardKind::Dvd) = Dvd();
    at(CardKind::Kind5) = Plain();
    at(CardKind::Orvia71) = Orvia71();
    at(CardKind::TopMost) = TopMost();
    return editions;
}

constexpr std::array<Edition, 8> kEditions = Editions();

} // namespace

const Edition& EditionOf(int cardKind)
{
    // The lower bound is tested before the cast, since a negative number would become a huge
    // index. Both -1 and 8 end up with kPlain.
    if (cardKind < 0 || cardKind >= static_cast<int>(kEditions.size()))
        return kPlain;
    return kEditions[static_cast<std::size_t>(cardKind)];
}

} // namespace card
